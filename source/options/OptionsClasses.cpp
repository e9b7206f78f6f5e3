/*
 * Registers the options menu classes with the reflection system, one call per class. For Option,
 * NotesSubState, OptionsState and VisualsUISubState the path given here is the same text as the
 * name set in the class's own registerType(), so renaming one means changing both places. A new
 * options class needs its own call here.
 */
#include "options/OptionsClasses.h"

#include "engine/dyn/Reflect.h"
#include "options/BaseOptionsMenu.h"
#include "options/ControlsSubState.h"
#include "options/GameplaySettingsSubState.h"
#include "options/GraphicsSettingsSubState.h"
#include "options/NoteOffsetState.h"
#include "options/NotesSubState.h"
#include "options/OptionsState.h"
#include "options/VisualsUISubState.h"
#include "shell/Option.h"

void registerOptionsClasses() {
    using namespace options;
    talvi::registerClass<Option>("options.Option");
    talvi::registerClass<BaseOptionsMenu>("options.BaseOptionsMenu");
    talvi::registerClass<VisualsUISubState>("options.VisualsUISubState");
    talvi::registerClass<GraphicsSettingsSubState>("options.GraphicsSettingsSubState");
    talvi::registerClass<GameplaySettingsSubState>("options.GameplaySettingsSubState");
    talvi::registerClass<OptionsState>("options.OptionsState");
    talvi::registerClass<NotesSubState>("options.NotesSubState");
    talvi::registerClass<ControlsSubState>("options.ControlsSubState");
    talvi::registerClass<NoteOffsetState>("options.NoteOffsetState");
}
