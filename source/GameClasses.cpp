#include "GameClasses.h"

#include "ApplicationMain.h"
#include "Main.h"
#include "ManifestResources.h"
#include "BGSprite.h"
#include "BackgroundDancer.h"
#include "BackgroundGirls.h"
#include "Boyfriend.h"
#include "Character.h"
#include "ColorSwap.h"
#include "HealthIcon.h"
#include "Note.h"
#include "NoteSplash.h"
#include "Song.h"
#include "StageData.h"
#include "StrumNote.h"
#include "WeekData.h"
#include "WiggleEffect.h"
#include "engine/dyn/Reflect.h"

// One line per class, grouped by the screen or service they belong to.
void registerGameClasses() {
    static bool done = false;
    if (done) return;
    done = true;

    // Start-up
    talvi::registerClass<ApplicationMain>("ApplicationMain");
    talvi::registerClass<ManifestResources>("ManifestResources");
    talvi::registerClass<Main>("Main");
    talvi::registerClass<DocumentClass>("DocumentClass");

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
    talvi::registerClass<WiggleEffectTypes>("WiggleEffectType");
    talvi::registerClass<ColorSwap>("ColorSwap");
    talvi::registerClass<ColorSwapShader>("ColorSwapShader");
    talvi::registerClass<Note>("Note");
    talvi::registerClass<StrumNote>("StrumNote");
    talvi::registerClass<NoteSplash>("NoteSplash");
}
