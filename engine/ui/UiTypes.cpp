// Class paths of the widget module.
#include "engine/ui/UiTypes.h"

#include "engine/dyn/Reflect.h"
#include "engine/input/InputTypes.h"
#include "engine/sound/SoundTypes.h"
#include "engine/ui/FlxButton.h"
#include "engine/ui/FlxUI.h"
#include "engine/ui/FlxUI9SliceSprite.h"
#include "engine/ui/FlxUIButton.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUIDropDownHeader.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "engine/ui/FlxUIState.h"
#include "engine/ui/FlxUITabMenu.h"

void talvi::registerUiTypes() {
    // Later calls return at once, so several modules can ask for these types without registering
    // them twice.
    static bool done = false;
    if (done) return;
    // Set before the calls below, so that a registration which leads back here returns instead of
    // recursing without end.
    done = true;
    registerInputTypes();
    registerSoundTypes();
    // Each path is written by hand, independent of the C++ name and header folder: FlxButton goes
    // under flixel.ui, the others under flixel.addons.ui.
    registerClass<FlxUIState>("flixel.addons.ui.FlxUIState");
    registerClass<FlxUIGroup>("flixel.addons.ui.FlxUIGroup");
    registerClass<FlxUI>("flixel.addons.ui.FlxUI");
    registerClass<FlxUI9SliceSprite>("flixel.addons.ui.FlxUI9SliceSprite");
    registerClass<FlxButton>("flixel.ui.FlxButton");
    registerClass<FlxUIButton>("flixel.addons.ui.FlxUIButton");
    registerClass<FlxUICheckBox>("flixel.addons.ui.FlxUICheckBox");
    registerClass<FlxUINumericStepper>("flixel.addons.ui.FlxUINumericStepper");
    registerClass<FlxUIInputText>("flixel.addons.ui.FlxUIInputText");
    registerClass<FlxUITabMenu>("flixel.addons.ui.FlxUITabMenu");
    registerClass<FlxUIDropDownHeader>("flixel.addons.ui.FlxUIDropDownHeader");
}
