#pragma once
// The play rules as pure functions, so they can be checked by table without a screen.
#include <string>
#include <utility>
#include <vector>

namespace playrules {

// How far ahead of the song position (ms) a note enters play: slow scrolls need more lead.
double spawnWindow(double speed);
bool spawns(double strumTime, double songPosition, double speed);

// A note's y from its receptor's y: 0.45 px per ms at speed 1, toward the receptor in either direction.
double noteY(double strumY, double songPosition, double strumTime, double speed, bool downScroll);
// The extra offset a down-scroll sustain piece takes so its tail meets the receptor.
double downScrollSustainShift(double speed, double beatLength, double bpm, bool isTail, bool pixelStage);

// What a judgement adds to the accuracy numerator.
double judgementWeight(const std::string& judgement);
// The label for an accuracy fraction; bounds are exclusive and the last row is reached only at 1.
std::string ratingLabel(double percent, const std::vector<std::pair<std::string, double>>& rows);
// The full-combo label; each later rule overrides the earlier.
std::string fcLabel(int sicks, int goods, int bads, int shits, int misses);
// Whole seconds as m:ss (1:05, 0:00, 12:30); negative counts as 0.
std::string clockText(int seconds);
// The score line under the health bar; the first form writes it into `out`.
void scoreText(std::string& out, int score, int misses, const std::string& ratingName, double ratingPercent,
               const std::string& ratingFC);
std::string scoreText(int score, int misses, const std::string& ratingName, double ratingPercent,
                      const std::string& ratingFC);

} // namespace playrules
