#pragma once
// Thin on purpose: the fields scripts reach by name, in the screen's own order; everything else is
// forward declared and held by pointer. The parts live in EditorPlayState*.cpp.
#include "shell/MusicBeatState.h"
#include "shell/SongClock.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class FlxSound;
class FlxSprite;
class FlxText;
class Note;
class NoteSplash;
class RatingPopUp;
class StrumNote;
template <class T> class FlxTypedGroup;
namespace talvi {
struct KeyboardEvent;
}
namespace editors {
class EditorLua;
}

namespace editors {

// The chart editor's play-test: plays the chart in PlayState::SONG from a start position with the
// receptors, notes, judged input and hit display of a song, and goes back to the chart editor on ESC
// or at the end of the instrumental.
class EditorPlayState : public MusicBeatState {
    TALVI_REFLECT(EditorPlayState, MusicBeatState)
  public:
    template <class T> using Ptr = std::shared_ptr<T>;
    template <class T> using Group = std::shared_ptr<FlxTypedGroup<T>>;

    // The chart editor builds it with the start time (ms) of its current section.
    explicit EditorPlayState(double startPos);
    ~EditorPlayState() override;

    Ptr<FlxSprite> strumLine;
    Group<FlxSprite> comboGroup;
    Group<StrumNote> strumLineNotes;
    Group<StrumNote> opponentStrums;
    Group<StrumNote> playerStrums;
    Group<NoteSplash> grpNoteSplashes;
    Group<Note> notes;
    std::vector<Ptr<Note>> unspawnNotes;
    bool generatedMusic = false;
    Ptr<FlxSound> vocals;
    double startOffset = 0;
    double startPos = 0;
    Ptr<FlxText> scoreTxt;
    Ptr<FlxText> stepTxt;
    Ptr<FlxText> beatTxt;
    double timerToStart = 0;
    // The note types met while generating, first met first; null once create has used them.
    std::unique_ptr<std::vector<std::pair<std::string, bool>>> noteTypeMap;
    int songHits = 0;
    int songMisses = 0;
    bool startingSong = true;
    int combo = 0;
    double COMBO_X = 400;
    double COMBO_Y = 340;

    void destroy() override;
    void update(double elapsed) override;
    void create() override;
    void onFocusLost() override;
    void onFocus() override;
    void stepHit() override;
    void beatHit() override;

    void generateSong(const std::string& dataPath);
    void generateStaticArrows(int player);
    static int sortByShit(const Ptr<Note>& a, const Ptr<Note>& b);
    void startSong();
    void StrumPlayAnim(bool isDad, int id, double time);
    void resyncVocals();
    void endSong();
    void keyShit();
    void goodNoteHit(const Ptr<Note>& note);
    void noteMiss(int direction = 1);
    void popUpScore(const Ptr<Note>& note);
    void spawnNoteSplashOnNote(const Ptr<Note>& note);
    void spawnNoteSplash(double x, double y, int data, const Ptr<Note>& note = nullptr);

    // The chart's scroll speed rounded to two decimals, never below the slowest scroll the game runs.
    static double roundedSpeed();
    // The rating of a hit of a note at `strumTime` pressed at song time `at` (ms), against safeZone.
    static std::string ratingOf(double strumTime, double at, double safeZone);

    // Hosts still waiting for their closing timer (tests look at them).
    const std::vector<std::shared_ptr<EditorLua>>& openScripts() const { return scripts_; }
    // Times the screen asked to go back to the chart editor (one at most).
    int leaveCalls() const { return leaveCalls_; }

  private:
    void leave();
    void updateNote(const Ptr<Note>& note, double speed, double beatLength);
    void retire(const Ptr<Note>& note);
    void setVocalsVolume(double v);
    // The song time of a key event on this screen's frame clock.
    double pressTime(int lane) const;
    void onKeyDown(const talvi::KeyboardEvent& event);

    std::vector<std::shared_ptr<EditorLua>> scripts_;
    std::shared_ptr<RatingPopUp> popUps_;
    std::vector<Ptr<Note>> walk_, candidates_, taken_;
    double pressClock_[4] = {-1, -1, -1, -1}; // application clock of each lane's last press (s)
    talvi::SongClock songClock_;              // marked at each poll of the keys
    double judgeAt_ = 0;                      // song time (ms) the press being judged happened at
    unsigned keyListener_ = 0;
    int leaveCalls_ = 0;
    bool leaving_ = false;
};

} // namespace editors
