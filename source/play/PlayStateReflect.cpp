// The screen's names for scripts and menus, in the order the game lists them.
#include "play/PlayState.h"

#include "content/BGSprite.h"
#include "content/BackgroundDancer.h"
#include "content/BackgroundGirls.h"
#include "content/Boyfriend.h"
#include "content/Character.h"
#include "content/HealthIcon.h"
#include "content/Note.h"
#include "content/NoteSplash.h"
#include "content/StrumNote.h"
#include "content/WiggleEffect.h"
#include "cutscenes/DialogueBox.h"
#include "shell/AttachedSprite.h"

#include "engine/core/FlxSubState.h"
#include "engine/display/FlxBar.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxSpriteGroup.h"
#include "engine/display/FlxText.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/sound/FlxSound.h"
#include "engine/tween/FlxTimer.h"
#include "engine/tween/FlxTween.h"

#include "script/DebugLuaText.h"
#include "script/KovarLua.h"
#include "script/ModchartSprite.h"

using talvi::Dynamic;
using Args = std::span<const Dynamic>;

namespace {
// Tweens and timers have no names of their own: scripts see null, or a small view that can cancel it.
template <class T> Dynamic cancelView(const std::shared_ptr<T>& held, bool finished) {
    // An empty pointer becomes null, so a script can test the property itself before it asks for
    // active or cancel.
    if (!held) return {};
    // The cancel function below captures this weak pointer. With a shared one, a script that keeps
    // the view in a variable would keep the tween or timer alive after the screen had let go of
    // it.
    std::weak_ptr<T> weak = held;
    // The values of active and finished are copied at this moment. A view taken while a tween runs
    // still says finished is false after the tween ends, so a script has to read the property
    // again for fresh values. Only cancel reaches the live object.
    return Dynamic::object({{"active", held->active},
                            {"finished", finished},
                            {"cancel", Dynamic::function([weak](std::span<const Dynamic>) {
                                 // Once the tween or timer is gone, lock gives an empty pointer
                                 // and the call does nothing. Otherwise the locked pointer holds
                                 // the object for the length of the cancel. The screen's own
                                 // pointer is not cleared here.
                                 if (auto t = weak.lock()) t->cancel();
                                 return Dynamic();
                             })}});
}
Dynamic tweenView(const std::shared_ptr<FlxTween>& t) {
    // The argument is worked out before cancelView can look at the pointer, so the null test has
    // to be made here too.
    return cancelView(t, t && t->finished);
}
Dynamic timerView(const std::shared_ptr<FlxTimer>& t) {
    // The null test guards the read of finished, as it does for tweens; startTimer, finishTimer
    // and carTimer are read through here.
    return cancelView(t, t && t->finished);
}

// Gives scripts a copy of a name set. Changing the copy does not change the map, so a script
// cannot mark a note type or an event as used this way.
Dynamic typeSet(const std::unique_ptr<std::map<std::string, bool>>& set) {
    // The set is held by pointer and may not exist; scripts then see null, which differs from an
    // empty object for a set with no names in it.
    if (!set) return {};
    Dynamic out = Dynamic::object();
    // A std::map is walked in key order, so names go in sorted and not in the order in which the
    // song first used them.
    for (const auto& [name, used] : *set)
        out.set(name, used);
    return out;
}

// Builds a fresh array of two-slot rows, label then bound, on each read. Pushing a row onto the
// result changes only that copy: a script has to change the array and assign it back to
// ratingStuff, which goes through setRatingRows.
Dynamic ratingRows() {
    Dynamic rows = Dynamic::array();
    for (const auto& [label, bound] : PlayState::ratingStuff)
        rows.push(Dynamic::array({label, bound}));
    return rows;
}
// Replaces the whole list with the script's rows, reading slot 0 as the label and slot 1 as the
// bound. Rows keep the order they were given in, as nothing here sorts them or checks the bounds,
// and an empty array leaves an empty list.
void setRatingRows(const Dynamic& v) {
    // The new list is built to the side and moved in at the end, so ratingStuff keeps its old rows
    // if converting one of them throws.
    std::vector<std::pair<std::string, double>> rows;
    for (const auto& row : v.elements())
        rows.emplace_back(row[0].asString(), row[1].asFloat());
    PlayState::ratingStuff = std::move(rows);
}
} // namespace

// Ties each script name to a member in one of three ways. A field points straight at the member, a
// property runs a getter and perhaps a setter, and a method is either a member function or a small
// function that unpacks its own arguments. The quoted names are what scripts write, so a member
// can be renamed in C++ as long as its string stays the same.
void PlayState::registerType(talvi::TypeBuilder<PlayState>& type) {
    // These entries belong to the class, not to one screen, so their values outlast a single
    // PlayState. ratingStuff goes through a conversion because its rows are C++ pairs. instance is
    // a weak pointer that is locked on each read, so asking for it does not keep an ended screen
    // alive between reads, and it is given no setter.
    type.name("PlayState")
        .staticField("STRUM_X", &STRUM_X)
        .staticField("STRUM_X_MIDDLESCROLL", &STRUM_X_MIDDLESCROLL)
        .staticProperty("ratingStuff", &ratingRows, &setRatingRows)
        .staticField("curStage", &curStage)
        .staticField("isPixelStage", &isPixelStage)
        .staticField("SONG", &SONG)
        .staticField("isStoryMode", &isStoryMode)
        .staticField("storyWeek", &storyWeek)
        .staticField("storyPlaylist", &storyPlaylist)
        .staticField("storyDifficulty", &storyDifficulty)
        .staticField("prevCamFollow", &prevCamFollow)
        .staticField("prevCamFollowPos", &prevCamFollowPos)
        .staticField("changedDifficulty", &changedDifficulty)
        .staticField("campaignScore", &campaignScore)
        .staticField("campaignMisses", &campaignMisses)
        .staticField("seenCutscene", &seenCutscene)
        .staticField("deathCounter", &deathCounter)
        .staticField("daPixelZoom", &daPixelZoom)
        .staticProperty("instance", [] { return Dynamic(instance.lock()); });
    // From here on the names belong to one screen. songSpeed has to be a property with
    // set_songSpeed as its setter: a plain field would skip the lower limit and leave held notes
    // at their old length. Writing 0 to it, for example, stores 0.01 and shrinks the held pieces
    // to match.
    type.field("modchartTweens", &PlayState::modchartTweens)
        .field("modchartSprites", &PlayState::modchartSprites)
        .field("modchartTimers", &PlayState::modchartTimers)
        .field("modchartSounds", &PlayState::modchartSounds)
        .field("isCameraOnForcedPos", &PlayState::isCameraOnForcedPos)
        .field("boyfriendMap", &PlayState::boyfriendMap)
        .field("dadMap", &PlayState::dadMap)
        .field("gfMap", &PlayState::gfMap)
        .field("BF_X", &PlayState::BF_X)
        .field("BF_Y", &PlayState::BF_Y)
        .field("DAD_X", &PlayState::DAD_X)
        .field("DAD_Y", &PlayState::DAD_Y)
        .field("GF_X", &PlayState::GF_X)
        .field("GF_Y", &PlayState::GF_Y)
        .property(
            "songSpeedTween", [](PlayState& s) { return tweenView(s.songSpeedTween); },
            [](PlayState& s, const Dynamic& v) {
                // Null is the one value taken, since a view cannot be turned back into a tween.
                // The reset lets go of the screen's pointer without calling cancel, so a tween
                // that something else also holds carries on. A script that wants it stopped should
                // call cancel on the view first.
                if (v.isNull()) s.songSpeedTween.reset();
            })
        .property(
            "songSpeed", [](PlayState& s) { return s.songSpeed; }, &PlayState::set_songSpeed)
        .field("boyfriendGroup", &PlayState::boyfriendGroup)
        .field("dadGroup", &PlayState::dadGroup)
        .field("gfGroup", &PlayState::gfGroup)
        .field("vocals", &PlayState::vocals)
        .field("dad", &PlayState::dad)
        .field("gf", &PlayState::gf)
        .field("boyfriend", &PlayState::boyfriend)
        .field("notes", &PlayState::notes)
        .field("unspawnNotes", &PlayState::unspawnNotes)
        .field("eventNotes", &PlayState::eventNotes)
        .field("strumLine", &PlayState::strumLine)
        .field("camFollow", &PlayState::camFollow)
        .field("camFollowPos", &PlayState::camFollowPos)
        .field("songinfo", &PlayState::songinfo)
        .field("strumLineNotes", &PlayState::strumLineNotes)
        .field("opponentStrums", &PlayState::opponentStrums)
        .field("playerStrums", &PlayState::playerStrums)
        .field("grpNoteSplashes", &PlayState::grpNoteSplashes)
        .field("camZooming", &PlayState::camZooming)
        .field("curSong", &PlayState::curSong)
        .field("gfSpeed", &PlayState::gfSpeed)
        .field("health", &PlayState::health)
        .field("combo", &PlayState::combo)
        .field("healthBarBG", &PlayState::healthBarBG)
        .field("healthBarOV", &PlayState::healthBarOV)
        .field("healthBar", &PlayState::healthBar)
        .field("songPercent", &PlayState::songPercent)
        .field("timeBarBG", &PlayState::timeBarBG)
        .field("timeBar", &PlayState::timeBar)
        .field("sicks", &PlayState::sicks)
        .field("goods", &PlayState::goods)
        .field("bads", &PlayState::bads)
        .field("shits", &PlayState::shits)
        .field("generatedMusic", &PlayState::generatedMusic)
        .field("endingSong", &PlayState::endingSong)
        .field("startingSong", &PlayState::startingSong)
        .field("updateTime", &PlayState::updateTime)
        .field("healthGain", &PlayState::healthGain)
        .field("healthLoss", &PlayState::healthLoss)
        .field("instakillOnMiss", &PlayState::instakillOnMiss)
        .field("cpuControlled", &PlayState::cpuControlled)
        .field("practiceMode", &PlayState::practiceMode)
        .field("botplaySine", &PlayState::botplaySine)
        .field("botplayTxt", &PlayState::botplayTxt)
        .field("iconP1", &PlayState::iconP1)
        .field("iconP2", &PlayState::iconP2)
        .field("camHUD", &PlayState::camHUD)
        .field("camGame", &PlayState::camGame)
        .field("camOther", &PlayState::camOther)
        .field("cameraSpeed", &PlayState::cameraSpeed)
        .field("dialogue", &PlayState::dialogue)
        .field("dialogueJson", &PlayState::dialogueJson)
        .field("halloweenBG", &PlayState::halloweenBG)
        .field("halloweenWhite", &PlayState::halloweenWhite)
        .field("angryDad", &PlayState::angryDad)
        .field("fundo1", &PlayState::fundo1)
        .field("chao1", &PlayState::chao1)
        .field("base1", &PlayState::base1)
        .field("luzes1", &PlayState::luzes1)
        .field("curti1", &PlayState::curti1)
        .field("fundo2", &PlayState::fundo2)
        .field("chao2", &PlayState::chao2)
        .field("base2", &PlayState::base2)
        .field("luzes2", &PlayState::luzes2)
        .field("curti2", &PlayState::curti2)
        .field("balight", &PlayState::balight)
        .field("BaladaIsDark", &PlayState::BaladaIsDark)
        .field("spookers", &PlayState::spookers)
        .field("dancef", &PlayState::dancef)
        .field("selvinevirus", &PlayState::selvinevirus)
        .field("floorcolor", &PlayState::floorcolor)
        .field("spookersvel", &PlayState::spookersvel)
        .field("dancefvel", &PlayState::dancefvel)
        .field("gfmedo", &PlayState::gfmedo)
        .field("pemrstate", &PlayState::pemrstate)
        .field("carrofoda", &PlayState::carrofoda)
        .field("morskzinho", &PlayState::morskzinho)
        .field("morsk", &PlayState::morsk)
        .field("pemrin", &PlayState::pemrin)
        .field("busao", &PlayState::busao)
        .field("acidscreen", &PlayState::acidscreen)
        .field("favelalight", &PlayState::favelalight)
        .field("favelight", &PlayState::favelight)
        .field("poste", &PlayState::poste)
        .field("pessoas", &PlayState::pessoas)
        .field("treefront", &PlayState::treefront)
        .field("florestalight", &PlayState::florestalight)
        .field("phillyCityLights", &PlayState::phillyCityLights)
        .field("phillyTrain", &PlayState::phillyTrain);
    type.field("strobeLightsBlack", &PlayState::strobeLightsBlack);
    // Each read builds a new view through tweenView, so active and finished are right at the time
    // of the read. The sprite registered just before it is handed over directly and needs no such
    // step.
    type.property(
            "strobeLightsBlackTween", [](PlayState& s) { return tweenView(s.strobeLightsBlackTween); },
            [](PlayState& s, const Dynamic& v) {
                // Anything other than null is passed over without an error, and the tween stays in
                // place.
                if (v.isNull()) s.strobeLightsBlackTween.reset();
            })
        .field("phillyCityLightsEvent", &PlayState::phillyCityLightsEvent)
        .property(
            "phillyCityLightsEventTween",
            [](PlayState& s) { return tweenView(s.phillyCityLightsEventTween); },
            [](PlayState& s, const Dynamic& v) {
                // A view that was read earlier is not null, so a script that saves this property
                // and writes it back later does not restore the tween.
                if (v.isNull()) s.phillyCityLightsEventTween.reset();
            })
        .field("trainSound", &PlayState::trainSound)
        .field("limoKillingState", &PlayState::limoKillingState)
        .field("limo", &PlayState::limo)
        .field("limoMetalPole", &PlayState::limoMetalPole)
        .field("limoLight", &PlayState::limoLight)
        .field("limoCorpse", &PlayState::limoCorpse)
        .field("limoCorpseTwo", &PlayState::limoCorpseTwo)
        .field("bgLimo", &PlayState::bgLimo)
        .field("grpLimoParticles", &PlayState::grpLimoParticles)
        .field("grpLimoDancers", &PlayState::grpLimoDancers)
        .field("fastCar", &PlayState::fastCar)
        .field("upperBoppers", &PlayState::upperBoppers)
        .field("bottomBoppers", &PlayState::bottomBoppers)
        .field("santa", &PlayState::santa)
        .field("heyTimer", &PlayState::heyTimer)
        .field("bgGirls", &PlayState::bgGirls)
        .field("wiggleShit", &PlayState::wiggleShit)
        .field("bgGhouls", &PlayState::bgGhouls)
        .field("songScore", &PlayState::songScore)
        .field("songHits", &PlayState::songHits)
        .field("songMisses", &PlayState::songMisses)
        .field("scoreTxt", &PlayState::scoreTxt)
        .field("timeTxt", &PlayState::timeTxt)
        .property(
            "scoreTxtTween", [](PlayState& s) { return tweenView(s.scoreTxtTween); },
            [](PlayState& s, const Dynamic& v) {
                // After the reset the getter takes the empty branch of cancelView, so the next
                // read gives null until the screen stores another tween.
                if (v.isNull()) s.scoreTxtTween.reset();
            })
        .field("defaultCamZoom", &PlayState::defaultCamZoom)
        .field("singAnimations", &PlayState::singAnimations)
        .field("inCutscene", &PlayState::inCutscene)
        .field("songLength", &PlayState::songLength)
        .field("storyDifficultyText", &PlayState::storyDifficultyText)
        .field("detailsText", &PlayState::detailsText)
        .field("detailsPausedText", &PlayState::detailsPausedText)
        .field("keysPressed", &PlayState::keysPressed)
        .field("boyfriendIdleTime", &PlayState::boyfriendIdleTime)
        .field("boyfriendIdled", &PlayState::boyfriendIdled);
    // eventNoteEarlyTrigger asks scripts only while this list has entries. Emptying it therefore
    // also puts events back on their built-in lead times.
    type.field("luaArray", &PlayState::luaArray);
    type.field("luaDebugGroup", &PlayState::luaDebugGroup);
    // Most methods in this chain are plain member pointers. The ones written out as small
    // functions read the argument span themselves, because they take objects or events, or must
    // cope with a call that has too few arguments. noteMissPress instead declares a default, so
    // calling it with no argument means direction 1. noteTypeMap and eventPushedMap have a getter
    // alone and hand out copies made by typeSet.
    type.field("introSoundsSuffix", &PlayState::introSoundsSuffix)
        .field("debugKeysChart", &PlayState::debugKeysChart)
        .field("debugKeysCharacter", &PlayState::debugKeysCharacter)
        .field("keysArray", &PlayState::keysArray)
        .method("create", &PlayState::create)
        .method("set_songSpeed", &PlayState::set_songSpeed)
        .method("addTextToDebug", &PlayState::addTextToDebug)
        .method("reloadHealthBarColors", &PlayState::reloadHealthBarColors)
        .method("addCharacterToList", &PlayState::addCharacterToList)
        .method("startCharacterLua", &PlayState::startCharacterLua)
        .method("startCharacterPos", &PlayState::startCharacterPos)
        .method("startVideo", &PlayState::startVideo)
        .field("dialogueCount", &PlayState::dialogueCount)
        .method("startDialogue", &PlayState::startDialogue)
        .method("schoolIntro",
                [](PlayState& s, Args a) -> Dynamic {
                    // The span may be empty, so its size is tested before slot 0 is read. A call
                    // without an argument reaches schoolIntro as a null dialogue box.
                    s.schoolIntro(a.empty() ? nullptr : a[0].asObject<DialogueBox>());
                    // The wrapped method has no result to pass on, so the script gets null.
                    return {};
                })
        .property(
            "startTimer", [](PlayState& s) { return timerView(s.startTimer); },
            [](PlayState& s, const Dynamic& v) {
                // Clearing startTimer does not cancel it: if another owner holds the timer, it
                // keeps running.
                if (v.isNull()) s.startTimer.reset();
            })
        .property(
            "finishTimer", [](PlayState& s) { return timerView(s.finishTimer); },
            [](PlayState& s, const Dynamic& v) {
                // If the screen was the last owner, the timer is destroyed here, and the cancel
                // function of a view taken earlier then finds nothing to lock and does nothing.
                if (v.isNull()) s.finishTimer.reset();
            })
        .field("countdownEmoji", &PlayState::countdownEmoji)
        .field("countdownReady", &PlayState::countdownReady)
        .field("countdownSet", &PlayState::countdownSet)
        .field("countdownGo", &PlayState::countdownGo)
        .method("startCountdown", &PlayState::startCountdown)
        .method("startNextDialogue", &PlayState::startNextDialogue)
        .method("skipDialogue", &PlayState::skipDialogue)
        .field("previousFrameTime", &PlayState::previousFrameTime)
        .field("lastReportedPlayheadPosition", &PlayState::lastReportedPlayheadPosition)
        .field("songTime", &PlayState::songTime)
        .method("startSong", &PlayState::startSong)
        .field("debugNum", &PlayState::debugNum)
        .property("noteTypeMap", [](PlayState& s) { return typeSet(s.noteTypeMap); })
        .property("eventPushedMap", [](PlayState& s) { return typeSet(s.eventPushedMap); })
        .method("generateSong", &PlayState::generateSong)
        .method("eventPushed", &PlayState::eventPushed)
        .method("eventNoteEarlyTrigger", &PlayState::eventNoteEarlyTrigger)
        .method("sortByShit",
                [](PlayState&, Args a) -> Dynamic {
                    // Each argument has its own size test, so a call with one note gives a valid x
                    // and a null y. Both are declared by one auto and must come out as the same
                    // pointer type.
                    auto x = a.size() > 0 ? a[0].asObject<Note>() : nullptr,
                         y = a.size() > 1 ? a[1].asObject<Note>() : nullptr;
                    // The comparison reads strumTime through both pointers, so it runs only when
                    // both are set. Notes at 1000 and 1500 give -1; a call that lacks one of them
                    // gives 0, the answer for equal times.
                    return x && y ? sortByShit(x, y) : 0;
                })
        .method("sortByTime", &PlayState::sortByTime)
        .method("generateStaticArrows", &PlayState::generateStaticArrows)
        .method("openSubState",
                [](PlayState& s, Args a) -> Dynamic {
                    // With no argument nothing is opened. This differs from schoolIntro, where a
                    // missing argument is passed on as null.
                    if (!a.empty()) s.openSubState(a[0].asObject<FlxSubState>());
                    return {};
                })
        .method("closeSubState", &PlayState::closeSubState)
        .method("onFocus", &PlayState::onFocus)
        .method("onFocusLost", &PlayState::onFocusLost)
        .method("resyncVocals", &PlayState::resyncVocals)
        .field("paused", &PlayState::paused)
        .field("startedCountdown", &PlayState::startedCountdown)
        .field("canPause", &PlayState::canPause)
        .field("limoSpeed", &PlayState::limoSpeed)
        .method("update",
                [](PlayState& s, Args a) -> Dynamic {
                    // A call without an argument runs a full update with an elapsed time of 0, so
                    // the work of a frame is done while no time passes.
                    s.update(a.empty() ? 0.0 : a[0].asFloat());
                    return {};
                })
        .field("isDead", &PlayState::isDead)
        .method("doDeathCheck", &PlayState::doDeathCheck)
        .method("checkEventNote", &PlayState::checkEventNote)
        .method("getControl", &PlayState::getControl)
        .method("triggerEventNote", &PlayState::triggerEventNote)
        .method("moveCameraSection", &PlayState::moveCameraSection)
        .property(
            "cameraTwn", [](PlayState& s) { return tweenView(s.cameraTwn); },
            [](PlayState& s, const Dynamic& v) {
                // Same rule as the other tween properties: null lets go of the camera tween, and
                // any other value is ignored.
                if (v.isNull()) s.cameraTwn.reset();
            })
        .method("moveCamera", &PlayState::moveCamera)
        .method("tweenCamIn", &PlayState::tweenCamIn)
        .method("snapCamFollowToPos", &PlayState::snapCamFollowToPos)
        .method("finishSong", &PlayState::finishSong)
        .field("transitioning", &PlayState::transitioning)
        .method("endSong", &PlayState::endSong)
        // The pop-up class comes with the achievements; until then only whether one shows.
        .property("achievementObj", [](PlayState& s) { return s.achievementObj ? Dynamic(true) : Dynamic(); })
        .method("startAchievement", &PlayState::startAchievement)
        .method("achievementEnd", &PlayState::achievementEnd)
        .method("KillNotes", &PlayState::KillNotes)
        .field("totalPlayed", &PlayState::totalPlayed)
        .field("totalNotesHit", &PlayState::totalNotesHit)
        .method("popUpScore", &PlayState::popUpScore)
        .method("onKeyPress",
                [](PlayState& s, Args a) -> Dynamic {
                    // The handler expects a keyboard event, while scripts send a bare key code, so
                    // an event is put together here. Only keyCode and down are filled in; its
                    // other members keep the values they start with.
                    talvi::KeyboardEvent e;
                    // A missing argument gives -1, and -1 is also the fallback handed to asInt.
                    // Both cases thus reach the handler as the same code, and neither is mistaken
                    // for key 0.
                    e.keyCode = a.empty() ? -1 : a[0].asInt(-1);
                    e.down = true;
                    // Goes through the handler itself, so a press sent by a script follows the
                    // same path as any other call to onKeyPress.
                    s.onKeyPress(e);
                    return {};
                })
        .method("onKeyRelease",
                [](PlayState& s, Args a) -> Dynamic {
                    // The counterpart of onKeyPress above, which sends no release of its own. A
                    // script that presses a key that way has to call this with the same code to
                    // let it go.
                    talvi::KeyboardEvent e;
                    e.keyCode = a.empty() ? -1 : a[0].asInt(-1);
                    // Has to agree with the handler called below: false for a release, true for a
                    // press.
                    e.down = false;
                    s.onKeyRelease(e);
                    return {};
                })
        .method("getKeyFromEvent", &PlayState::getKeyFromEvent)
        .method("keyShit", &PlayState::keyShit)
        .method("noteMiss", &PlayState::noteMiss)
        .method("noteMissPress", &PlayState::noteMissPress, talvi::args("direction"), talvi::defaults(1))
        .method("opponentNoteHit", &PlayState::opponentNoteHit)
        .method("goodNoteHit", &PlayState::goodNoteHit)
        .method("spawnNoteSplashOnNote", &PlayState::spawnNoteSplashOnNote)
        .method("spawnNoteSplash", &PlayState::spawnNoteSplash)
        .field("fastCarCanDrive", &PlayState::fastCarCanDrive)
        .method("resetFastCar", &PlayState::resetFastCar)
        .property(
            "carTimer", [](PlayState& s) { return timerView(s.carTimer); },
            [](PlayState& s, const Dynamic& v) {
                // Frees the screen's hold on the timer only. fastCarCanDrive and the car itself
                // are not touched by this assignment.
                if (v.isNull()) s.carTimer.reset();
            })
        .method("fastCarDrive", &PlayState::fastCarDrive)
        .field("trainMoving", &PlayState::trainMoving)
        .field("trainFrameTiming", &PlayState::trainFrameTiming)
        .field("trainCars", &PlayState::trainCars)
        .field("trainFinishing", &PlayState::trainFinishing)
        .field("trainCooldown", &PlayState::trainCooldown)
        .method("trainStart", &PlayState::trainStart)
        .field("startedMoving", &PlayState::startedMoving)
        .method("updateTrainPos", &PlayState::updateTrainPos)
        .method("trainReset", &PlayState::trainReset)
        .method("lightningStrikeShit", &PlayState::lightningStrikeShit)
        .method("killHenchmen", &PlayState::killHenchmen)
        .method("resetLimoKill", &PlayState::resetLimoKill)
        .field("preventLuaRemove", &PlayState::preventLuaRemove)
        .method("destroy", &PlayState::destroy)
        .method("cancelFadeTween", &PlayState::cancelFadeTween);
    type.method("removeLua", [](PlayState& s, Args a) -> Dynamic {
        // removeLua takes a raw pointer. The shared pointer returned by asObject lives until the
        // end of this statement, so the script object stays valid throughout the call even if the
        // screen drops its own reference meanwhile. The pointer must not be kept on the strength
        // of this call alone.
        if (!a.empty()) s.removeLua(a[0].asObject<KovarLua>().get());
        return {};
    });
    // callOnLuas is cast to one exact signature, the name as a string and the arguments as a
    // vector, because the address of an overloaded member cannot be chosen without it. Scripts
    // therefore always reach that form.
    type.field("lastStepHit", &PlayState::lastStepHit)
        .method("stepHit", &PlayState::stepHit)
        .field("lightningStrikeBeat", &PlayState::lightningStrikeBeat)
        .field("lightningOffset", &PlayState::lightningOffset)
        .field("lastBeatHit", &PlayState::lastBeatHit)
        .method("beatHit", &PlayState::beatHit)
        .method("callOnLuas",
                static_cast<talvi::Dynamic (PlayState::*)(
                    const std::string&, const std::vector<talvi::Dynamic>&)>(&PlayState::callOnLuas))
        .method("setOnLuas", &PlayState::setOnLuas)
        .method("StrumPlayAnim", &PlayState::StrumPlayAnim)
        .field("ratingName", &PlayState::ratingName)
        .field("ratingPercent", &PlayState::ratingPercent)
        .field("ratingFC", &PlayState::ratingFC)
        .method("RecalculateRating", &PlayState::RecalculateRating)
        .method("checkForAchievement",
                [](PlayState& s, Args a) -> Dynamic {
                    // checkForAchievement wants a vector of strings, so the script's array is
                    // copied into one, each element read as text.
                    std::vector<std::string> tags;
                    // With no argument the list stays empty and the check is still made.
                    if (!a.empty())
                        for (const auto& t : a[0].elements())
                            tags.push_back(t.asString());
                    auto r = s.checkForAchievement(tags);
                    // The result may be absent, so it is tested before it is read. Absence becomes
                    // null, which a script can tell from a returned value.
                    return r ? Dynamic(*r) : Dynamic();
                })
        .field("curLight", &PlayState::curLight)
        .field("curLightEvent", &PlayState::curLightEvent);
}
