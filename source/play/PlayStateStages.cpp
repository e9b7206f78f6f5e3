// The built-in stages: each is a table of prop rows walked in creation order, then the character group
// offsets, and after the characters the limo car and the evil-school trail.
#include "play/PlayState.h"
#include "play/PlayStateStageRows.h"

#include "content/BGSprite.h"
#include "content/BackgroundDancer.h"
#include "content/BackgroundGirls.h"
#include "content/Character.h"
#include "play/GameOverSubstate.h"
#include "shell/ClientPrefs.h"
#include "shell/CoolUtil.h"
#include "shell/Paths.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxSpriteGroup.h"
#include "engine/display/FlxTrail.h"
#include "engine/sound/FlxSoundFrontEnd.h"

#include <map>
#include <optional>

using namespace talvi::stages;

namespace {
// Turns the current stage's rows into live sprites, shifts the character groups to suit the stage,
// and later slots in the sprites that depend on where those groups are drawn. buildStageSprites
// filters rows by quality, runs the step rows and hands the rest to buildProp, then stores each
// prop in its field and under its tag for later rows to use. stageAfterCharacters must run after
// it, once the character groups are in the display list, because it looks up their index and
// inserts the fast car built earlier.
std::shared_ptr<BGSprite> buildProp(PlayState& play, const Row& row, StageBuild& build) {
    double x = row.x, y = row.y;
    if (row.anchor) {
        const auto& anchor = play.*row.anchor;
        if (anchor && row.relX) x += anchor->x;
        if (anchor && row.relY) y += anchor->y;
    }
    std::optional<std::vector<std::string>> anims;
    if (!row.anims.empty()) anims = row.anims;
    auto prop = std::make_shared<BGSprite>(row.image, x, y, row.sx, row.sy, anims, row.loop);
    for (const auto& a : row.named)
        prop->animation.addByPrefix(a.name, a.prefix, 24, a.loop);
    if (row.pixel) prop->antialiasing = false;
    // Replaces the x and y worked out above. Rows that need an offset from the centre apply it in
    // their `after` hook.
    if (row.centred) prop->screenCenter();
    // A prop 1000 wide with k = 0.85 becomes 850 wide. updateHitbox has to follow, as it derives
    // the hitbox from the new scale.
    if (row.widthK > 0) prop->setGraphicSize(int(prop->width * row.widthK));
    if (row.hitbox) prop->updateHitbox();
    if (row.place == Place::Behind) play.add(prop);
    if (row.after) row.after(play, *prop, build);
    return prop;
}

// Offsets and scroll factors of the character groups by stage.
struct GroupShift {
    // Added to the group's current position, so 0 leaves that axis unchanged.
    double bfX = 0, bfY = 0, dadX = 0, dadY = 0, gfX = 0, gfY = 0;
    double gfScale = 0;                  // 0 keeps the group's scale
    double gfScrollX = 0, gfScrollY = 0; // 0 keeps the group's scroll factors
    double bfScroll = 0, dadScroll = 0;
};

// A stage without an entry keeps its groups as they are.
const std::map<std::string, GroupShift>& groupShifts() {
    static const GroupShift medo{.bfX = 35,
                                 .bfY = -60,
                                 .dadX = -180,
                                 .dadY = -22,
                                 .gfX = -80,
                                 .gfY = -88,
                                 .gfScrollX = 0.9,
                                 .gfScrollY = 0.9,
                                 .bfScroll = 0.9,
                                 .dadScroll = 0.9};
    static const GroupShift fav{.bfX = 42,
                                .bfY = -80,
                                .dadX = -180,
                                .dadY = -35,
                                .gfX = -20,
                                .gfY = -15,
                                .gfScrollX = 0.9,
                                .gfScrollY = 0.9,
                                .bfScroll = 0.9,
                                .dadScroll = 0.9};
    static const GroupShift pixel{.bfX = 200, .bfY = 220, .gfX = 180, .gfY = 300};
    static const std::map<std::string, GroupShift> shifts = {
        {"balada",
         {.bfX = 65,
          .bfY = -10,
          .dadX = -90,
          .dadY = -10,
          .gfX = -115,
          .gfY = -10,
          .gfScrollX = 0.93,
          .gfScrollY = 0.9,
          .bfScroll = 0.9,
          .dadScroll = 0.9}},
        {"baladamedo", medo},
        {"baladamedovirus", medo},
        {"favela", fav},
        {"faveladia", fav},
        {"favelanoite", fav},
        {"floresta",
         {.bfX = 390,
          .dadX = -440,
          .gfX = -100,
          .gfY = -250,
          .gfScale = 0.8,
          .gfScrollX = 0.85,
          .gfScrollY = 0.85,
          .bfScroll = 0.9,
          .dadScroll = 0.9}},
        {"mall", {.bfX = 200}},
        {"mallEvil", {.bfX = 320, .dadY = -80}},
        {"school", pixel},
        {"schoolEvil", pixel},
    };
    return shifts;
}
} // namespace

// The three character groups must already exist. Their offsets are added rather than assigned, so
// a second call would shift them again.
void PlayState::buildStageSprites() {
    auto table = stageTables().find(curStage);
    if (table != stageTables().end()) {
        const StageTable& t = table->second;
        if (t.zoom) defaultCamZoom = *t.zoom;
        if (t.characterName) GameOverSubstate::characterName = t.characterName;
        if (t.pixelSounds) {
            GameOverSubstate::deathSoundName = "dvl_loss_sfx-pixel";
            GameOverSubstate::loopSoundName = "gameOver-pixel";
            GameOverSubstate::endSoundName = "gameOverEnd-pixel";
        }
        StageBuild build;
        for (const Row& row : t.rows) {
            if (row.quality == Quality::Full && ClientPrefs::lowQuality) continue;
            if (row.quality == Quality::Low && !ClientPrefs::lowQuality) continue;
            if (row.step) {
                row.step(*this, build);
                continue;
            }
            auto prop = buildProp(*this, row, build);
            // Stored after buildProp returns, so rows anchored to this field must come later in
            // the table.
            if (row.field) this->*row.field = prop;
            if (row.tag) build.tagged[row.tag] = prop;
        }
    }

    if (auto shift = groupShifts().find(curStage); shift != groupShifts().end()) {
        const GroupShift& g = shift->second;
        boyfriendGroup->x += g.bfX;
        boyfriendGroup->y += g.bfY;
        dadGroup->x += g.dadX;
        dadGroup->y += g.dadY;
        gfGroup->x += g.gfX;
        gfGroup->y += g.gfY;
        if (g.gfScale > 0) gfGroup->scale.set(g.gfScale, g.gfScale);
        // gfScrollX alone decides whether this runs, and gfScrollY is then applied even if it is
        // 0, so set both together.
        if (g.gfScrollX > 0) gfGroup->scrollFactor.set(g.gfScrollX, g.gfScrollY);
        if (g.bfScroll > 0) boyfriendGroup->scrollFactor.set(g.bfScroll, g.bfScroll);
        if (g.dadScroll > 0) dadGroup->scrollFactor.set(g.dadScroll, g.dadScroll);
    }

    // The lighting event's windows wait here until the overlay exists.
    if (curStage == "philly") {
        phillyCityLightsEvent = std::make_shared<FlxTypedGroup<BGSprite>>();
        for (int i = 0; i < 5; ++i) {
            // Position, scroll factors and the 0.85 below repeat philly's "city" row; change them
            // together or the windows no longer line up with the buildings.
            auto light = std::make_shared<BGSprite>("philly/win" + std::to_string(i), -10, 0, 0.3, 0.3);
            light->visible = false;
            light->setGraphicSize(int(light->width * 0.85));
            light->updateHitbox();
            phillyCityLightsEvent->add(light);
        }
    }
}

// The rfind call tests for a leading "gf": "gf-x" matches, "bf" does not.
void PlayState::stageAfterCharacters() {
    // A girlfriend-style opponent stands where the girlfriend does (startCharacterPos): one is drawn.
    if (dad && dad->curCharacter.rfind("gf", 0) == 0 && gf) gf->visible = false;
    if (curStage == "limo") {
        resetFastCar();
        // With gfGroup at index 10 the car goes in at 9, below both the group and the sprite that
        // was directly beneath it.
        insert(indexOf(gfGroup) - 1, fastCar);
    }
    if (curStage == "schoolEvil" && dad)
        insert(indexOf(dadGroup) - 1, std::make_shared<FlxTrail>(dad, 4, 24, 0.3, 0.069));
}
