/*
 * Registers the game's classes with the reflection layer, each under the string by which it can
 * then be looked up. The first call does all the work and later calls return at once. Most classes
 * are listed here directly, while the control and options classes are added by functions of their
 * own, called in the middle and at the end. Two classes also get a short alias beside their
 * package name.
 */
#include "GameClasses.h"

#include "AchievementObject.h"
#include "Achievements.h"
#include "AchievementsMenuState.h"
#include "Alphabet.h"
#include "ApplicationMain.h"
#include "AttachedAchievement.h"
#include "AttachedSprite.h"
#include "AttachedText.h"
#include "BGSprite.h"
#include "BackgroundDancer.h"
#include "BackgroundGirls.h"
#include "Boyfriend.h"
#include "Character.h"
#include "CheckboxThingie.h"
#include "ClientPrefs.h"
#include "ColorSwap.h"
#include "Conductor.h"
#include "Controls.h"
#include "CoolUtil.h"
#include "CreditsState.h"
#include "CustomFadeTransition.h"
#include "DebugLuaText.h"
#include "DialogueBox.h"
#include "DialogueBoxTalvi.h"
#include "DialogueCharacter.h"
#include "FlashingState.h"
#include "FlxVideo.h"
#include "FreeplayState.h"
#include "GameOverSubstate.h"
#include "GameplayChangersSubstate.h"
#include "HealthIcon.h"
#include "Highscore.h"
#include "InputFormatter.h"
#include "KovarLua.h"
#include "Main.h"
#include "MainMenuState.h"
#include "ManifestResources.h"
#include "MenuCharacter.h"
#include "MenuItem.h"
#include "ModchartSprite.h"
#include "MusicBeatState.h"
#include "MusicBeatSubstate.h"
#include "Note.h"
#include "NoteSplash.h"
#include "OutdatedState.h"
#include "Paths.h"
#include "PauseSubState.h"
#include "PlayState.h"
#include "PlayerSettings.h"
#include "ResetScoreSubState.h"
#include "Song.h"
#include "StageData.h"
#include "StoryMenuState.h"
#include "StrumNote.h"
#include "TitleState.h"
#include "WeekData.h"
#include "WiggleEffect.h"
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
#include "options/OptionsClasses.h"

// One line per class, grouped by the screen or service they belong to.
void registerGameClasses() {
    // The flag lives as long as the process, so the classes cannot be registered a second time
    // through this function. It is a plain bool without a lock, so the first call must not overlap
    // a call from another thread.
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call that comes back here during registration returns
    // instead of starting the list again. Such a nested call may therefore return while later
    // classes are still missing.
    done = true;

    // Start-up
    talvi::registerClass<ApplicationMain>("ApplicationMain");
    talvi::registerClass<ManifestResources>("ManifestResources");
    talvi::registerClass<Main>("Main");
    // The list above has no header named after this class, and the same goes for
    // FlxTransitionableState, AlphaCharacter, Section, WiggleShader, WiggleEffectTypes,
    // ColorSwapShader and WeekEditorFreeplayState. They are declared through one of the other
    // includes, so removing a header that looks unused can break these lines.
    talvi::registerClass<DocumentClass>("DocumentClass");

    // Shell: song clock, screen bases, fade, paths, settings, scores, utilities, sprite-letter text
    talvi::registerClass<Conductor>("Conductor");
    // The registered name carries a package path, although the C++ class is in the global
    // namespace. Lookups go by the string, not by the C++ name.
    talvi::registerClass<FlxTransitionableState>("flixel.addons.transition.FlxTransitionableState");
    // The first argument is the extra short name, the second the name registered just above. The
    // two strings must match exactly for the alias to lead to that class.
    talvi::registerClassAlias("FlxTransitionableState", "flixel.addons.transition.FlxTransitionableState");
    talvi::registerClass<MusicBeatState>("MusicBeatState");
    talvi::registerClass<MusicBeatSubstate>("MusicBeatSubstate");
    talvi::registerClass<CustomFadeTransition>("CustomFadeTransition");
    talvi::registerClass<Paths>("Paths");
    talvi::registerClass<ClientPrefs>("ClientPrefs");
    talvi::registerClass<Highscore>("Highscore");
    talvi::registerClass<CoolUtil>("CoolUtil");
    talvi::registerClass<Alphabet>("Alphabet");
    talvi::registerClass<AlphaCharacter>("AlphaCharacter");
    talvi::registerClass<AttachedText>("AttachedText");
    talvi::registerClass<AttachedSprite>("AttachedSprite");
    talvi::registerClass<CheckboxThingie>("CheckboxThingie");

    // Input mapping: actions, bindings, player holders, key names
    registerControlsClasses();
    talvi::registerClass<PlayerSettings>("PlayerSettings");
    talvi::registerClass<InputFormatter>("InputFormatter");
    // Statics the shell relies on from later screens
    talvi::registerClass<PlayState>("PlayState");
    talvi::registerClass<GameOverSubstate>("GameOverSubstate");
    talvi::registerClass<PauseSubState>("PauseSubState");
    // This class and the next three also pass the same string to type.name in their registerType,
    // so a new name has to be changed in both places.
    talvi::registerClass<DialogueBox>("DialogueBox");
    talvi::registerClass<DialogueBoxTalvi>("DialogueBoxTalvi");
    talvi::registerClass<DialogueCharacter>("DialogueCharacter");
    talvi::registerClass<FlxVideo>("FlxVideo");
    talvi::registerClass<TitleState>("TitleState");
    // Menus: warning, notice, main menu, story statics, free play and its modifiers overlay
    talvi::registerClass<FlashingState>("FlashingState");
    talvi::registerClass<OutdatedState>("OutdatedState");
    talvi::registerClass<MainMenuState>("MainMenuState");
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
    // The editor screens are registered with the "editors." prefix even where the C++ class is
    // global, as here. A script or caller that uses the bare C++ name finds such a class only if
    // an alias is added.
    talvi::registerClass<ChartingState>("editors.ChartingState");
    // Of the editor classes only this one gets a short alias in this list, so both "ChartingState"
    // and "editors.ChartingState" name it.
    talvi::registerClassAlias("ChartingState", "editors.ChartingState");
    talvi::registerClass<CharacterEditorState>("editors.CharacterEditorState");
    talvi::registerClass<MasterEditorMenu>("editors.MasterEditorMenu");
    talvi::registerClass<DialogueEditorState>("editors.DialogueEditorState");
    talvi::registerClass<DialogueCharacterEditorState>("editors.DialogueCharacterEditorState");
    talvi::registerClass<MenuCharacterEditorState>("editors.MenuCharacterEditorState");
    talvi::registerClass<WeekEditorState>("editors.WeekEditorState");
    talvi::registerClass<WeekEditorFreeplayState>("editors.WeekEditorFreeplayState");
    // This class and the two after it really are in the C++ namespace editors, unlike the screens
    // above. The registered names look alike in both cases, so the prefix in the string does not
    // tell where the C++ class is declared.
    talvi::registerClass<editors::AttachedFlxText>("editors.AttachedFlxText");
    talvi::registerClass<editors::EditorPlayState>("editors.EditorPlayState");
    talvi::registerClass<editors::EditorLua>("editors.EditorLua");
    // Its header is in the editors folder, but the name is registered without the prefix.
    talvi::registerClass<FlxUIDropDownMenuCustom>("FlxUIDropDownMenuCustom");

    // Song, stage and character content
    talvi::registerClass<Song>("Song");
    talvi::registerClass<Section>("Section");
    talvi::registerClass<StageData>("StageData");
    talvi::registerClass<WeekData>("WeekData");
    talvi::registerClass<BGSprite>("BGSprite");
    talvi::registerClass<BackgroundDancer>("BackgroundDancer");
    talvi::registerClass<BackgroundGirls>("BackgroundGirls");
    talvi::registerClass<Character>("Character");
    talvi::registerClass<Boyfriend>("Boyfriend");
    talvi::registerClass<HealthIcon>("HealthIcon");
    talvi::registerClass<WiggleEffect>("WiggleEffect");
    talvi::registerClass<WiggleShader>("WiggleShader");
    // The registered name is singular while the C++ type is plural; a lookup has to use
    // "WiggleEffectType".
    talvi::registerClass<WiggleEffectTypes>("WiggleEffectType");
    talvi::registerClass<ColorSwap>("ColorSwap");
    talvi::registerClass<ColorSwapShader>("ColorSwapShader");
    talvi::registerClass<Note>("Note");
    talvi::registerClass<StrumNote>("StrumNote");
    talvi::registerClass<NoteSplash>("NoteSplash");

    // Script host
    talvi::registerClass<KovarLua>("KovarLua");
    talvi::registerClass<DebugLuaText>("DebugLuaText");
    talvi::registerClass<ModchartSprite>("ModchartSprite");

    // Options menus
    registerOptionsClasses();
}
