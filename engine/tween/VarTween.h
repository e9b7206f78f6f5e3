#pragma once
#include "engine/tween/FlxTween.h"

// Tweens numeric fields from their values at the first step to target values.
class VarTween : public FlxTween {
  public:
    VarTween(FlxTweenManager* manager, double duration, TweenOptions options, std::weak_ptr<const void> life);
    ~VarTween() override;

    // Fields named on an engine object, resolved at the first step.
    std::shared_ptr<talvi::Reflectable> target() const;

  protected:
    friend class FlxTween;
    void begin() override;
    void apply() override;
    bool targetAlive() const override;

    struct Field {
        TweenProperty prop;
        double from = 0;
    };
    using Named = std::vector<std::pair<std::string, double>>;
    // The lists of tweens gone before, emptied, for the next ones: the tweens of beats and sections
    // come and go all song long.
    struct Spares {
        std::vector<Named> named;
        std::vector<std::vector<Field>> fields;
    };
    static Spares& spares();
    std::weak_ptr<const void> life_;
    std::weak_ptr<talvi::Reflectable> object_;
    Named named_;
    std::vector<Field> fields_;
    bool resolved_ = false;
};
