#include "GameClasses.h"

#include "ApplicationMain.h"
#include "Main.h"
#include "ManifestResources.h"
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
}
