#pragma once
#include <memory>

namespace talvi {

class TypeInfo;

// Base of every object that scripts and menus can reach by field name.
// Engine objects derive from it (FlxBasic and below) and are always held by std::shared_ptr.
class Reflectable : public std::enable_shared_from_this<Reflectable> {
  public:
    virtual ~Reflectable() = default;
    // The registered type of the most derived class; null when the class registers nothing.
    virtual const TypeInfo* typeInfo() const { return nullptr; }
};

} // namespace talvi
