/*
 * Ties the game's classes to the strings they are looked up by at run time. ApplicationMain::main
 * calls the single function here before it creates the application, so the names exist before the
 * first state is built. Most classes get a line of their own, while the control and option classes
 * are handed to two helper functions. The string, not the C++ name or namespace, is what a lookup
 * by name has to match, so changing one breaks callers that use the old text.
 */
#include "app/GameClasses.h"

#include "app/ApplicationMain.h"
#include "app/Main.h"
#include "app/ManifestResources.h"
#include "content/BGSprite.h"
#include "content/BackgroundDancer.h"
#include "content/BackgroundGirls.h"
#include "content/Boyfriend.h"
#include "content/Character.h"
#include "content/ColorSwap.h"
#include "content/HealthIcon.h"
#include "content/Note.h"
#include "content/NoteSplash.h"
#include "content/Song.h"
#include "content/StageData.h"
#include "content/StrumNote.h"
#include "content/WeekData.h"
#include "content/WiggleEffect.h"
#include "controls/Controls.h"
#include "controls/InputFormatter.h"
#include "controls/PlayerSettings.h"
#include "cutscenes/DialogueBox.h"
#include "cutscenes/DialogueBoxTalvi.h"
#include "cutscenes/DialogueCharacter.h"
#include "cutscenes/FlxVideo.h"
#include "editors/AttachedFlxText.h"
#include "editors/CharacterEditorState.h"
#include "editors/ChartingState.h"
#include "editors/DialogueCharacterEditorState.h"
#include "editors/DialogueEditorState.h"
#include "editors/EditorLua.h"
#include "editors/EditorPlayState.h"
#include "editors/FlxUIDropDownMenuCustom.h"
#include "editors/MasterEditorMenu.h"
#include "editors/MenuCharacterEditorState.h"
#include "editors/WeekEditorState.h"
#include "engine/dyn/Reflect.h"
#include "menus/AchievementObject.h"
#include "menus/Achievements.h"
#include "menus/AchievementsMenuState.h"
#include "menus/AttachedAchievement.h"
#include "menus/CreditsState.h"
#include "menus/FlashingState.h"
#include "menus/FreeplayState.h"
#include "menus/GameplayChangersSubstate.h"
#include "menus/MainMenuState.h"
#include "menus/MenuCharacter.h"
#include "menus/MenuItem.h"
#include "menus/OutdatedState.h"
#include "menus/ResetScoreSubState.h"
#include "menus/StoryMenuState.h"
#include "menus/TitleState.h"
#include "options/OptionsClasses.h"
#include "play/GameOverSubstate.h"
#include "play/PauseSubState.h"
#include "play/PlayState.h"
#include "script/DebugLuaText.h"
#include "script/KovarLua.h"
#include "script/ModchartSprite.h"
#include "shell/Alphabet.h"
#include "shell/AttachedSprite.h"
#include "shell/AttachedText.h"
#include "shell/CheckboxThingie.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/CoolUtil.h"
#include "shell/CustomFadeTransition.h"
#include "shell/Highscore.h"
#include "shell/MusicBeatState.h"
#include "shell/MusicBeatSubstate.h"
#include "shell/Paths.h"

// One line per class, under the source folder that holds it.
void registerGameClasses() {
    // Shared by all calls in the process, so a second call, for example from a test that starts
    // the game again, registers nothing twice.
    static bool done = false;
    if (done) return;
    // Set before the first registration, so a call made from within one of them would return at
    // once.
    done = true;

    // app/
    talvi::registerClass<ApplicationMain>("ApplicationMain");
    talvi::registerClass<ManifestResources>("ManifestResources");
    talvi::registerClass<Main>("Main");
    // Derives from Main and is declared in its header. It follows Main here, so the base is
    // registered first.
    talvi::registerClass<DocumentClass>("DocumentClass");

    // shell/
    talvi::registerClass<Conductor>("Conductor");
    // Published under its full package path, unlike the shell classes around it, which use the
    // bare class name.
    talvi::registerClass<FlxTransitionableState>("flixel.addons.transition.FlxTransitionableState");
    // Lets the short name lead to the same class. The target text has to equal the path registered
    // one line above, letter for letter.
    talvi::registerClassAlias("FlxTransitionableState", "flixel.addons.transition.FlxTransitionableState");
    // TitleState and StoryMenuState derive from this class, and it is registered ahead of both.
    talvi::registerClass<MusicBeatState>("MusicBeatState");
    talvi::registerClass<MusicBeatSubstate>("MusicBeatSubstate");
    talvi::registerClass<CustomFadeTransition>("CustomFadeTransition");
    talvi::registerClass<Paths>("Paths");
    talvi::registerClass<ClientPrefs>("ClientPrefs");
    talvi::registerClass<Highscore>("Highscore");
    talvi::registerClass<CoolUtil>("CoolUtil");
    talvi::registerClass<Alphabet>("Alphabet");
    // There is no include named after this class; it comes in through one of the headers above.
    // Removing an include that seems unused can therefore break a line like this one.
    talvi::registerClass<AlphaCharacter>("AlphaCharacter");
    talvi::registerClass<AttachedText>("AttachedText");
    talvi::registerClass<AttachedSprite>("AttachedSprite");
    talvi::registerClass<CheckboxThingie>("CheckboxThingie");

    // controls/
    registerControlsClasses();
    // The folder's remaining classes are covered by the helper call above; this class and the next
    // are registered here directly.
    talvi::registerClass<PlayerSettings>("PlayerSettings");
    talvi::registerClass<InputFormatter>("InputFormatter");
    // play/ (registered early: the shell relies on its statics)
    talvi::registerClass<PlayState>("PlayState");
    talvi::registerClass<GameOverSubstate>("GameOverSubstate");
    talvi::registerClass<PauseSubState>("PauseSubState");
    // cutscenes/
    talvi::registerClass<DialogueBox>("DialogueBox");
    talvi::registerClass<DialogueBoxTalvi>("DialogueBoxTalvi");
    talvi::registerClass<DialogueCharacter>("DialogueCharacter");
    talvi::registerClass<FlxVideo>("FlxVideo");
    // menus/
    talvi::registerClass<TitleState>("TitleState");
    talvi::registerClass<FlashingState>("FlashingState");
    talvi::registerClass<OutdatedState>("OutdatedState");
    talvi::registerClass<MainMenuState>("MainMenuState");
    // Makes the static weekCompleted reachable by name, through the getter and setter that the
    // class sets up in its registerType.
    talvi::registerClass<StoryMenuState>("StoryMenuState");
    talvi::registerClass<FreeplayState>("FreeplayState");
    talvi::registerClass<GameplayChangersSubstate>("GameplayChangersSubstate");
    talvi::registerClass<Achievements>("Achievements");
    talvi::registerClass<AchievementObject>("AchievementObject");
    talvi::registerClass<AchievementsMenuState>("AchievementsMenuState");
    talvi::registerClass<AttachedAchievement>("AttachedAchievement");
    talvi::registerClass<MenuCharacter>("MenuCharacter");
    talvi::registerClass<MenuItem>("MenuItem");
    talvi::registerClass<CreditsState>("CreditsState");
    talvi::registerClass<ResetScoreSubState>("ResetScoreSubState");
    // editors/
    talvi::registerClass<ChartingState>("editors.ChartingState");
    // The chart editor answers to two names, "ChartingState" and "editors.ChartingState". The
    // other editor states below have just the prefixed one.
    talvi::registerClassAlias("ChartingState", "editors.ChartingState");
    // The prefix belongs to the published path alone: this class lives in the global C++
    // namespace, yet it is looked up as "editors.CharacterEditorState".
    talvi::registerClass<CharacterEditorState>("editors.CharacterEditorState");
    talvi::registerClass<MasterEditorMenu>("editors.MasterEditorMenu");
    talvi::registerClass<DialogueEditorState>("editors.DialogueEditorState");
    talvi::registerClass<DialogueCharacterEditorState>("editors.DialogueCharacterEditorState");
    talvi::registerClass<MenuCharacterEditorState>("editors.MenuCharacterEditorState");
    talvi::registerClass<WeekEditorState>("editors.WeekEditorState");
    talvi::registerClass<WeekEditorFreeplayState>("editors.WeekEditorFreeplayState");
    // For this class and the next two, the C++ namespace and the published prefix agree.
    talvi::registerClass<editors::AttachedFlxText>("editors.AttachedFlxText");
    talvi::registerClass<editors::EditorPlayState>("editors.EditorPlayState");
    talvi::registerClass<editors::EditorLua>("editors.EditorLua");
    // Included from the editors folder but published without the prefix, so a lookup with
    // "editors." in front does not match this entry.
    talvi::registerClass<FlxUIDropDownMenuCustom>("FlxUIDropDownMenuCustom");

    // content/
    talvi::registerClass<Song>("Song");
    talvi::registerClass<Section>("Section");
    talvi::registerClass<StageData>("StageData");
    talvi::registerClass<WeekData>("WeekData");
    // The same text is given to type.name in BGSprite::registerType, so a rename has to touch both
    // places.
    talvi::registerClass<BGSprite>("BGSprite");
    talvi::registerClass<BackgroundDancer>("BackgroundDancer");
    talvi::registerClass<BackgroundGirls>("BackgroundGirls");
    talvi::registerClass<Character>("Character");
    talvi::registerClass<Boyfriend>("Boyfriend");
    talvi::registerClass<HealthIcon>("HealthIcon");
    talvi::registerClass<WiggleEffect>("WiggleEffect");
    // The shader has an entry of its own beside the effect, so each can be found by name
    // separately; ColorSwap and ColorSwapShader below are handled the same way.
    talvi::registerClass<WiggleShader>("WiggleShader");
    // The published name has no final "s", unlike the C++ type. Lookups must use
    // "WiggleEffectType".
    talvi::registerClass<WiggleEffectTypes>("WiggleEffectType");
    talvi::registerClass<ColorSwap>("ColorSwap");
    talvi::registerClass<ColorSwapShader>("ColorSwapShader");
    talvi::registerClass<Note>("Note");
    talvi::registerClass<StrumNote>("StrumNote");
    talvi::registerClass<NoteSplash>("NoteSplash");

    // script/
    talvi::registerClass<KovarLua>("KovarLua");
    talvi::registerClass<DebugLuaText>("DebugLuaText");
    talvi::registerClass<ModchartSprite>("ModchartSprite");

    // options/
    registerOptionsClasses();
}
