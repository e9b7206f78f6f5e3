// What the notes of one skin share (frames, animation definitions, a texture page), and when a note
// looks its skin up again.
#include "ContentFixture.h"
#include "content/Note.h"

#include "engine/core/Application.h"
#include "engine/display/CameraFrontEnd.h"
#include "engine/sys/Files.h"

namespace {
// Frames are numbered in the order of this list. Each head has two, so purple gets 0 and 1, blue 2
// and 3, green 4 and 5, red 6 and 7; the hold pieces follow. The end of the purple hold is listed
// under the spelling "pruple".
void noteSkin(const std::string& key, int head) {
    std::vector<ContentTree::AtlasAnim> anims;
    for (const char* c : {"purple0", "blue0", "green0", "red0"})
        anims.push_back({c, 2, head, head});
    for (const char* c : {"purple hold piece", "blue hold piece", "green hold piece", "red hold piece",
                          "pruple end hold", "blue hold end", "green hold end", "red hold end"})
        anims.push_back({c, 1, 50, 40});
    ContentTree::atlas(key, anims);
}
} // namespace

class NoteSharing : public ContentTree {
  protected:
    void SetUp() override {
        ContentTree::SetUp();
        noteSkin("assets/images/NOTE_assets", 100);
        noteSkin("assets/images/HURTNOTE_assets", 80);
    }
};

TEST_F(NoteSharing, NotesOfOneSkinShareFramesAndAnimations) {
    auto a = std::make_shared<Note>(0, 0), b = std::make_shared<Note>(10, 3);
    // Making end with hold as its previous note turns hold from an end piece into a body, which is
    // why the two names differ below.
    auto hold = std::make_shared<Note>(20, 3, b, true), end = std::make_shared<Note>(30, 3, hold, true);
    EXPECT_EQ(a->frames(), b->frames());
    EXPECT_EQ(hold->frames(), a->frames());
    // Head notes carry the four scroll animations alone. Sustain notes also carry four holds and
    // four ends, which makes 12.
    EXPECT_EQ(b->animation.getNameList(),
              (std::vector<std::string>{"greenScroll", "redScroll", "blueScroll", "purpleScroll"}));
    EXPECT_EQ(end->animation.getNameList().size(), 12u);
    EXPECT_EQ(a->animation.name(), "purpleScroll");
    EXPECT_EQ(b->animation.name(), "redScroll");
    EXPECT_EQ(hold->animation.name(), "redhold");
    EXPECT_EQ(end->animation.name(), "redholdend");
    EXPECT_DOUBLE_EQ(b->width, 70);
    EXPECT_EQ(b->animation.curAnim->frames, (std::vector<int>{6, 7}));

    // Each note steps through its frames on its own.
    a->update(1.0 / 30);
    // A thirtieth of a second moved this note on by one frame. If the position were kept in the
    // shared definitions, the new note below would not start at 0.
    EXPECT_EQ(a->animation.getFrameIndex(), 1);
    EXPECT_EQ(std::make_shared<Note>(40, 0)->animation.getFrameIndex(), 0);
}

TEST_F(NoteSharing, ADroppedGraphicOrAWrittenFileMakesTheNextNoteLookAgain) {
    auto first = std::make_shared<Note>(0, 1);
    FlxG::bitmap.clearCache(); // as a screen switch does
    auto second = std::make_shared<Note>(0, 1);
    EXPECT_NE(second->graphic(), first->graphic());
    // The new graphic is also the one the cache now lists under its key, so later notes can share
    // it.
    EXPECT_EQ(FlxG::bitmap.get(second->graphic()->key), second->graphic());

    // A mod skin the game itself writes is found by the notes made after it.
    png("mods/images/NOTE_assets.png", 600, 120);
    // The mod picture reuses the frame table of the base skin. The cache is not cleared again
    // before the next note, so the write itself has to make the earlier lookup out of date.
    std::string xml = *talvi::files::readFile("assets/images/NOTE_assets.xml");
    ASSERT_TRUE(talvi::files::writeAtomic("mods/images/NOTE_assets.xml", xml));
    auto third = std::make_shared<Note>(0, 1);
    EXPECT_NE(third->graphic()->key.find("mods/images/NOTE_assets.png"), std::string::npos)
        << third->graphic()->key;
    // A note of another lane gets the same frames, so the new skin is shared again once it is
    // found.
    EXPECT_EQ(std::make_shared<Note>(0, 2)->frames(), third->frames());
}

TEST_F(NoteSharing, ColouredNotesOfEveryTypeDrawInOneBatch) {
    // The renderer used below belongs to the application, so this comes before the cameras are
    // reset and anything is drawn.
    talvi::Application::initHeadless();
    FlxG::cameras.reset();
    // Each lane has its own colours, so a batch that broke on a colour change would raise the draw
    // call count.
    ClientPrefs::arrowHSV = {{10, 0, 0}, {90, 50, -20}, {180, 0, 0}, {36, -100, 100}};
    std::vector<std::shared_ptr<Note>> notes;
    for (int i = 0; i < 16; ++i) {
        auto n = std::make_shared<Note>(i * 10.0, i % 4);
        // Notes 7 and 15 become Hurt Notes and so use a second skin among the normal ones.
        n->set_noteType(i % 8 == 7 ? "Hurt Note" : "");
        n->setPosition(i * 60, 100);
        notes.push_back(n);
    }
    EXPECT_NE(notes[7]->graphic(), notes[0]->graphic());
    auto& r = talvi::Application::current()->renderer();
    r.beginFrame(1280, 720, 0xFF000000);
    FlxG::cameras.clearDrawQueues();
    for (auto& n : notes)
        n->draw();
    FlxG::cameras.render();
    r.endFrame();
    // 16 notes and the background make 17 quads.
    EXPECT_EQ(r.lastFrameStats().quads, 17);
    EXPECT_EQ(r.lastFrameStats().drawCalls, 2); // the background, then every note
    // Notes and cameras are let go before the application shuts down, and the static camera
    // references are emptied so that nothing carries over into the next test.
    notes.clear();
    FlxG::cameras.list.clear();
    FlxCamera::defaultCameras.clear();
    FlxG::camera = nullptr;
    talvi::Application::shutdown();
}
