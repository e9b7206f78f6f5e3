/*
 * Keeps a fixed table of achievements and, apart from it, a map of the unlocked tags; both are
 * static and shared by the whole program. The table gives a tag its position, texts and hidden
 * flag, while the map alone decides whether the tag counts as unlocked, so the map may hold tags
 * that have no row. loadAchievements fills the map and the counter from the bound save, and
 * unlockAchievement changes them in memory only.
 */
#include "menus/Achievements.h"

#include "engine/core/FlxG.h"
#include "engine/dyn/ArgKinds.h"
#include "engine/save/FlxSave.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Trace.h"
#include "shell/Paths.h"

const std::vector<AchievementEntry> Achievements::achievementsStuff{
    {"Freaky on a Velmoor Night", "Play on a Velmoor... Night.", "velmoor_night_play", true},
    {"First Steps", "Beat Tutorial on Hard with no Misses.", "tutorial_nomiss", false},
    {"you are the RAP KING", "Beat Week 1 on Hard with no Misses.", "week1_nomiss", false},
    {"Acid Lemonade", "Beat Week 2 on Hard with no Misses.", "week2_nomiss", false},
    {"UNTOUCHABLE", "Beat Week 3 on Hard with no Misses.", "week3_nomiss", false},
    {"Wolves", "Beat -debug on Hard with no Misses.", "debugger", false},
    {"CRUZES!", "Beat Earthquake on Hard with no Misses.", "cruzes", false},
};
std::map<std::string, bool> Achievements::achievementsMap;
int Achievements::henchmenDeath = 0;

void Achievements::resetToDefaults() {
    achievementsMap.clear();
    henchmenDeath = 0;
}

// The index is also the frame number that AttachedAchievement cuts from the icon grid, so
// reordering the rows changes which picture a tag gets. "week1_nomiss", the third row, gives 2.
int Achievements::getAchievementIndex(const std::string& tag) {
    for (size_t i = 0; i < achievementsStuff.size(); ++i)
        if (achievementsStuff[i].tag == tag) return int(i);
    return -1;
}

// The pointer leads into the constant table, so it stays good for the life of the program and must
// not be freed.
const AchievementEntry* Achievements::row(const std::string& tag) {
    int i = getAchievementIndex(tag);
    return i < 0 ? nullptr : &achievementsStuff[size_t(i)];
}

// Looks up with find because operator[] would insert the tag as false, and the achievements menu
// lists a hidden row as soon as its tag is a key in the map.
bool Achievements::isAchievementUnlocked(const std::string& tag) {
    auto it = achievementsMap.find(tag);
    return it != achievementsMap.end() && it->second;
}

void Achievements::unlockAchievement(const std::string& tag) {
    achievementsMap[tag] = true;
    FlxG::sound.play(Paths::sound("achievement"), 0.7);
}

// Reads the stored map first and the list of tags second, so a tag in the list ends up unlocked
// even where the map says false. Without a bound save nothing changes.
void Achievements::loadAchievements() {
    if (!FlxG::save.isBound()) return;
    const auto& data = FlxG::save.data;
    const auto& stored = data.get("achievementsMap");
    if (stored.isObject()) {
        // Cleared only once the save is known to hold an object; otherwise the unlocks already in
        // memory stay.
        achievementsMap.clear();
        for (const auto& [tag, value] : stored.members()) {
            if (value.isBool())
                achievementsMap[tag] = value.asBool();
            else
                talvi::trace("achievementsMap in the save: " + tag + " is not a Bool; skipped");
        }
    } else if (!stored.isNull()) {
        talvi::trace("achievementsMap in the save is not a map; ignored");
    }
    const auto& older = data.get("achievementsUnlocked");
    if (older.isArray()) {
        for (const auto& tag : older.elements()) {
            if (tag.isString())
                achievementsMap[tag.asString()] = true;
            else
                talvi::trace("achievementsUnlocked in the save holds a value that is no tag; skipped");
        }
    } else if (!older.isNull()) {
        talvi::trace("achievementsUnlocked in the save is not a list; ignored");
    }
    const auto& count = data.get("henchmenDeath");
    // The saved count is taken only while the one in memory is 0, so loading again does not
    // overwrite deaths counted since.
    if (henchmenDeath == 0 && !count.isNull()) {
        if (count.isNumber())
            henchmenDeath = count.asInt();
        else
            talvi::trace("henchmenDeath in the save is not a number; ignored");
    }
}

void Achievements::registerType(talvi::TypeBuilder<Achievements>& type) {
    using talvi::Dynamic;
    type.name("Achievements")
        .staticProperty("achievementsStuff",
                        [] {
                            // Built anew on each read as name, description, tag, hidden per row;
                            // the property has no setter.
                            Dynamic out = Dynamic::array();
                            for (const auto& r : achievementsStuff)
                                out.push(Dynamic::array({r.name, r.description, r.tag, r.hidden}));
                            return out;
                        })
        .staticProperty(
            "achievementsMap",
            [] {
                auto out = talvi::Dynamic::object();
                for (const auto& [k, v] : achievementsMap)
                    out.set(k, v);
                return out;
            },
            [](const talvi::Dynamic& v) {
                // An object replaces the whole map instead of being merged into it; any other
                // value leaves the map as it was.
                if (!v.isObject()) return;
                achievementsMap.clear();
                for (const auto& [k, x] : v.members())
                    achievementsMap[k] = x.asBool();
            })
        .staticField("henchmenDeath", &henchmenDeath)
        .staticMethod("getAchievementIndex", talvi::kinds<talvi::argkind::Text>(&getAchievementIndex))
        .staticMethod("isAchievementUnlocked", talvi::kinds<talvi::argkind::Text>(&isAchievementUnlocked))
        .staticMethod("unlockAchievement", talvi::kinds<talvi::argkind::Text>(&unlockAchievement))
        .staticMethod("loadAchievements", &loadAchievements);
}
