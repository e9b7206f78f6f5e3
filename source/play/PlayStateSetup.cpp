// Set-up of the gameplay screen: stage choice, script folders, character slots, dialogue and intros.
#include "play/PlayState.h"

#include "content/BGSprite.h"
#include "content/Boyfriend.h"
#include "content/Character.h"
#include "content/StageData.h"
#include "cutscenes/DialogueBox.h"
#include "cutscenes/DialogueBoxTalvi.h"
#include "script/DebugLuaText.h"
#include "script/KovarLua.h"
#include "script/ModchartSprite.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/CoolUtil.h"
#include "shell/Paths.h"

#include "engine/core/Assets.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxBar.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxSpriteGroup.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Files.h"
#include "engine/sys/Trace.h"
#include "engine/tween/FlxTimer.h"
#include "engine/tween/FlxTween.h"

#include <algorithm>
#include <set>

using talvi::Dynamic;

namespace {
bool startsWith(const std::string& s, std::string_view prefix) {
    return s.rfind(prefix, 0) == 0;
}

// A folder joined under root only while it stays inside; "" otherwise.
std::string folderUnder(const std::string& root, const std::string& key) {
    // The trailing slash lets a caller append a name directly or pass the result on as a new root,
    // as scriptFolders does with the current mod.
    auto p = Paths::contained(root, key);
    return p ? *p + "/" : std::string();
}
} // namespace

// ---- stage choice ----------------------------------------------------------------------------------

std::string PlayState::stageForSong(const std::string& song) {
    // Keys are in the form Paths::formatToSongPath returns, because chooseStage converts the title
    // before the lookup. "metro-night" gives "philly", and a song that is not listed gives
    // "balada".
    static const std::map<std::string, std::string> table = {
        {"creepers", "spooky"},      {"dusk", "spooky"},   {"ghoul", "spooky"},
        {"striker", "philly"},       {"strobe", "philly"}, {"philly", "philly"},
        {"metro-night", "philly"},   {"turbo", "limo"},    {"velvet-road", "limo"},
        {"overpass", "limo"},        {"cinnamon", "mall"}, {"cider", "mall"},
        {"frost-haunt", "mallEvil"}, {"harkun", "school"}, {"briars", "school"},
        {"brambles", "schoolEvil"},
    };
    auto it = table.find(song);
    return it == table.end() ? "balada" : it->second;
}

std::string PlayState::girlfriendForStage(const std::string& stage) {
    if (stage == "limo") return "gf-car";
    if (stage == "mall" || stage == "mallEvil") return "gf-christmas";
    if (stage == "school" || stage == "schoolEvil") return "gf-pixel";
    return "gf";
}

// Settles curStage, the zoom and the start positions, then builds the three character groups from
// them. It has to run before layerStage adds the groups and before addCharacters fills them, since
// addCharacters uses the group pointers unchecked.
void PlayState::chooseStage() {
    curStage = SONG.get("stage").asString();
    if (curStage.empty()) curStage = stageForSong(Paths::formatToSongPath(SONG.get("song").asString()));

    Dynamic stage = StageData::getStageFile(curStage);
    // The defaults replace a result that is not an object as a whole; a stage object that lacks
    // some keys is not merged with them.
    if (!stage.isObject())
        stage = Dynamic::object({{"directory", ""},
                                 {"defaultZoom", 0.9},
                                 {"isPixelStage", false},
                                 {"boyfriend", Dynamic::array({770, 100})},
                                 {"girlfriend", Dynamic::array({400, 130})},
                                 {"opponent", Dynamic::array({100, 100})}});
    defaultCamZoom = stage.get("defaultZoom").asFloat();
    isPixelStage = stage.get("isPixelStage").asBool();
    const Dynamic &bf = stage.get("boyfriend"), &girl = stage.get("girlfriend"), &opp = stage.get("opponent");
    BF_X = bf[0].asFloat();
    BF_Y = bf[1].asFloat();
    GF_X = girl[0].asFloat();
    GF_Y = girl[1].asFloat();
    DAD_X = opp[0].asFloat();
    DAD_Y = opp[1].asFloat();

    // A sprite group shifts its members by its own position, which is why characters are created
    // at 0, 0 and given just their own offset. With the default stage, a player whose
    // positionArray is {0, 350} ends up at 770, 450.
    boyfriendGroup = std::make_shared<FlxSpriteGroup>(BF_X, BF_Y);
    dadGroup = std::make_shared<FlxSpriteGroup>(DAD_X, DAD_Y);
    gfGroup = std::make_shared<FlxSpriteGroup>(GF_X, GF_Y);
}

// Later additions draw over earlier ones, so the order of these calls is the depth order. On the
// limo stage the car has to go between gf, who is behind it, and the two singers in front.
void PlayState::layerStage() {
    add(gfGroup);
    if (curStage == "limo") add(limo);
    add(dadGroup);
    add(boyfriendGroup);
    // Front props by stage; props a stage did not build are null and add ignores them.
    static const std::map<std::string, std::vector<std::shared_ptr<BGSprite> PlayState::*>> front = {
        {"balada", {&PlayState::balight}},
        {"baladamedovirus", {&PlayState::acidscreen}},
        {"faveladia", {&PlayState::favelalight}},
        {"favela", {&PlayState::morsk, &PlayState::pemrin, &PlayState::favelalight, &PlayState::favelight}},
        {"favelanoite", {&PlayState::morsk, &PlayState::pemrin, &PlayState::favelalight}},
        {"floresta", {&PlayState::treefront, &PlayState::florestalight}},
        {"spooky", {&PlayState::halloweenWhite}},
    };
    if (auto it = front.find(curStage); it != front.end())
        for (auto prop : it->second)
            add(this->*prop);
    // Until this group exists addTextToDebug drops its text, so messages that scripts send before
    // this point do not appear. It comes last to lie over the stage props.
    luaDebugGroup = std::make_shared<FlxTypedGroup<DebugLuaText>>();
    luaDebugGroup->cameras = {camOther};
    add(luaDebugGroup);
}

// Needs layerStage done, as it looks up the group indices, and must come before addCharacters,
// which reads player3. A "strobeLightsBlack" sprite that a script has already registered is kept,
// and no default is made.
void PlayState::stageAfterScripts() {
    if (!modchartSprites.count("strobeLightsBlack")) {
        // Twice the screen size and shifted back by half a screen, so it still covers the view
        // when the camera zooms out. For 1280 by 720 it reaches from -640, -360 to 1920, 1080.
        auto black = std::make_shared<ModchartSprite>(-FlxG::width / 2.0, -FlxG::height / 2.0);
        black->makeGraphic(FlxG::width * 2, FlxG::height * 2, 0xFF000000);
        // Inserting at a group's index pushes that group up by one, so the black lands right
        // behind it. In layerStage's order gfGroup comes first, p keeps its index, and all three
        // groups draw over the black.
        int p = indexOf(gfGroup);
        if (int b = indexOf(boyfriendGroup); b < p)
            p = b;
        else if (int d = indexOf(dadGroup); d < p)
            p = d;
        insert(p, black);
        black->wasAdded = true;
        modchartSprites["strobeLightsBlack"] = black;
    }
    strobeLightsBlack = modchartSprites["strobeLightsBlack"];
    // The index is looked up again after the insert above. One place higher, the city lights show
    // over the black instead of being covered by it.
    if (curStage == "philly" && phillyCityLightsEvent && strobeLightsBlack)
        insert(indexOf(strobeLightsBlack) + 1, phillyCityLightsEvent);
    if (strobeLightsBlack) strobeLightsBlack->alpha = 0.0;
    // Written into SONG itself because addCharacters reads the name from there; a player3 that the
    // song already names is left alone.
    if (SONG.get("player3").asString().empty()) SONG.set("player3", girlfriendForStage(curStage));
}

// ---- characters --------------------------------------------------------------------------------------

void PlayState::addCharacters() {
    // For all three characters the script comes last, so that it starts with its character placed
    // and in the group. It is looked up by curCharacter, the name the object reports. Two
    // characters of the same name share one host, since startCharacterLua refuses a file that is
    // already loaded.
    gf = std::make_shared<Character>(0, 0, SONG.get("player3").asString());
    startCharacterPos(gf);
    gf->scrollFactor.set(0.95, 0.95);
    gfGroup->add(gf);
    startCharacterLua(gf->curCharacter);

    dad = std::make_shared<Character>(0, 0, SONG.get("player2").asString());
    startCharacterPos(dad, true);
    dadGroup->add(dad);
    startCharacterLua(dad->curCharacter);

    boyfriend = std::make_shared<Boyfriend>(0, 0, SONG.get("player1").asString());
    startCharacterPos(boyfriend);
    boyfriendGroup->add(boyfriend);
    startCharacterLua(boyfriend->curCharacter);

    // Taken after gfGroup->add, so the midpoint already includes the group's shift. Missing
    // cameraPosition entries count as 0.
    camPos = gf->getGraphicMidpoint();
    camPos.x += gf->cameraPosition.size() > 0 ? gf->cameraPosition[0] : 0;
    camPos.y += gf->cameraPosition.size() > 1 ? gf->cameraPosition[1] : 0;
}

// Adds the character's own offset to wherever it stands, so a second call would shift it twice.
// Missing positionArray entries count as 0.
void PlayState::startCharacterPos(const std::shared_ptr<Character>& character, bool gfCheck) {
    if (!character) return;
    if (gfCheck && startsWith(character->curCharacter, "gf")) {
        character->setPosition(GF_X, GF_Y);
        character->scrollFactor.set(0.95, 0.95);
    }
    const auto& pos = character->positionArray;
    character->x += pos.size() > 0 ? pos[0] : 0;
    character->y += pos.size() > 1 ? pos[1] : 0;
}

// Prepares a character ahead of its use: type 0 is a boyfriend, 1 an opponent, 2 a gf, and other
// values do nothing. The name is the key within a slot, so asking again makes no second copy,
// while the same name in two slots gives two objects.
void PlayState::addCharacterToList(const std::string& newCharacter, int type) {
    std::shared_ptr<Character> made;
    switch (type) {
    case 0:
        if (!boyfriendMap.count(newCharacter)) {
            auto bf = std::make_shared<Boyfriend>(0, 0, newCharacter);
            boyfriendMap[newCharacter] = bf;
            boyfriendGroup->add(bf);
            startCharacterPos(bf);
            made = bf;
        }
        break;
    case 1:
        if (!dadMap.count(newCharacter)) {
            auto c = std::make_shared<Character>(0, 0, newCharacter);
            dadMap[newCharacter] = c;
            dadGroup->add(c);
            startCharacterPos(c, true);
            made = c;
        }
        break;
    case 2:
        if (!gfMap.count(newCharacter)) {
            auto c = std::make_shared<Character>(0, 0, newCharacter);
            c->scrollFactor.set(0.95, 0.95);
            gfMap[newCharacter] = c;
            gfGroup->add(c);
            startCharacterPos(c);
            made = c;
        }
        break;
    default:
        break;
    }
    if (!made) return;
    // It shares its group with the character already in play, so it is kept almost fully
    // transparent.
    made->alpha = 0.00001;
    made->alreadyLoaded = false;
    startCharacterLua(made->curCharacter);
}

void PlayState::reloadHealthBarColors() {
    if (!healthBar) return;
    auto colour = [](const std::shared_ptr<Character>& c) {
        // Starting from opaque black leaves the channels at 0 for a null character or a short
        // array. The loop shifts by 16, 8 and 0, so {49, 176, 209} gives 0xFF31B0D1. Without the
        // clamp, a value over 255 would spill into the next channel.
        uint32_t argb = 0xFF000000;
        for (int i = 0; i < 3; ++i) {
            int v = c && size_t(i) < c->healthColorArray.size() ? c->healthColorArray[size_t(i)] : 0;
            argb |= uint32_t(std::clamp(v, 0, 255)) << (16 - 8 * i);
        }
        return argb;
    };
    healthBar->createFilledBar(colour(dad), colour(boyfriend));
    healthBar->updateBar();
}

// ---- scripts -------------------------------------------------------------------------------------------

namespace {
// Every ".lua" of the folders in order, a bare name once: an earlier folder overrides a later one.
std::vector<std::string> scriptsInFolders(const std::vector<std::string>& folders) {
    std::vector<std::string> found;
    std::set<std::string> seen;
    for (const auto& folder : folders) {
        if (folder.empty()) continue;
        auto dir = talvi::files::resolve(folder);
        std::error_code ec;
        if (!dir || !std::filesystem::is_directory(*dir, ec)) continue;
        for (const auto& name : talvi::files::listDirectory(*dir)) {
            // The size test must come first, because size() - 4 would wrap around for a shorter
            // name. The match is case-sensitive, so "a.LUA" is left out.
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".lua") != 0) continue;
            if (!seen.insert(name).second) continue;
            if (auto path = Paths::contained(dir->generic_string(), name)) found.push_back(*path);
        }
    }
    return found;
}

// The mods' copy of a content file first (current mod, then "mods/"), else the assets' one; null when
// neither exists.
std::optional<std::string> modOrAsset(const std::string& key) {
    if (auto mod = Paths::existingFile(Paths::modFolders(key))) return mod;
    if (auto asset = Paths::contained("assets", key))
        if (auto found = Paths::existingFile(*asset)) return found;
    return std::nullopt;
}

// The three places a folder of scripts can be: the current mod's, "mods/" itself, the assets'.
std::vector<std::string> scriptFolders(const std::string& sub) {
    std::vector<std::string> folders;
    if (!Paths::currentModDirectory.empty()) {
        std::string mod = folderUnder("mods", Paths::currentModDirectory);
        if (!mod.empty()) folders.push_back(folderUnder(mod, sub));
    }
    folders.push_back(folderUnder("mods", sub));
    folders.push_back(folderUnder("assets", sub));
    return folders;
}
} // namespace

// Hosts enter luaArray in the order found: current mod, "mods/", assets. callOnLuas walks that
// array and lets a later answer replace an earlier one, so load order decides which script has the
// last word.
void PlayState::startGlobalScripts() {
    for (const auto& path : scriptsInFolders(scriptFolders("scripts")))
        luaArray.push_back(std::make_shared<KovarLua>(path));
}

void PlayState::startStageScript() {
    if (auto path = modOrAsset("stages/" + curStage + ".lua"))
        luaArray.push_back(std::make_shared<KovarLua>(*path));
}

// Both maps must exist when this runs, as they are dereferenced unchecked. They are released at
// the end, so another call needs them made afresh. A key's presence is enough to load its script;
// the mapped value is ignored.
void PlayState::startTypeScripts() {
    for (const auto& [type, used] : *noteTypeMap)
        if (auto path = modOrAsset("custom_notetypes/" + type + ".lua"))
            luaArray.push_back(std::make_shared<KovarLua>(*path));
    for (const auto& [event, used] : *eventPushedMap)
        if (auto path = modOrAsset("custom_events/" + event + ".lua"))
            luaArray.push_back(std::make_shared<KovarLua>(*path));
    noteTypeMap.reset();
    eventPushedMap.reset();
}

void PlayState::startSongScripts() {
    std::string song = Paths::formatToSongPath(SONG.get("song").asString());
    for (const auto& path : scriptsInFolders(scriptFolders(folderUnder("data", song))))
        luaArray.push_back(std::make_shared<KovarLua>(path));
}

// ---- dialogue and intros --------------------------------------------------------------------------------

void PlayState::loadDialogue() {
    std::string song = Paths::formatToSongPath(SONG.get("song").asString());
    // The song name becomes part of both paths below, so it is tested first; a name that
    // folderUnder refuses skips both files.
    if (!folderUnder("data", song).empty()) {
        std::string json = Paths::getPath("data/" + song + "/dialogue.json", "TEXT");
        if (talvi::Assets::exists(json, talvi::AssetType::Text)) {
            // A broken dialogue file costs the song its dialogue, not the song.
            try {
                dialogueJson = DialogueBoxTalvi::parseDialogue(talvi::Assets::path(json));
            } catch (const DialogueParseError& e) {
                talvi::trace(std::string("no dialogue for this song: ") + e.what());
            }
        }
        std::string txt = Paths::getPath("data/" + song + "/" + song + "Dialogue.txt", "TEXT");
        if (talvi::Assets::exists(txt, talvi::AssetType::Text))
            dialogue = CoolUtil::coolTextFile(talvi::Assets::path(txt));
    }

    // Built even when no dialogue was found, because runIntro hands doof to schoolIntro without
    // checking it.
    doof = std::make_shared<DialogueBox>(false, dialogue);
    doof->scrollFactor.set(0, 0);
    // The screen owns doof and doof owns these callbacks, so a strong pointer in them would form a
    // cycle and keep both alive. Once the screen is gone, lock() gives null and the callback does
    // nothing.
    std::weak_ptr<PlayState> weak = self<PlayState>();
    doof->finishThing = [weak] {
        if (auto s = weak.lock()) s->startCountdown();
    };
    doof->nextDialogueThing = [weak] {
        if (auto s = weak.lock()) s->startNextDialogue();
    };
    doof->skipDialogueThing = [weak] {
        if (auto s = weak.lock()) s->skipDialogue();
    };
}

// Needs addCharacters and loadDialogue done, as the branches use dad, gf, boyfriend and doof
// unchecked. Outside story mode, or with the cutscene already seen, it goes straight to the
// countdown. The school songs hand over to schoolIntro; the other branches reach startCountdown
// themselves, directly or through a tween or timer.
void PlayState::runIntro() {
    std::string key = Paths::formatToSongPath(curSong);
    if (!isStoryMode || seenCutscene) {
        startCountdown();
        return;
    }
    std::weak_ptr<PlayState> weak = self<PlayState>();
    auto zoomThenCount = [weak] {
        auto s = weak.lock();
        if (!s) return;
        s->camHUD->visible = true;
        FlxTween::tween(s->camGame, {{"zoom", s->defaultCamZoom}}, 2.5,
                        {.ease = FlxEase::quadInOut, .onComplete = [weak](FlxTween&) {
                             if (auto p = weak.lock()) p->startCountdown();
                         }});
    };

    if (key == "ghoul") {
        auto white = std::make_shared<FlxSprite>(0, 0);
        white->makeGraphic(FlxG::width * 2, FlxG::height * 2, 0xFFFFFFFF);
        add(white);
        white->scrollFactor.set(0, 0);
        white->blend = talvi::BlendMode::Add;
        camHUD->visible = false;
        auto mid = dad->getMidpoint();
        snapCamFollowToPos(mid.x + 150, mid.y - 100);
        inCutscene = true;
        // The fade ends after 0.1 + 1 seconds; its callback then removes the sprite and starts the
        // countdown. Capturing the sprite weakly keeps the callback from prolonging its life.
        std::weak_ptr<FlxSprite> w = white;
        FlxTween::tween(white, {{"alpha", 0.0}}, 1, {.startDelay = 0.1, .onComplete = [weak, w](FlxTween&) {
                                                         auto s = weak.lock();
                                                         if (!s) return;
                                                         s->camHUD->visible = true;
                                                         if (auto g = w.lock()) s->remove(g);
                                                         s->startCountdown();
                                                     }});
        FlxG::sound.play(Paths::soundRandom("thunder_", 1, 2));
        gf->playAnim("scared", true);
        boyfriend->playAnim("scared", true);
    } else if (key == "frost-haunt") {
        auto black = std::make_shared<FlxSprite>(0, 0);
        black->makeGraphic(FlxG::width * 2, FlxG::height * 2, 0xFF000000);
        add(black);
        black->scrollFactor.set(0, 0);
        camHUD->visible = false;
        inCutscene = true;
        std::weak_ptr<FlxSprite> b = black;
        FlxTween::tween(black, {{"alpha", 0.0}}, 0.7, {.onComplete = [weak, b](FlxTween&) {
                            auto s = weak.lock();
                            if (auto g = b.lock(); s && g) s->remove(g);
                        }});
        FlxG::sound.play(Paths::sound("Lights_Turn_On"));
        snapCamFollowToPos(400, -2050);
        camGame->focusOn(*camFollow);
        camGame->zoom = 1.5;
        auto timer = std::make_shared<FlxTimer>();
        // Fires shortly after the 0.7 second fade and removes the black here too, in case that
        // fade has not finished. With the 2.5 second zoom, the countdown starts about 3.3 seconds
        // into the intro.
        timer->start(0.8, [weak, b, zoomThenCount](FlxTimer&) {
            auto s = weak.lock();
            if (!s) return;
            if (auto g = b.lock()) s->remove(g);
            zoomThenCount();
        });
    } else if (key == "harkun" || key == "briars" || key == "brambles") {
        if (key == "briars") FlxG::sound.play(Paths::sound("ANGRY"));
        schoolIntro(doof);
    } else if (key == "virus") {
        inCutscene = true;
        snapCamFollowToPos(640, 0);
        camGame->focusOn(*camFollow);
        camGame->zoom = 1;
        std::make_shared<FlxTimer>()->start(0.2, [](FlxTimer&) { FlxG::sound.play(Paths::sound("virus")); });
        std::make_shared<FlxTimer>()->start(0.8, [zoomThenCount](FlxTimer&) { zoomThenCount(); });
    } else {
        startCountdown();
    }
    // Reached once an intro has been started, not when it has finished. While it stays set, the
    // next runIntro goes straight to the countdown.
    seenCutscene = true;
}
