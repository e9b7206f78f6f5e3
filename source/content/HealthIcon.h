#pragma once
#include "engine/display/FlxSprite.h"
#include "engine/dyn/TypeInfo.h"

#include <memory>
#include <string>
#include <vector>

// A character's health icon: frames of 150 by 150 (neutral, losing, winning), mirrored on the player's
// side, optionally following another sprite.
class HealthIcon : public FlxSprite {
    TALVI_REFLECT(HealthIcon, FlxSprite)

    std::weak_ptr<FlxSprite> sprTracker;
    bool isOldIcon = false;
    bool isPlayer = false;
    std::vector<double> iconOffsets{0, 0};

    explicit HealthIcon(const std::string& character = "bf", bool isPlayer = false);

    void changeIcon(const std::string& character);
    void swapOldIcon();
    const std::string& getCharacter() const { return char_; }
    void update(double elapsed) override;
    void updateHitbox() override;

    // The image key changeIcon loads for a name.
    static std::string iconImage(const std::string& character);

  private:
    std::string char_;
};
