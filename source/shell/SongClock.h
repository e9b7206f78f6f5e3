#pragma once
// The song clock. Positions are the music's milliseconds; chart times (strum times, event times,
// steps) lie the note offset later in the music: this header's two conversions are the only place
// the offset is applied. The clock also answers where the song stood at a moment of the
// application clock (a key event's time): from the music while it plays, else from the last frame's
// position advanced by the time since (the countdown, a song without instrumental, the play-test's
// own count). It measures; Conductor stores songPosition and judges.
#include <memory>

class FlxSound;

namespace talvi {

class SongClock {
  public:
    // The player's note offset, ms (the setting).
    static double offset();
    // A chart time as a music position, and back.
    static double songTimeOf(double chartTime) { return chartTime + offset(); }
    static double chartTimeOf(double songTime) { return songTime - offset(); }

    // The frame's position and the application clock's moment of it (s). `running`: the position
    // advances between frames (false: it stands, as before the countdown).
    void mark(double position, double moment, bool running = true);
    // Key moments are read from this sound while it plays; null reads the frames only.
    void follow(std::shared_ptr<FlxSound> music) { music_ = std::move(music); }
    // Where the song stood at `moment` (s, application clock).
    double timeAt(double moment) const;

    double position() const { return position_; }
    double moment() const { return moment_; }

  private:
    std::shared_ptr<FlxSound> music_;
    double position_ = 0, moment_ = 0;
    bool running_ = false;
};

} // namespace talvi
