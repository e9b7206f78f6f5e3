/*
 * Opens the note colour menu over a host state and works it with keys, checking the saved numbers,
 * the texts and the shader values together. ENTER switches between choosing, where the arrows move
 * over four lanes and three components, and editing, where LEFT and RIGHT change the chosen
 * number. The chosen lane and component are static, so they outlive the menu object. The numbers
 * live in ClientPrefs::arrowHSV as whole values, and the shaders receive them as fractions.
 */
#include "OptionsFixture.h"

#include "content/ColorSwap.h"
#include "options/NotesSubState.h"
#include "shell/Alphabet.h"

using options::NotesSubState;

// Reads one number in both its forms: the saved value by lane and component, and the text shown
// for it.
class NoteColours : public OptionsTest {
  public:
    static int hsv(int lane, int type) { return ClientPrefs::arrowHSV[size_t(lane)][size_t(type)]; }
    static std::string text(const NotesSubState& menu, int lane, int type) {
        // The twelve numbers lie in one flat list, three to a lane: lane 2, component 2 is 3 * 2 +
        // 2 = 8.
        return menu.grpNumbers->members[size_t(3 * lane + type)]->text;
    }
};

TEST_F(NoteColours, ValuesStayWithinTheirLimits) {
    // Component 0 runs from -180 to 180 and the other two from -100 to 100. The offset is half of
    // 40 per character less 40, plus 10 for a minus sign: "180" gives 40, "-180" gives 60 + 10 =
    // 70 and "-3" gives 20 + 10 = 30.
    struct Case {
        int type;
        int start;
        int key;
        int expected;
        double offset; // drawing offset of the number
    } cases[] = {
        {0, 180, FlxKey::RIGHT, 180, (3 * 40 - 40) * 0.5},
        {0, -180, FlxKey::LEFT, -180, (4 * 40 - 40) * 0.5 + 10},
        {1, -100, FlxKey::LEFT, -100, 70},
        {2, 99, FlxKey::RIGHT, 100, (3 * 40 - 40) * 0.5},
        {1, -4, FlxKey::RIGHT, -3, (2 * 40 - 40) * 0.5 + 10},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        ClientPrefs::arrowHSV[0][size_t(c.type)] = c.start;
        // Chosen through the static before the menu opens, which saves moving there by key.
        NotesSubState::typeSelected = c.type;
        auto menu = open<NotesSubState>();
        press(FlxKey::ENTER);
        ASSERT_TRUE(menu->changingNote);
        press(c.key);
        EXPECT_EQ(hsv(0, c.type), c.expected) << c.type << " from " << c.start;
        EXPECT_EQ(text(*menu, 0, c.type), std::to_string(c.expected));
        EXPECT_DOUBLE_EQ(menu->grpNumbers->members[size_t(c.type)]->offset.x, c.offset);
    }
}

TEST_F(NoteColours, TheShaderTakesHundredthsAndThreeHundredSixtieths) {
    auto menu = open<NotesSubState>();
    press(FlxKey::ENTER);
    for (int i = 0; i < 30; ++i)
        press(FlxKey::RIGHT);
    EXPECT_EQ(hsv(0, 0), 30);
    EXPECT_DOUBLE_EQ(menu->shaderArray[0]->hue(), 30 / 360.0);
    // Leaves editing, so that the next RIGHT moves to another component; the ENTER after that
    // starts editing again. The same arrow does either job depending on changingNote.
    press(FlxKey::ENTER);
    press(FlxKey::RIGHT); // saturation
    press(FlxKey::ENTER);
    press(FlxKey::LEFT);
    // One step of saturation is a hundredth, whereas hue is divided by 360.
    EXPECT_DOUBLE_EQ(menu->shaderArray[0]->saturation(), -0.01);
}

TEST_F(NoteColours, ChoosingWrapsLanesAndComponents) {
    auto menu = open<NotesSubState>();
    press(FlxKey::LEFT);
    EXPECT_EQ(NotesSubState::typeSelected, 2);
    press(FlxKey::RIGHT);
    EXPECT_EQ(NotesSubState::typeSelected, 0);
    quiet();
    press(FlxKey::UP);
    // Up from lane 0 wraps to lane 3, just as LEFT from component 0 wrapped to component 2.
    EXPECT_EQ(NotesSubState::curSelected, 3);
    EXPECT_EQ(sounds("scrollMenu"), 2) << "a lane move sounds twice";
    EXPECT_DOUBLE_EQ(menu->grpNotes->members[3]->alpha, 1);
    EXPECT_DOUBLE_EQ(menu->grpNotes->members[3]->scale.x, 1);
    EXPECT_DOUBLE_EQ(menu->grpNotes->members[0]->scale.x, 0.75);
    // The heading and the dark strip follow the chosen lane at fixed distances above its note.
    EXPECT_DOUBLE_EQ(menu->hsbText->y, menu->grpNotes->members[3]->y - 70);
    EXPECT_DOUBLE_EQ(menu->blackBG->y, menu->grpNotes->members[3]->y - 20);
}

TEST_F(NoteColours, ResetZeroesTheLaneWhileChoosingAndOneNumberWhileEditing) {
    ClientPrefs::arrowHSV[0] = {10, 20, 30};
    auto menu = open<NotesSubState>();
    press(FlxKey::R);
    EXPECT_EQ(ClientPrefs::arrowHSV[0], (std::vector<int>{0, 0, 0}));
    EXPECT_DOUBLE_EQ(menu->shaderArray[0]->brightness(), 0);
    EXPECT_EQ(text(*menu, 0, 2), "0");

    // Nonzero values in a second lane show that a reset while editing clears just the chosen
    // number, here the middle one.
    ClientPrefs::arrowHSV[1] = {10, 20, 30};
    press(FlxKey::DOWN);
    press(FlxKey::RIGHT); // saturation
    press(FlxKey::ENTER);
    press(FlxKey::R);
    EXPECT_EQ(ClientPrefs::arrowHSV[1], (std::vector<int>{10, 0, 30}));
}

TEST_F(NoteColours, HoldingRunsAtNinetyForHueAndFiftyOtherwise) {
    struct Case {
        int type;
        double perSecond;
    } cases[] = {{0, 90}, {1, 50}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        NotesSubState::typeSelected = c.type;
        auto menu = open<NotesSubState>();
        press(FlxKey::ENTER);
        quiet();
        down(FlxKey::RIGHT);
        wait(2);
        // One step for the press, then 1.5 of the two seconds at full speed, since the run starts
        // after half a second: 1 + 90 * 1.5 = 136 for hue and 1 + 50 * 1.5 = 76 for saturation.
        EXPECT_NEAR(hsv(0, c.type), 1 + c.perSecond * 1.5, 3) << c.type;
        EXPECT_EQ(sounds("scrollMenu"), 0);
        up(FlxKey::RIGHT);
        frames(1);
        EXPECT_EQ(sounds("scrollMenu"), 1) << "the release after a run";
        EXPECT_DOUBLE_EQ(menu->holdTime, 0);
    }
}

TEST_F(NoteColours, AcceptWaitsFiveFramesThenTogglesEditing) {
    // With 0 the menu is handed over while its opening wait still runs, so the first ENTER is
    // ignored.
    auto menu = open<NotesSubState>(0);
    press(FlxKey::ENTER);
    EXPECT_FALSE(menu->changingNote);
    // The press took two frames; with these three and the opening frame the wait is over.
    frames(3);
    press(FlxKey::ENTER);
    ASSERT_TRUE(menu->changingNote);
    // Editing hides every number and note but the one being changed. Leaving it brings the others
    // back, unchosen numbers at 0.6.
    for (int i = 0; i < 12; ++i)
        EXPECT_DOUBLE_EQ(menu->grpNumbers->members[size_t(i)]->alpha, i == 0 ? 1 : 0) << i;
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_DOUBLE_EQ(menu->grpNotes->members[size_t(lane)]->alpha, lane == 0 ? 1 : 0);
    press(FlxKey::ENTER);
    EXPECT_FALSE(menu->changingNote);
    EXPECT_DOUBLE_EQ(menu->grpNumbers->members[1]->alpha, 0.6);
    press(FlxKey::ENTER);
    press(FlxKey::ESCAPE);
    EXPECT_FALSE(menu->changingNote);
    EXPECT_EQ(host->subState, menu) << "back while editing only stops editing";
    press(FlxKey::ESCAPE);
    EXPECT_EQ(host->subState, nullptr);
}

TEST_F(NoteColours, ReopeningKeepsTheLaneAndComponent) {
    open<NotesSubState>();
    press(FlxKey::DOWN);
    press(FlxKey::DOWN);
    press(FlxKey::LEFT);
    press(FlxKey::ESCAPE);
    // A new object, so the lane and component it shows can only come from the statics. LEFT from
    // component 0 had wrapped to 2, which makes the lit number 3 * 2 + 2 = 8.
    auto again = std::make_shared<NotesSubState>();
    host->openSubState(again);
    frames(2);
    EXPECT_EQ(NotesSubState::curSelected, 2);
    EXPECT_EQ(NotesSubState::typeSelected, 2);
    EXPECT_DOUBLE_EQ(again->grpNumbers->members[8]->alpha, 1);
}

TEST_F(NoteColours, AStoredValueOutOfRangeShowsUntilSelected) {
    ClientPrefs::arrowHSV[1][0] = 200;
    auto menu = open<NotesSubState>();
    EXPECT_EQ(text(*menu, 1, 0), "200");
    EXPECT_EQ(hsv(1, 0), 200);
    // Moving onto the lane brings its value into range, 200 becoming 180, and writes it back to
    // the setting.
    press(FlxKey::DOWN);
    EXPECT_EQ(text(*menu, 1, 0), "180");
    EXPECT_EQ(hsv(1, 0), 180);
}

TEST_F(NoteColours, AShortSavedListGrowsToFourLanesOfThree) {
    // One lane with a single value. Opening the menu fills the gaps with zeros, because the
    // numbers are built for four lanes of three.
    ClientPrefs::arrowHSV = {{5}};
    auto menu = open<NotesSubState>();
    ASSERT_EQ(ClientPrefs::arrowHSV.size(), 4u);
    EXPECT_EQ(ClientPrefs::arrowHSV[0], (std::vector<int>{5, 0, 0}));
    EXPECT_EQ(menu->grpNumbers->length(), 12);
}

TEST_F(NoteColours, TheAcceptThatStartsEditingEndsItsFrame) {
    auto menu = open<NotesSubState>();
    // Both keys go down in the same frame; if ESCAPE were read too, editing would end as soon as
    // it began.
    press({FlxKey::ENTER, FlxKey::ESCAPE});
    EXPECT_TRUE(menu->changingNote) << "back in the same frame is not read";
    EXPECT_EQ(host->subState, menu);
}
