#pragma once
#include "content/SongMetadata.h"
#include "shell/MusicBeatState.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Alphabet;
class ColorTween;
class FlxBackdrop;
class FlxSound;
class FlxSprite;
class FlxText;
class HealthIcon;

// Any song of any week not hidden from free play: pick it and its difficulty, see the best score,
// preview it, change the gameplay modifiers, start it.
class FreeplayState : public MusicBeatState {
    TALVI_REFLECT(FreeplayState, MusicBeatState)
  public:
    static int curSelected;
    static int curDifficulty;
    static std::shared_ptr<FlxSound> vocals; // the preview's voices; outlives the screen
    static void resetToDefaults();

    std::vector<SongMetadata> songs;
    std::shared_ptr<FlxBackdrop> chess;
    std::shared_ptr<FlxSprite> scoreBG;
    std::shared_ptr<FlxText> scoreText;
    std::shared_ptr<FlxText> diffText;
    int lerpScore = 0;
    double lerpRating = 0;
    int intendedScore = 0;
    double intendedRating = 0;
    std::shared_ptr<FlxTypedGroup<Alphabet>> grpSongs;
    std::vector<std::shared_ptr<HealthIcon>> iconArray;
    std::shared_ptr<FlxSprite> bg;
    std::shared_ptr<FlxSprite> gradient;
    std::shared_ptr<FlxSprite> menushit;
    std::shared_ptr<FlxSprite> overlay;
    int32_t intendedColor = 0;
    std::shared_ptr<ColorTween> colorTween;
    int instPlaying = -1;

    void create() override;
    void update(double elapsed) override;
    void closeSubState() override;

    void addSong(const std::string& songName, int week, const std::string& songCharacter, int32_t color);
    void changeSelection(int change = 0);
    void changeDiff(int change = 0);
    void positionHighscore();
    static void destroyFreeplayVocals();

    // The opaque colour of a week's song entry: its [r, g, b] clamped, else the default purple.
    static int32_t entryColor(const talvi::Dynamic& entry);
    // "<integer>.<two digits>" of a rating shown as a floored percentage (0.9876 -> "98.76").
    static std::string ratingText(double rating);

  private:
    void buildList();
    // The chart name the start uses for the selection: its difficulty's chart, else the plain one.
    struct ChartChoice {
        std::string folder, chart;
        bool fellBack = false;
    };
    ChartChoice chooseChart() const;
    void startPreview();
    void startSong(bool toEditor);
};
