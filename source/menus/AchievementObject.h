#pragma once
#include "engine/display/FlxSpriteGroup.h"
#include "engine/dyn/TypeInfo.h"

#include <functional>
#include <memory>
#include <string>

class FlxCamera;
class FlxText;
class FlxTween;

// The banner that announces an unlocked achievement: fades in over 0.5 s, stays 2.5 s, fades out
// over 0.5 s, then calls onFinish. Creating it saves the settings, which puts a fresh unlock on disk.
class AchievementObject : public FlxSpriteGroup {
    TALVI_REFLECT(AchievementObject, FlxSprite)
  public:
    // `name` is the achievement's tag; without a camera the pop-up draws on the default cameras.
    explicit AchievementObject(const std::string& name, std::shared_ptr<FlxCamera> camera = nullptr);

    std::function<void()> onFinish;
    std::shared_ptr<FlxTween> alphaTween;

    std::shared_ptr<FlxSprite> background;
    std::shared_ptr<FlxText> nameText;
    std::shared_ptr<FlxText> descText;
    std::shared_ptr<FlxSprite> icon;

    // Cancels the running fade: a pop-up destroyed early never calls onFinish.
    void destroy() override;

  private:
    void fadeIn();
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
