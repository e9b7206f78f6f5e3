/*
 * Keeps the best score and rating per song and the best score per week in three maps, and copies a
 * map to the save each time it changes. The save functions keep only improvements, the set
 * functions write unconditionally, and the getters add a 0 for an unknown key. Each write replaces
 * the stored map with the one in memory, so load has to come first: before it, even a getter can
 * overwrite the saved entries.
 */
#include "shell/Highscore.h"

#include "engine/core/FlxG.h"
#include "engine/dyn/HostRules.h"
#include "engine/save/FlxSave.h"
#include "engine/sys/Trace.h"
#include "shell/CoolUtil.h"
#include "shell/Paths.h"

#include <cmath>

using talvi::Dynamic;

// The keys are those formatSong makes, so each difficulty has its own entry.
std::map<std::string, int> Highscore::weekScores;
std::map<std::string, int> Highscore::songScores;
std::map<std::string, double> Highscore::songRating;

void Highscore::resetToDefaults() {
    weekScores.clear();
    songScores.clear();
    songRating.clear();
}

namespace {
// Builds a new object each time, so a script that changes the one it gets does not change the
// scores.
template <class V> Dynamic mapValue(const std::map<std::string, V>& m) {
    auto out = Dynamic::object();
    for (const auto& [k, v] : m)
        out.set(k, v);
    return out;
}

template <class V> void store(const char* field, const std::map<std::string, V>& m) {
    // The whole map is written and flushed on each change. If the flush fails, the new value stays
    // in memory and the failure is only traced.
    FlxG::save.data.set(field, mapValue(m));
    if (!FlxG::save.flush()) talvi::trace(std::string("could not write the scores (") + field + ")");
}

// A stored map of the wrong kind keeps the current one; entries of the wrong kind are skipped.
template <class V> void loadMap(const char* field, std::map<std::string, V>& into) {
    const auto& v = FlxG::save.data.get(field);
    // Nothing saved yet: the current map stays as it is.
    if (v.isNull()) return;
    if (!v.isObject()) {
        talvi::trace(std::string("ignored the stored ") + field + ": not a map");
        return;
    }
    // Filled aside and swapped in whole, so entries that are only in memory do not survive a load.
    std::map<std::string, V> next;
    for (const auto& [k, x] : v.members()) {
        if (!x.isNumber()) continue;
        if constexpr (std::is_same_v<V, int>)
            next[k] = x.asInt();
        else
            next[k] = x.asFloat();
    }
    into = std::move(next);
}
} // namespace

// The default difficulty adds no suffix, and neither does an index outside the list, so both lead
// to the same key.
std::string Highscore::formatSong(const std::string& song, int diff) {
    return Paths::formatToSongPath(song) + CoolUtil::getDifficultyFilePath(diff);
}

// Resetting stores zeros instead of removing the entries, and flushes the save twice, once per
// map.
void Highscore::resetSong(const std::string& song, int diff) {
    auto key = formatSong(song, diff);
    setScore(key, 0);
    setRating(key, 0);
}

void Highscore::resetWeek(const std::string& week, int diff) {
    setWeekScore(formatSong(week, diff), 0);
}

double Highscore::floorDecimal(double value, int decimals) {
    // The 32-bit conversion wraps and reads NaN as 0 (a rating of no hits), never undefined.
    if (decimals < 1) return double(talvi::toInt32(std::floor(value)));
    double m = 1;
    for (int i = 0; i < decimals; ++i)
        m *= 10;
    // Scales up, rounds down and scales back: 97.456 with 2 decimals becomes 9745.6, then 9745,
    // then 97.45. Negative values also go down: -1.25 with 1 decimal gives -1.3.
    return talvi::toInt32(std::floor(value * m)) / m;
}

void Highscore::saveScore(const std::string& song, int score, int diff, double rating) {
    auto key = formatSong(song, diff);
    // Only a strictly higher score passes, and the rating goes with it: repeating a stored 5000
    // with a better rating changes neither. A song with no entry takes any score, even a negative
    // one.
    if (auto it = songScores.find(key); it != songScores.end() && !(score > it->second)) return;
    setScore(key, score);
    // A negative rating, the script default of -1 among them, means none was given; the old rating
    // then stays. NaN fails this test too.
    if (rating >= 0) setRating(key, rating);
}

void Highscore::saveWeekScore(const std::string& week, int score, int diff) {
    auto key = formatSong(week, diff);
    // The same rule as for songs: an equal or lower week score is dropped.
    if (auto it = weekScores.find(key); it != weekScores.end() && !(it->second < score)) return;
    setWeekScore(key, score);
}

// The key is used as it stands, with no formatting and no comparison with the old score.
void Highscore::setScore(const std::string& key, int score) {
    songScores[key] = score;
    store("songScores", songScores);
}

void Highscore::setWeekScore(const std::string& key, int score) {
    weekScores[key] = score;
    store("weekScores", weekScores);
}

void Highscore::setRating(const std::string& key, double rating) {
    songRating[key] = rating;
    store("songRating", songRating);
}

int Highscore::getScore(const std::string& song, int diff) {
    auto key = formatSong(song, diff);
    // Asking for an unknown song stores a 0 and writes the save, so a first read is not free of
    // disk work. The two getters below do the same with their own maps.
    if (!songScores.contains(key)) setScore(key, 0);
    return songScores[key];
}

double Highscore::getRating(const std::string& song, int diff) {
    auto key = formatSong(song, diff);
    if (!songRating.contains(key)) setRating(key, 0);
    return songRating[key];
}

int Highscore::getWeekScore(const std::string& week, int diff) {
    auto key = formatSong(week, diff);
    if (!weekScores.contains(key)) setWeekScore(key, 0);
    return weekScores[key];
}

// Each map is loaded on its own, so one with a wrong kind of value does not stop the others.
void Highscore::load() {
    loadMap("weekScores", weekScores);
    loadMap("songScores", songScores);
    loadMap("songRating", songRating);
}

void Highscore::registerType(talvi::TypeBuilder<Highscore>& type) {
    // Scripts see the maps as read-only copies and change them through the methods. The three set
    // methods expect a finished key, such as formatSong returns, while the save, get and reset
    // methods build it from name and difficulty.
    type.name("Highscore")
        .staticProperty("weekScores", [] { return mapValue(weekScores); })
        .staticProperty("songScores", [] { return mapValue(songScores); })
        .staticProperty("songRating", [] { return mapValue(songRating); })
        .staticMethod("resetSong", &resetSong, talvi::args("song", "diff"), talvi::defaults(0))
        .staticMethod("resetWeek", &resetWeek, talvi::args("week", "diff"), talvi::defaults(0))
        .staticMethod("floorDecimal", &floorDecimal, talvi::args("value", "decimals"))
        .staticMethod("saveScore", &saveScore, talvi::args("song", "score", "diff", "rating"),
                      talvi::defaults(0, 0, -1.0))
        .staticMethod("saveWeekScore", &saveWeekScore, talvi::args("week", "score", "diff"),
                      talvi::defaults(0, 0))
        .staticMethod("setScore", &setScore, talvi::args("song", "score"))
        .staticMethod("setWeekScore", &setWeekScore, talvi::args("week", "score"))
        .staticMethod("setRating", &setRating, talvi::args("song", "rating"))
        .staticMethod("formatSong", &formatSong, talvi::args("song", "diff"))
        .staticMethod("getScore", &getScore, talvi::args("song", "diff"))
        .staticMethod("getRating", &getRating, talvi::args("song", "diff"))
        .staticMethod("getWeekScore", &getWeekScore, talvi::args("week", "diff"))
        .staticMethod("load", &load);
}
