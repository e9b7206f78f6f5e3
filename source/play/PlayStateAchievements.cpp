// The achievements the gameplay screen can award, and the pop-up the song's end waits for.
#include "play/PlayState.h"

#include "content/WeekData.h"
#include "menus/AchievementObject.h"
#include "menus/Achievements.h"
#include "shell/ClientPrefs.h"
#include "shell/CoolUtil.h"
#include "shell/Paths.h"

#include "engine/sys/Trace.h"

namespace {
// A tag's rule: a song played without a miss, or a whole story week without one.
struct Rule {
    const char* song = nullptr;
    const char* week = nullptr;
};

const std::map<std::string, Rule>& rules() {
    static const std::map<std::string, Rule> table = {
        {"cruzes", {.song = "earthquake"}},        {"debugger", {.song = "-debug"}},
        {"tutorial_nomiss", {.week = "tutorial"}}, {"week1_nomiss", {.week = "week1"}},
        {"week2_nomiss", {.week = "week2"}},       {"week3_nomiss", {.week = "week3"}},
    };
    return table;
}
} // namespace

std::optional<std::string> PlayState::checkForAchievement(const std::vector<std::string>& achievesToCheck) {
    const bool modifier = ClientPrefs::getGameplaySetting("practice", false).asBool() ||
                          ClientPrefs::getGameplaySetting("botplay", false).asBool();
    for (const auto& tag : achievesToCheck) {
        if (Achievements::isAchievementUnlocked(tag) || cpuControlled) continue;
        auto rule = rules().find(tag);
        if (rule == rules().end()) continue;
        const bool clean = CoolUtil::difficultyString() == "HARD" && !changedDifficulty && !modifier;
        bool holds;
        if (rule->second.song)
            holds = clean && songMisses < 1 &&
                    Paths::formatToSongPath(SONG.get("song").asString()) == rule->second.song;
        else
            holds = clean && isStoryMode && campaignMisses + songMisses < 1 && storyPlaylist.size() <= 1 &&
                    WeekData::getWeekFileName() == rule->second.week;
        if (holds) {
            Achievements::unlockAchievement(tag);
            return tag;
        }
    }
    return std::nullopt;
}

void PlayState::startAchievement(const std::string& achieve) {
    auto popUp = std::make_shared<AchievementObject>(achieve, camOther);
    achievementObj = popUp;
    std::weak_ptr<PlayState> weak = self<PlayState>();
    std::weak_ptr<AchievementObject> mine = popUp;
    // Only the pop-up on show ends the wait: one replaced by a later one finishes quietly.
    popUp->onFinish = [weak, mine] {
        auto p = weak.lock();
        if (p && p->achievementObj && p->achievementObj == mine.lock()) p->achievementEnd();
    };
    add(popUp);
    talvi::trace("Giving achievement " + achieve);
}

void PlayState::achievementEnd() {
    achievementObj.reset();
    if (endingSong && !inCutscene) endSong();
}
