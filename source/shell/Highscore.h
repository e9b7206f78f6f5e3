#pragma once
#include "engine/dyn/Dynamic.h"
#include "engine/dyn/TypeInfo.h"

#include <map>
#include <string>

// Best scores and ratings per song and difficulty, and per week, kept in the main save slot.
class Highscore {
  public:
    static std::map<std::string, int> weekScores;
    static std::map<std::string, int> songScores;
    static std::map<std::string, double> songRating;
    // The statics as at process start (tests start from here).
    static void resetToDefaults();

    static void resetSong(const std::string& song, int diff = 0);
    static void resetWeek(const std::string& week, int diff = 0);
    static double floorDecimal(double value, int decimals);
    static void saveScore(const std::string& song, int score = 0, int diff = 0, double rating = -1);
    static void saveWeekScore(const std::string& week, int score = 0, int diff = 0);
    static void setScore(const std::string& key, int score);
    static void setWeekScore(const std::string& key, int score);
    static void setRating(const std::string& key, double rating);
    static std::string formatSong(const std::string& song, int diff);
    static int getScore(const std::string& song, int diff);
    static double getRating(const std::string& song, int diff);
    static int getWeekScore(const std::string& week, int diff);
    static void load();

    static void registerType(talvi::TypeBuilder<Highscore>& type);
};
