/*
 * Builds a speaker's portrait from its JSON file. The constructor loads the record into jsonFile,
 * takes the image name from it and registers a talking and an idle animation per expression.
 * playAnim() then chooses the form and its offsets, while the small getters hand placement values
 * to the dialogue box. A file that fails to load leaves a usable empty record, so the later steps
 * need no special case.
 */
#include "cutscenes/DialogueCharacter.h"

#include "engine/core/FlxG.h"
#include "engine/dyn/Json.h"
#include "engine/sys/Files.h"
#include "engine/sys/Trace.h"
#include "shell/Paths.h"

namespace {

const std::string kFolder = "images/dialogue/";

// A portrait file usable by the box: a record with an image name and a position pair.
bool usable(const talvi::Dynamic& record) {
    return record.isObject() && record.get("image").isString() && record.get("position").isArray();
}

// Anything but a number, such as null, counts as 0.
double offsetElement(const talvi::Dynamic& pair, size_t i) {
    const auto& v = pair.at(i);
    return v.isNumber() ? v.asFloat() : 0;
}

} // namespace

// The order matters: the image name and the expressions come from jsonFile, and the animations are
// looked up by prefix in the frames set here.
DialogueCharacter::DialogueCharacter(double x_, double y_, const std::string& character) : FlxSprite(x_, y_) {
    curCharacter = character.empty() ? DEFAULT_CHARACTER : character;
    reloadCharacterJson(curCharacter);
    std::string image = jsonFile.get("image").asString();
    if (!image.empty()) {
        if (auto frames = Paths::getSparrowAtlas("dialogue/" + image)) setFrames(frames);
    }
    reloadAnimations();
}

// Looks for the file among the mods, then in the assets, and falls back to the default character's
// file. curCharacter keeps the requested name, so the dialogue box can still match the portrait to
// its lines.
void DialogueCharacter::reloadCharacterJson(const std::string& character) {
    // A name from content stays inside the portrait folders; one that would leave them is missing.
    std::string path;
    if (talvi::files::isRelativeInside(character)) {
        std::string rel = kFolder + character + ".json";
        std::string mod = Paths::modFolders(rel);
        if (talvi::files::exists(mod))
            path = mod;
        else if (talvi::files::exists("assets/" + rel))
            path = "assets/" + rel;
    }
    // The fallback is read from the assets alone, without a mod lookup.
    if (path.empty()) path = "assets/" + kFolder + DEFAULT_CHARACTER + ".json";

    auto text = talvi::files::readFile(path);
    if (!text) {
        talvi::trace("Dialogue character file not found: " + path);
        jsonFile = emptyRecord();
        return;
    }
    talvi::Dynamic record;
    try {
        record = talvi::parseJson(*text);
    } catch (const std::exception& e) {
        talvi::trace("Dialogue character file is not JSON: " + path + " (" + e.what() + ")");
        jsonFile = emptyRecord();
        return;
    }
    if (!usable(record)) {
        talvi::trace("Dialogue character file lacks \"image\" or \"position\": " + path);
        jsonFile = emptyRecord();
        return;
    }
    jsonFile = record;
}

// An expression "happy" becomes two animations: "happy" from loop_name and "happy-IDLE" from
// idle_name. The talking form loops just when isGhost is set, so a change to isGhost takes effect
// at the next call. If a name occurs twice, the later entry stays in the map.
void DialogueCharacter::reloadAnimations() {
    dialogueAnimations.clear();
    const auto& list = jsonFile.get("animations");
    if (!list.isArray()) return;
    for (const auto& entry : list.elements()) {
        if (!entry.isObject()) continue;
        std::string name = entry.get("anim").asString();
        animation.addByPrefix(name, entry.get("loop_name").asString(), 24, isGhost);
        animation.addByPrefix(name + IDLE_SUFFIX, entry.get("idle_name").asString(), 24, true);
        dialogueAnimations[name] = entry;
    }
}

void DialogueCharacter::playAnim(const std::string& animName, bool idle) {
    std::string leAnim = animName;
    if ((leAnim.empty() || !dialogueAnimations.count(leAnim)) && !dialogueAnimations.empty()) {
        // The bounds are the first and last position in the map; its iterators cannot jump, hence
        // the advance.
        int pick = FlxG::random.int_(0, int(dialogueAnimations.size()) - 1);
        auto it = dialogueAnimations.begin();
        std::advance(it, pick);
        leAnim = it->first;
    }
    // After the random pick, this lookup fails only if the portrait has no expressions at all.
    auto found = dialogueAnimations.find(leAnim);
    if (found != dialogueAnimations.end()) {
        const auto& loopName = found->second.get("loop_name");
        // An expression without a talking animation of its own is shown idle. This has to be
        // settled before the play call, since idle selects both the animation and the offsets.
        if (!loopName.isString() || loopName.asString().empty() ||
            loopName.asString() == found->second.get("idle_name").asString())
            idle = true;
    }
    // The play is not forced, so asking for the animation already running does not restart it.
    animation.play(idle ? leAnim + IDLE_SUFFIX : leAnim, false);

    if (found != dialogueAnimations.end()) {
        const auto& pair = found->second.get(idle ? "idle_offsets" : "loop_offsets");
        offset.set(offsetElement(pair, 0), offsetElement(pair, 1));
    } else {
        offset.set(0, 0);
        talvi::trace("Offsets not found! Dialogue character is badly formatted, anim: " + leAnim + ", " +
                     (idle ? "idle anim" : "loop anim"));
    }
}

// Goes by the name, not by the loop flag: "happy" is a talking form, "happy-IDLE" is not. The size
// test comes first because the subtraction would wrap around for names shorter than the suffix.
bool DialogueCharacter::animationIsLoop() const {
    if (!animation.curAnim) return false;
    const std::string& name = animation.curAnim->name;
    return !(name.size() >= IDLE_SUFFIX.size() &&
             name.compare(name.size() - IDLE_SUFFIX.size(), IDLE_SUFFIX.size(), IDLE_SUFFIX) == 0);
}

std::string DialogueCharacter::dialoguePos() const {
    return jsonFile.get("dialogue_pos").asString();
}

// The dialogue box takes the 0 as a sign to leave the size alone.
double DialogueCharacter::fileScale() const {
    const auto& s = jsonFile.get("scale");
    return s.isNumber() ? s.asFloat() : 0;
}

// Index 0 is the x shift and 1 the y shift, both added to the portrait's place.
double DialogueCharacter::filePosition(int index) const {
    return offsetElement(jsonFile.get("position"), size_t(index));
}

// Has no "image", so the constructor loads no frames for it, and its empty list registers no
// animations.
talvi::Dynamic DialogueCharacter::emptyRecord() {
    return talvi::Dynamic::object(
        {{"animations", talvi::Dynamic::array()}, {"position", talvi::Dynamic::array({0, 0})}});
}

void DialogueCharacter::registerType(talvi::TypeBuilder<DialogueCharacter>& type) {
    type.name("DialogueCharacter")
        .field("jsonFile", &DialogueCharacter::jsonFile)
        .field("startingPos", &DialogueCharacter::startingPos)
        .field("isGhost", &DialogueCharacter::isGhost)
        .field("curCharacter", &DialogueCharacter::curCharacter)
        .method("reloadCharacterJson", &DialogueCharacter::reloadCharacterJson)
        .method("reloadAnimations", &DialogueCharacter::reloadAnimations)
        .method("animationIsLoop", &DialogueCharacter::animationIsLoop);
}
