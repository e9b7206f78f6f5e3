#pragma once
#include "engine/display/FlxSprite.h"
#include "engine/dyn/TypeInfo.h"

#include <memory>
#include <string>

// An achievement's icon beside its line in the achievements list: its grid cell once unlocked,
// the common locked picture before.
class AttachedAchievement : public FlxSprite {
    TALVI_REFLECT(AttachedAchievement, FlxSprite)
  public:
    explicit AttachedAchievement(double x = 0, double y = 0, const std::string& name = "");

    std::shared_ptr<FlxSprite> sprTracker;
    std::string tag;

    void changeAchievement(const std::string& newTag);
    void reloadAchievementImage();
    void update(double elapsed) override;
};
