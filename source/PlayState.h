#pragma once
#include "MusicBeatState.h"
#include "engine/dyn/Dynamic.h"

#include <memory>
#include <string>
#include <vector>

class KovarLua;
class DebugLuaText;
template <class T> class FlxTypedGroup;

// The gameplay screen. Only its statics live here so far; the screen itself is built on top.
class PlayState : public MusicBeatState {
    TALVI_REFLECT(PlayState, MusicBeatState)
  public:
    static constexpr int STRUM_X = 42;
    static constexpr int STRUM_X_MIDDLESCROLL = -278;
    static constexpr double daPixelZoom = 6;

    static talvi::Dynamic SONG; // the current chart record
    static bool isStoryMode;
    static std::vector<std::string> storyPlaylist;
    static int storyWeek;
    static int storyDifficulty;
    static int campaignScore;
    static int campaignMisses;
    static bool isPixelStage;
    // The gameplay screen most recently started; weak so a closed screen is never reached through it.
    static std::weak_ptr<PlayState> instance;

    double songSpeed = 1;

    // Scripts
    std::vector<std::shared_ptr<KovarLua>> luaArray; // in load order
    bool preventLuaRemove = false;
    std::shared_ptr<FlxTypedGroup<DebugLuaText>> luaDebugGroup;
    talvi::Dynamic callOnLuas(const std::string& event, const std::vector<talvi::Dynamic>& args = {});
    void setOnLuas(const std::string& variable, const talvi::Dynamic& value);
    void removeLua(KovarLua* lua);
    void addTextToDebug(const std::string& text);
    void startCharacterLua(const std::string& name);
};
