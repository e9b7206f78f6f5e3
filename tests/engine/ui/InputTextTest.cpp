/*
 * Plays mouse and key input into two text fields and checks focus, caret editing, scrolling and
 * what gets reported. The fixture puts both fields on the screen and keeps the callbacks of the
 * first in a list, while the screen keeps its own log of events. An edit is expected to add one
 * entry to each, callback first, and sets made from code to add none.
 */
#include "UiDriver.h"
#include "engine/ui/FlxUIInputText.h"

using talvi::test::EventLogState;
using talvi::test::UiTest;

namespace {
// Starts from a plain ALT press and overwrites both the scancode and the symbol, so that the field
// sees the right Alt key and not the Alt whose chords insert nothing.
SDL_Event altGrDown() {
    SDL_Event e = talvi::makeKeyEvent(FlxKey::ALT, true);
    e.key.keysym.scancode = SDL_SCANCODE_RALT;
    e.key.keysym.sym = SDLK_RALT;
    return e;
}
} // namespace

class InputTextTest : public UiTest {
  protected:
    std::shared_ptr<FlxUIInputText> a, b;
    std::vector<std::string> calls;
    void SetUp() override {
        UiTest::SetUp();
        a = std::make_shared<FlxUIInputText>(100, 100, 100, "", 8);
        b = std::make_shared<FlxUIInputText>(100, 200, 100, "song", 8);
        a->callback = [this](const std::string& text, const std::string& action) {
            calls.push_back(action + ":" + text);
            // The new call is already in the list here, so on the first edit it holds 1 entry and
            // the log must still hold 0. This works only while every logged event comes from this
            // field.
            EXPECT_EQ(screen->log.size(), calls.size() - 1) << "the callback runs before the event";
        };
        screen->add(a);
        screen->add(b);
        frame();
    }
};

TEST_F(InputTextTest, OneFieldHasTheFocusAtATime) {
    click(105, 103);
    EXPECT_TRUE(a->getHasFocus());
    click(105, 203);
    EXPECT_FALSE(a->getHasFocus());
    EXPECT_TRUE(b->getHasFocus());
    click(600, 600);
    EXPECT_FALSE(b->getHasFocus());
    EXPECT_FALSE(talvi::TextInputTarget::focused());
    a->setHasFocus(true);
    EXPECT_TRUE(a->getHasFocus());
    b->setHasFocus(true);
    // Focus given from code also takes it from the other field, with no click in between.
    EXPECT_FALSE(a->getHasFocus());
    typeText("x");
    EXPECT_EQ(b->getText(), "songx");
    EXPECT_EQ(a->getText(), "");
}

TEST_F(InputTextTest, TypingAndCaretKeysEditAtTheCaret) {
    a->setHasFocus(true);
    typeKey(FlxKey::A, "a");
    EXPECT_TRUE(FlxG::keys.justReleased(FlxKey::A)) << "typed keys still reach the keyboard";
    typeKey(FlxKey::B, "b");
    typeKey(FlxKey::C, "c");
    EXPECT_EQ(a->getText(), "abc");
    // The caret goes from 3 to 2, so backspace removes the "b" before it and leaves the caret at
    // 1.
    tap(FlxKey::LEFT);
    tap(FlxKey::BACKSPACE);
    EXPECT_EQ(a->getText(), "ac");
    EXPECT_EQ(a->getCaretIndex(), 1);
    tap(FlxKey::HOME);
    tap(FlxKey::DELETE);
    EXPECT_EQ(a->getText(), "c");
    tap(FlxKey::BACKSPACE); // at the start: nothing
    tap(FlxKey::END);
    tap(FlxKey::DELETE); // at the end: nothing
    tap(FlxKey::ENTER);
    EXPECT_EQ(a->getText(), "c");
    typeText("é漢");
    EXPECT_EQ(a->getText(), "cé漢");
    // Counted in characters: 1 + 2 = 3, although the text takes 6 bytes in UTF-8.
    EXPECT_EQ(a->getCaretIndex(), 3);
    tap(FlxKey::LEFT);
    tap(FlxKey::BACKSPACE);
    EXPECT_EQ(a->getText(), "c漢") << "whole characters";
    // Keys that change nothing, such as ENTER or DELETE at the end, leave no entry, and the two
    // characters typed in one go make a single one.
    std::vector<std::string> want = {"input:a",  "input:ab",   "input:abc",    "backspace:ac",
                                     "delete:c", "input:cé漢", "backspace:c漢"};
    EXPECT_EQ(calls, want);
    ASSERT_EQ(screen->log.size(), want.size()) << "one event per edit";
    EXPECT_EQ(screen->log.back(), (EventLogState::Entry{"change_input_text", a.get(), "c漢"}));
}

TEST_F(InputTextTest, ChordsInsertNothingButAltGrTypes) {
    a->setHasFocus(true);
    keyDown(FlxKey::CONTROL);
    typeKey(FlxKey::V, "v");
    keyUp(FlxKey::CONTROL);
    EXPECT_EQ(a->getText(), "") << "Ctrl+V adds no stray v";
    keyDown(FlxKey::ALT);
    typeKey(FlxKey::S, "s");
    keyUp(FlxKey::ALT);
    EXPECT_EQ(a->getText(), "");
    inject(altGrDown());
    frame();
    typeText("@");
    keyUp(FlxKey::ALT);
    EXPECT_EQ(a->getText(), "@");
    EXPECT_EQ(screen->log.size(), 1u);
}

TEST_F(InputTextTest, CodeSetsAreSilentAndLongTextScrolls) {
    a->setText("a much longer line of text than the field can show");
    a->setCaretIndex(999);
    // An index past the end is clamped. The text is plain ASCII, so its byte size equals its
    // character count.
    EXPECT_EQ(a->getCaretIndex(), int(a->getText().size()));
    frame();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(screen->log.empty());
    EXPECT_GT(a->textScroll(), 0) << "the end is in view";
    EXPECT_LE(a->caret->x, a->x + a->fieldWidth());
    EXPECT_GE(a->caret->x, a->x);
    a->setCaretIndex(0);
    EXPECT_EQ(a->textScroll(), 0);
    a->setText("ab");
    // The caret was put at 0 above and stays there; new text does not move it to its end.
    EXPECT_EQ(a->getCaretIndex(), 0);
}

TEST_F(InputTextTest, HiddenFieldLosesTheFocus) {
    a->setHasFocus(true);
    a->visible = false;
    frame();
    EXPECT_FALSE(a->getHasFocus());
    typeText("x");
    EXPECT_EQ(a->getText(), "");
}
