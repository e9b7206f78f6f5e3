/*
 * Computes note timing, note placement, accuracy labels and score text from the arguments alone,
 * with no state kept between calls. An accuracy fraction goes through ratingLabel to a name, and
 * scoreText joins that name with the counts and the fcLabel text into one line.
 */
#include "play/PlayRules.h"

#include "shell/Highscore.h"

#include "engine/dyn/HostRules.h"

namespace playrules {

double spawnWindow(double speed) {
    return speed < 1 ? 1500 / speed : 1500;
}

// A note already past its time gives a negative difference and still passes.
bool spawns(double strumTime, double songPosition, double speed) {
    return strumTime - songPosition < spawnWindow(speed);
}

// At speed 1, a note 1000 ms early has d = -450, so it sits 450 px below the receptor, or above it
// with downScroll.
double noteY(double strumY, double songPosition, double strumTime, double speed, bool downScroll) {
    double d = 0.45 * (songPosition - strumTime) * speed;
    return downScroll ? strumY + d : strumY - d;
}

double downScrollSustainShift(double speed, double beatLength, double bpm, bool isTail, bool pixelStage) {
    double y = 0;
    if (isTail) {
        y += 10.5 * (beatLength / 400) * 1.5 * speed + 46 * (speed - 1);
        y -= 46 * (1 - beatLength / 600) * speed;
        y += pixelStage ? 8 : -19;
    }
    // At speed 1 both speed terms vanish, so a piece that is not a tail gets exactly 56.
    y += 112.0 / 2 - 60.5 * (speed - 1);
    y += 27.5 * (bpm / 100 - 1) * (speed - 1);
    return y;
}

double judgementWeight(const std::string& judgement) {
    if (judgement == "sick") return 1;
    if (judgement == "good") return 0.75;
    if (judgement == "bad") return 0.5;
    return 0;
}

std::string ratingLabel(double percent, const std::vector<std::pair<std::string, double>>& rows) {
    if (rows.empty()) return "?";
    if (percent >= 1) return rows.back().first;
    // The last row's bound is never compared. With bounds 0.2 and 0.4, a percent of exactly 0.2
    // takes the second row.
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        if (percent < rows[i].second) return rows[i].first;
    return rows.back().first;
}

// With no hits and no misses the label stays empty.
std::string fcLabel(int sicks, int goods, int bads, int shits, int misses) {
    std::string fc;
    if (sicks > 0) fc = "SFC";
    if (goods > 0) fc = "GFC";
    if (bads > 0 || shits > 0) fc = "FC";
    if (misses > 0 && misses < 10)
        fc = "SDCB";
    else if (misses >= 10)
        fc = "Clear";
    return fc;
}

std::string clockText(int seconds) {
    if (seconds < 0) seconds = 0;
    const int rest = seconds % 60;
    return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

// ratingName and ratingFC must not refer to out, which is emptied before they are read.
void scoreText(std::string& out, int score, int misses, const std::string& ratingName, double ratingPercent,
               const std::string& ratingFC) {
    // Appended piece by piece into the caller's buffer: a text redone on every hit reuses its room.
    out.clear();
    out += "Score: ";
    out += talvi::intToString(score);
    out += " | Misses: ";
    out += talvi::intToString(misses);
    out += " | Rating: ";
    out += ratingName;
    if (ratingName == "?") return;
    out += " (";
    out += talvi::formatG15(Highscore::floorDecimal(ratingPercent * 100, 2));
    out += "%) - ";
    out += ratingFC;
}

std::string scoreText(int score, int misses, const std::string& ratingName, double ratingPercent,
                      const std::string& ratingFC) {
    std::string text;
    scoreText(text, score, misses, ratingName, ratingPercent, ratingFC);
    return text;
}

} // namespace playrules
