#pragma once

class FlxObject;

namespace talvi {

// Whether the mouse lies on the object through any of its cameras (zoom, scroll and scroll factor
// applied); an object without cameras is seen through the default camera.
bool pointerOver(const FlxObject& object);

// A press that began on a widget and a release over it.
class ClickTracker {
  public:
    // Call once per frame; true on the frame the click completes.
    bool update(bool over, bool allowed);
    bool pressing(bool over) const { return armed_ && over; }
    void reset() { armed_ = false; }

  private:
    bool armed_ = false;
};

} // namespace talvi
