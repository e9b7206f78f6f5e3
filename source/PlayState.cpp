/*
 * Gives the gameplay statics their storage and starting values and publishes them by name through
 * reflection. Being static, they outlive any one screen and carry over from song to song until
 * something assigns them.
 */
#include "PlayState.h"

talvi::Dynamic PlayState::SONG;
bool PlayState::isStoryMode = false;
std::vector<std::string> PlayState::storyPlaylist;
int PlayState::storyWeek = 0;
int PlayState::storyDifficulty = 1;
int PlayState::campaignScore = 0;
int PlayState::campaignMisses = 0;
bool PlayState::isPixelStage = false;
std::weak_ptr<PlayState> PlayState::instance;

void PlayState::registerType(talvi::TypeBuilder<PlayState>& type) {
    // The layout constants and instance have a getter only, so they cannot be assigned by name.
    // instance is locked at each read and gives a null pointer once the screen is gone.
    type.name("PlayState")
        .staticProperty(
            "SONG", [] { return SONG; }, [](const talvi::Dynamic& v) { SONG = v; })
        .staticField("isStoryMode", &isStoryMode)
        .staticField("storyPlaylist", &storyPlaylist)
        .staticField("storyWeek", &storyWeek)
        .staticField("storyDifficulty", &storyDifficulty)
        .staticField("campaignScore", &campaignScore)
        .staticField("campaignMisses", &campaignMisses)
        .staticField("isPixelStage", &isPixelStage)
        .staticProperty("daPixelZoom", [] { return daPixelZoom; })
        .staticProperty("STRUM_X", [] { return STRUM_X; })
        .staticProperty("STRUM_X_MIDDLESCROLL", [] { return STRUM_X_MIDDLESCROLL; })
        .staticProperty("instance", [] { return talvi::Dynamic(instance.lock()); })
        .field("songSpeed", &PlayState::songSpeed);
}
