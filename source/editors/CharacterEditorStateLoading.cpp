// Building and rebuilding the character editor's pieces from the file and the values being edited.
#include "content/BGSprite.h"
#include "content/Character.h"
#include "content/HealthIcon.h"
#include "editors/CharacterEditorState.h"
#include "editors/FlxUIDropDownMenuCustom.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxGroup.h"
#include "engine/sys/Files.h"
#include "engine/ui/FlxButton.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "engine/ui/FlxUITabMenu.h"
#include "shell/ClientPrefs.h"
#include "shell/DiscordClient.h"
#include "shell/Paths.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

using talvi::Dynamic;

namespace {
// A missing entry counts as 0, so a position list of [100] gives x 100 and y 0.
double entry(const std::vector<double>& list, size_t i) {
    return i < list.size() ? list[i] : 0;
}

// Goes backwards for the same reason as genBoyOffsets, and leaves the layer itself in the scene,
// ready to be filled again.
template <class T> void emptyLayer(FlxTypedGroup<T>& layer) {
    for (int i = layer.length() - 1; i >= 0; --i) {
        auto member = layer.members[size_t(i)];
        if (!member) continue;
        member->kill();
        layer.remove(member);
        member->destroy();
    }
    layer.clear();
}

// One animation record onto a sprite: by indices when it lists some, else by prefix.
void addRecordAnimation(FlxSprite& sprite, const Dynamic& record) {
    if (!record.isObject()) return;
    std::string anim = record.get("anim").asString();
    std::string prefix = record.get("name").asString();
    int fps = record.get("fps").asInt();
    bool loop = record.get("loop").asBool();
    const Dynamic& indices = record.get("indices");
    if (indices.isArray() && !indices.empty()) {
        std::vector<int> frames;
        for (const auto& v : indices.elements())
            frames.push_back(v.asInt());
        sprite.animation.addByIndices(anim, prefix, frames, "", fps, loop);
    } else {
        sprite.animation.addByPrefix(anim, prefix, fps, loop);
    }
}

// The shared empty list lets callers loop without a check when the animations are not an array.
// Otherwise the reference points into the character and lives no longer than it does.
const Dynamic& recordList(const Character& c) {
    static const Dynamic none = Dynamic::array();
    return c.animationsArray.isArray() ? c.animationsArray : none;
}
} // namespace

// Replaces both characters with fresh ones read from daAnim, so edits held only in the old ones
// are lost. What depends on them is rebuilt afterwards, and the aim comes last because it needs
// the final position.
void CharacterEditorState::loadChar(bool isOpponent, bool refreshOffsets) {
    emptyLayer(*charLayer);

    ghostChar = std::make_shared<Character>(0, 0, daAnim, !isOpponent);
    ghostChar->screenCenter();
    ghostChar->debugMode = true;
    ghostChar->alpha = 0.6;

    char_ = std::make_shared<Character>(0, 0, daAnim, !isOpponent);
    const Dynamic& list = recordList(*char_);
    if (!list.empty() && list.at(0).isObject()) char_->playAnim(list.at(0).get("anim").asString(), true);
    char_->screenCenter();
    char_->debugMode = true;

    // The ghost goes in first, so the edited character is drawn over it.
    charLayer->add(ghostChar);
    charLayer->add(char_);

    // The file's position is relative to the stage: with OFFSET_X at 300, a position of [50, 20]
    // puts the character at (450, 20).
    char_->setPosition(entry(char_->positionArray, 0) + OFFSET_X + 100, entry(char_->positionArray, 1));

    // False while the scene is still being created, before the offset list exists.
    if (refreshOffsets) genBoyOffsets();
    reloadCharacterOptions();
    reloadBGs();
    updatePointerPos();
}

void CharacterEditorState::reloadBGs() {
    emptyLayer(*bgLayer);
    // A player character stands on the other side of the stage, so the backdrop is moved left for
    // it.
    bool player = char_ && char_->isPlayer;
    if (!onPixelBG) {
        double d = player ? 670 : 0;
        // With OFFSET_X at 300 this is -300 for an opponent and -970 for a player.
        auto back = std::make_shared<BGSprite>("stageback", OFFSET_X - 600 - d, -300, 0.9, 0.9);
        bgLayer->add(back);
        auto front = std::make_shared<BGSprite>("stagefront", OFFSET_X - 650 - d, 500, 0.9, 0.9);
        front->setGraphicSize(std::trunc(front->width * 1.1));
        // setGraphicSize only changes the scale, around the sprite's centre. updateHitbox then
        // fits the box to the new size and brings the top left corner back to the position given.
        front->updateHitbox();
        bgLayer->add(front);
        // The label names the backdrop that the next press will bring, not the one on show.
        changeBGbutton->setLabelText("Pixel BG");
        return;
    }
    double dx = player ? 870 : 0, dy = player ? 220 : 0;
    // 100 for an opponent and -770 for a player. The sky moves by only half of dx, as it scrolls
    // far more slowly than the rest.
    double r = OFFSET_X - 200 - dx;
    auto sky = std::make_shared<BGSprite>("retro/retroSky", OFFSET_X - dx * 0.5 - 300, -dy, 0.1, 0.1);
    bgLayer->add(sky);
    sky->antialiasing = false;
    auto school = std::make_shared<BGSprite>("retro/retroSchool", r, 6 - dy, 0.6, 0.9);
    bgLayer->add(school);
    school->antialiasing = false;
    auto street = std::make_shared<BGSprite>("retro/retroStreet", r, -dy, 0.95, 0.95);
    bgLayer->add(street);
    street->antialiasing = false;
    // Read before the sky is enlarged, so it is six times the image's own width. The sky, school
    // and street share it and stay lined up; the trees are 1.4 times wider. A sky 300 wide would
    // give 1800 and 2520.
    double w = std::trunc(sky->width * 6);

    auto trees = std::make_shared<FlxSprite>(r - 380, -800 - dy);
    trees->setFrames(Paths::getPackerAtlas("retro/retroTrees"));
    // Frames 0 to 18 in order, played at 12 per second.
    std::vector<int> loop(19);
    std::iota(loop.begin(), loop.end(), 0);
    trees->animation.add("treeLoop", loop, 12);
    trees->animation.play("treeLoop");
    trees->scrollFactor = {0.85, 0.85};
    bgLayer->add(trees);
    trees->antialiasing = false;

    sky->setGraphicSize(w);
    school->setGraphicSize(w);
    street->setGraphicSize(w);
    trees->setGraphicSize(std::trunc(w * 1.4));
    // The hitboxes are refreshed together, once every layer has its final scale.
    for (auto* s : {static_cast<FlxSprite*>(sky.get()), static_cast<FlxSprite*>(school.get()),
                    static_cast<FlxSprite*>(street.get()), trees.get()})
        s->updateHitbox();
    changeBGbutton->setLabelText("Regular BG");
}

void CharacterEditorState::reloadCharacterDropDown() {
    characterList.clear();
    std::set<std::string> seen;
    // The order counts: a name found in an earlier folder keeps its place, and the same name in a
    // later one is skipped.
    const std::string folders[] = {"mods/characters/", "mods/" + Paths::currentModDirectory + "/characters/",
                                   "assets/characters/"};
    for (const auto& folder : folders) {
        auto listing = talvi::files::directory(folder);
        if (!listing) continue;
        for (const auto& name : listing->names) {
            const std::string ext = ".json";
            // The length is tested first because the subtraction is unsigned and would wrap for a
            // name shorter than ".json".
            if (name.size() < ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
                continue;
            std::error_code ec;
            // The error code form does not throw; when the check fails, the entry is treated as a
            // file and kept.
            if (std::filesystem::is_directory(std::filesystem::path(folder) / name, ec)) continue;
            std::string character = name.substr(0, name.size() - ext.size());
            if (seen.insert(character).second) characterList.push_back(character);
        }
    }
    charDropDown->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(characterList, true));
    charDropDown->setSelectedLabel(daAnim);
}

void CharacterEditorState::reloadCharacterImage() {
    // Taken before the frames change, because new frames discard the sprite's animations. They are
    // all added again below, and then the same one resumes.
    std::string playing = char_->animation.curAnim ? char_->animation.name() : "";
    // A .txt beside the image means a packer sheet; anything else is loaded as a Sparrow atlas.
    if (Paths::fileExists("images/" + char_->imageFile + ".txt", "TEXT"))
        char_->setFrames(Paths::getPackerAtlas(char_->imageFile));
    else
        char_->setFrames(Paths::getSparrowAtlas(char_->imageFile));
    const Dynamic& list = recordList(*char_);
    for (const auto& record : list.elements())
        addRecordAnimation(*char_, record);
    // With no records the sprite would have nothing to play, so one idle animation is tried.
    if (list.empty()) char_->quickAnimAdd("idle", "BF idle dance");
    if (!playing.empty())
        char_->playAnim(playing, true);
    else
        char_->dance();
    // An empty label means no ghost, so the reloadGhost call that follows hides it.
    ghostDropDown->setSelectedLabel("");
    reloadGhost();
}

void CharacterEditorState::reloadGhost() {
    // The ghost uses the character's current frames, so its animations have to be added again from
    // the same records.
    ghostChar->setFrames(char_->frames());
    for (const auto& record : recordList(*char_).elements()) {
        addRecordAnimation(*ghostChar, record);
        if (!record.isObject()) continue;
        const Dynamic& offsets = record.get("offsets");
        // A record with fewer than two offsets adds none to the ghost.
        if (offsets.isArray() && offsets.size() > 1)
            ghostChar->addOffset(record.get("anim").asString(), offsets.at(0).asFloat(),
                                 offsets.at(1).asFloat());
    }
    char_->alpha = 0.85;
    ghostChar->visible = true;
    // With a ghost chosen, the character is slightly transparent so that the pose behind shows
    // through; without one it is fully opaque.
    if (ghostDropDown->getSelectedLabel().empty()) {
        ghostChar->visible = false;
        char_->alpha = 1;
    }
    ghostChar->color = 0xFF666688;
    ghostChar->setGraphicSize(std::trunc(ghostChar->width * char_->jsonScale));
    ghostChar->updateHitbox();
}

void CharacterEditorState::reloadAnimationDropDown() {
    // The leading empty entry is the "no ghost" choice, so record 0 is at position 1 in the ghost
    // list but at 0 in the animation list.
    std::vector<std::string> anims, ghosts{""};
    for (const auto& record : recordList(*char_).elements()) {
        // A record that is not an object still takes a place, with an empty name, so that
        // positions in the list match those in animationsArray.
        std::string name = record.isObject() ? record.get("anim").asString() : "";
        anims.push_back(name);
        ghosts.push_back(name);
    }
    if (anims.empty()) anims.push_back("NO ANIMATIONS");
    animationDropDown->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(anims, true));
    ghostDropDown->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(ghosts, true));
    reloadGhost();
}

void CharacterEditorState::reloadCharacterOptions() {
    // loadChar also runs before the boxes are built, when there are no widgets to fill.
    if (!UI_characterbox) return;
    imageInputText->setText(char_->imageFile);
    healthIconInputText->setText(char_->healthIcon);
    singDurationStepper->setValue(char_->singDuration);
    scaleStepper->setValue(char_->jsonScale);
    flipXCheckBox->setChecked(char_->originalFlipX);
    noAntialiasingCheckBox->setChecked(char_->noAntialiasing);
    resetHealthBarColor();
    leHealthIcon->changeIcon(healthIconInputText->getText());
    positionXStepper->setValue(entry(char_->positionArray, 0));
    positionYStepper->setValue(entry(char_->positionArray, 1));
    positionCameraXStepper->setValue(entry(char_->cameraPosition, 0));
    positionCameraYStepper->setValue(entry(char_->cameraPosition, 1));
    // This also refreshes the ghost, so the callers need no separate reloadGhost.
    reloadAnimationDropDown();
    updatePresence();
}

void CharacterEditorState::resetHealthBarColor() {
    auto c = [this](size_t i) { return i < char_->healthColorArray.size() ? char_->healthColorArray[i] : 0; };
    healthColorStepperR->setValue(c(0));
    healthColorStepperG->setValue(c(1));
    healthColorStepperB->setValue(c(2));
    // Only the tint is clamped; the steppers receive the values as stored. Without the clamp a
    // channel above 255 would spill into the next one. (300, 128, 0) gives 0xFFFF8000.
    auto clamp = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
    healthBarBG->color = 0xFF000000u | clamp(c(0)) << 16 | clamp(c(1)) << 8 | clamp(c(2));
}

// Marks where the camera will look. For a player the horizontal values are mirrored, so camX is
// subtracted. With the middle at (500, 400) and a camera position of [20, -30], an opponent's aim
// is (670, 270) and a player's (380, 270). Half the cross is then taken off to centre it there.
void CharacterEditorState::updatePointerPos() {
    double mx = char_->x + char_->width / 2, my = char_->y + char_->height / 2;
    double camX = entry(char_->cameraPosition, 0), camY = entry(char_->cameraPosition, 1);
    double x = char_->isPlayer ? mx - 100 - camX : mx + 150 + camX;
    double y = my - 100 + camY;
    cameraFollowPointer->setPosition(x - cameraFollowPointer->width / 2, y - cameraFollowPointer->height / 2);
}

void CharacterEditorState::updatePresence() {
    // Reads the icon's name, so leHealthIcon must exist and already show the current icon.
    DiscordClient::changePresence("Character Editor", "Character: " + daAnim, leHealthIcon->getCharacter());
}
