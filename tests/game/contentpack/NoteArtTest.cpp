// The note skins of the pack as the gameplay classes build them: receptors, notes of every note type
// with their sustain pieces, in the normal and the pixel-art look, and the splash skins.
#include "PackFixture.h"

#include "content/Note.h"
#include "content/NoteSplash.h"
#include "content/StrumNote.h"
#include "engine/display/FlxGraphic.h"
#include "play/PlayState.h"
#include "shell/Paths.h"

#include <gtest/gtest.h>

using namespace packtest;

namespace {

// The gameplay screen's look for one case; restored afterwards.
struct Look {
    // Must exist before a note or receptor is built, since those read the look while they are set
    // up. Clearing SONG keeps the data of a chart loaded earlier out of the case.
    explicit Look(bool pixel) {
        PlayState::isPixelStage = pixel;
        PlayState::SONG = talvi::Dynamic();
        Paths::setCurrentLevel(pixel ? "week6" : "week1");
    }
    // Goes back to fixed defaults, not to the values found on entry, so two Looks must not be
    // nested. SONG stays null.
    ~Look() {
        PlayState::isPixelStage = false;
        Paths::currentLevel.reset();
    }
};

// The assert leaves only this helper, not the calling test, so the caller goes on to its next
// animation after a failure.
void expectFrames(const FlxSprite& s, const std::string& anim) {
    auto a = s.animation.getByName(anim);
    ASSERT_TRUE(a) << "no animation " << anim;
    EXPECT_GE(a->numFrames(), 1) << anim;
}

} // namespace

TEST(ContentPackNotes, ReceptorsHaveTheirThreeStatesInBothLooks) {
    for (bool pixel : {false, true}) {
        // Made anew for each look, so the first one is undone before the pixel round begins.
        Look look(pixel);
        for (int lane = 0; lane < 4; ++lane) {
            SCOPED_TRACE((pixel ? "pixel lane " : "lane ") + std::to_string(lane));
            auto strum = std::make_shared<StrumNote>(0, 0, lane, 1);
            ASSERT_TRUE(strum->frames());
            for (const char* anim : {"static", "pressed", "confirm"})
                expectFrames(*strum, anim);
            strum->destroy();
        }
    }
}

TEST(ContentPackNotes, NotesOfEveryTypeHaveHeadsAndSustainPieces) {
    struct Type {
        // No value stands for a plain note, which is different from a type with an empty name.
        std::optional<std::string> name;
        std::string skin; // the sheet its notes are drawn from
    };
    // Dodge Note shares the sheet of Shoot Note, so these four types need three skins.
    const Type types[] = {{std::nullopt, "NOTE_assets"},
                          {"Hurt Note", "HURTNOTE_assets"},
                          {"Shoot Note", "SHOOTNOTE_assets"},
                          {"Dodge Note", "SHOOTNOTE_assets"}};
    // The file a note's graphic came from, to tell a skin from a fallback.
    auto file = [](const Note& n) { return n.graphic() ? n.graphic()->assetsKey : std::string(); };
    for (bool pixel : {false, true})
        for (const auto& [type, skin] : types) {
            Look look(pixel);
            for (int lane = 0; lane < 4; ++lane) {
                SCOPED_TRACE(std::string(pixel ? "pixel " : "") + type.value_or("plain") + " lane " +
                             std::to_string(lane));
                // Lanes differ by a colour name that prefixes their animations: the head uses the
                // one ending in Scroll, the sustain piece hold and holdend.
                std::string colour = Note::colourOf(lane);
                auto head = std::make_shared<Note>(0, lane);
                head->set_noteType(type);
                ASSERT_TRUE(head->frames());
                expectFrames(*head, colour + "Scroll");
                std::string sheet = (pixel ? "pixelUI/" : "") + skin;
                // The slash in front matters: HURTNOTE_assets.png also ends in NOTE_assets.png, so
                // without it a hurt note's sheet would pass for the plain one.
                EXPECT_TRUE(endsWith(file(*head), "/" + sheet + ".png")) << file(*head);
                // A sustain piece is built with the note before it, here the head, so the head has
                // to be there first; the piece is also destroyed first.
                auto piece = std::make_shared<Note>(0, lane, head, true);
                piece->set_noteType(type);
                ASSERT_TRUE(piece->frames());
                expectFrames(*piece, colour + "hold");
                expectFrames(*piece, colour + "holdend");
                // In the pixel look the sustain pieces have a sheet of their own: for Hurt Note
                // the head ends in /pixelUI/HURTNOTE_assets.png and the piece in
                // /pixelUI/HURTNOTE_assetsENDS.png. In the normal look both share one sheet.
                EXPECT_TRUE(endsWith(file(*piece), "/" + sheet + (pixel ? "ENDS" : "") + ".png"))
                    << file(*piece);
                piece->destroy();
                head->destroy();
            }
        }
}

TEST(ContentPackNotes, SplashSkinsHaveBothVariantsOfEveryLane) {
    Look look(false);
    for (const char* skin : {"noteSplashes", "HURTnoteSplashes", "SHOOTnoteSplashes"}) {
        SCOPED_TRACE(skin);
        // One splash is set up again for each lane, so this also covers reusing the object.
        auto splash = std::make_shared<NoteSplash>();
        for (int lane = 0; lane < 4; ++lane) {
            splash->setupNoteSplash(0, 0, lane, std::string(skin));
            ASSERT_TRUE(splash->frames());
            // Two variants in four lanes make eight animations for each skin, from note0-1 to
            // note3-2.
            for (const char* v : {"-1", "-2"})
                expectFrames(*splash, "note" + std::to_string(lane) + v);
        }
        splash->destroy();
    }
}
