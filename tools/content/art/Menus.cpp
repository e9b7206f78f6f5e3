// Menu art: title, warning, main menu, free play, story menu, credits,
// achievements, the chart editor's markers and the editor widgets.
#include "tools/content/art/Menus.h"
#include "tools/content/Names.h"
#include "tools/content/art/Characters.h"
#include "tools/content/art/Credits.h"
#include "tools/content/art/Output.h"
#include "tools/content/art/Parts.h"
#include "tools/content/art/Text.h"

#include <cctype>
#include <cmath>

namespace content::art {

namespace {

// Draws the menu pictures and animation atlases in code and lists them for the build. Helpers
// return a finished Canvas for a backdrop, word, icon or badge; menuJobs queues closures that
// combine these, collect frames in an Atlas where something is animated, and write the result to
// the pack. menuRows then names the same files and, for atlases, the frame prefixes. The two sides
// are joined only by matching strings and by the shared week, difficulty and credit tables, so
// names must be changed in step.
constexpr float kPi = 3.14159265f;

// With shapes false only the gradient is drawn and seed has no effect. Otherwise 26 faint white
// stars are scattered over it, at an alpha low enough to leave the gradient's colours in charge.
Canvas backdrop(Rgba top, Rgba bottom, uint32_t seed, bool shapes = true) {
    Canvas c(1280, 720);
    c.gradientV(0, 0, 1280, 720, top, bottom);
    if (shapes) {
        Rng r(seed);
        for (int i = 0; i < 26; ++i) {
            float x = r.uniform(0, 1280), y = r.uniform(0, 720), s = r.uniform(30, 110);
            c.fillPolygon(starPoints(x, y, s, s * 0.45f, 4, r.uniform(0, kPi)),
                          withAlpha(hex(0xFFFFFF), uint8_t(r.range(14, 40))));
        }
    }
    return c;
}

// The grey backdrops differ only in their seed, which moves the stars; the gradient is the same in
// each.
Canvas grey(uint32_t seed) {
    Canvas c = backdrop(hex(0xE8E8E8), hex(0x9A9A9A), seed);
    return c;
}

// The helper of the same name in the play-screen art is a separate copy, private to its own file,
// so a change here does not reach it. For a clean sideways repeat w has to be a multiple of two
// cells, as 1280 is for both 80 and 64.
Canvas pattern(int w, int h, Rgba a, Rgba b, int cell) {
    Canvas c(w, h, a);
    for (int y = 0; y < h; y += cell)
        for (int x = (y / cell) % 2 * cell; x < w; x += cell * 2)
            c.fillRect(float(x), float(y), float(cell), float(cell), b);
    return c;
}

Canvas stripes(int w, int h, Rgba a, Rgba b) {
    Canvas c(w, h, a);
    // Each stripe is 60 wide and moves right by h on its way up, a slope of 45 degrees. Starting
    // at -h is what fills the upper left: for h = 720 the first stripe has its foot at x = -720,
    // off the canvas, but its top covers 0 to 60. Starting at 0 would leave a bare triangle there.
    for (int x = -h; x < w; x += 120)
        c.fillPolygon(
            {{float(x), float(h)}, {float(x + 60), float(h)}, {float(x + 60 + h), 0}, {float(x + h), 0}}, b);
    return c;
}

// Full-screen frame with an open centre, in the menus' colours.
Canvas overlayFrame(Rgba edge, Rgba accent) {
    Canvas c(1280, 720);
    // Bands and accent lines take 45 pixels at each end, so y from 45 to 675 stays transparent.
    c.fillRect(0, 0, 1280, 40, edge);
    c.fillRect(0, 680, 1280, 40, edge);
    c.fillRect(0, 40, 1280, 5, accent);
    c.fillRect(0, 675, 1280, 5, accent);
    return c;
}

Canvas bigWord(const std::string& text, float size, Rgba fill, Rgba outline, int ow = 8) {
    TextStyle st;
    st.face = Face::SansBold, st.size = size, st.fill = fill, st.outline = ow, st.outlineColor = outline;
    return renderText(text, st, 4);
}

// The story menu's layout: arrows 376 px apart from the first week picture's right edge + 10, the
// difficulty picture centred in a 308 px slot between them, the right arrow 80 px wide.
constexpr float kDifficultySlot = 300, kWeekPictureWidth = 2 * (1280 - 80 - 376 - 10 - 640 - 8);

// The cast to unsigned char is required: std::toupper is undefined for negative values, which a
// plain char can hold for bytes above 127. Letters are changed byte by byte, so text in a
// multi-byte encoding is not handled as whole characters.
std::string upperCase(std::string_view text) {
    std::string s(text);
    for (auto& ch : s)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// A bold word at the largest size up to `size` that is at most `maxWidth` wide.
Canvas fittedWord(const std::string& text, float maxWidth, float size, Rgba fill, Rgba outline, int ow) {
    Canvas c = bigWord(text, size, fill, outline, ow);
    // Each pass renders the word again two sizes smaller, since the width is known only after
    // rendering. The search ends at size 8, so a very long text can still come back wider than
    // maxWidth. Week pictures pass 332 as the limit: 2 * (1280 - 80 - 376 - 10 - 640 - 8) = 2 *
    // 166. Centred on x = 640 such a picture ends at 806, the arrows start at 816, and the right
    // one spans 1192 to 1272, 8 pixels inside the screen.
    while (c.width() > maxWidth && size > 8)
        c = bigWord(text, size -= 2, fill, outline, ow);
    return c;
}

// k is the zoom of one animation frame, with 1 as the normal size. The canvas stays 900 by 520 for
// any k, so frames of different zoom share one centre.
Canvas logo(float k) {
    Canvas c(900, 520);
    Xf saved = c.xf;
    // Moves the canvas centre (450, 260) to the origin, scales, and moves it back. Scaling without
    // the two shifts would pull the star toward the top left corner.
    c.xf = Xf::translate(-450, -260).then(Xf::scale(k, k)).then(Xf::translate(450, 260));
    c.outlinedPolygon(starPoints(450, 250, 250, 190, 14), hex(0xFF6FB0), hex(0x1A1030), 8);
    c.xf = saved;
    // The words are zoomed through their font size instead of the transform, so they are rendered
    // afresh for each frame. The title also shifts a little to stay in place: at k = 1.06 it is
    // drawn at y = 148, at k = 0.916 at y = 153.
    Canvas word = bigWord("DRUMVALE", 120 * k, hex(0xFFFFFF), hex(0x1A1030), 10);
    c.blit(word, (900 - word.width()) / 2, 150 + int((1 - k) * 40));
    TextStyle st;
    st.face = Face::Mono, st.size = 46 * k, st.fill = hex(0xFFE060), st.outline = 4,
    st.outlineColor = hex(0x1A1030);
    Canvas sub = renderText("TALVI ENGINE", st, 2);
    c.blit(sub, (900 - sub.width()) / 2, 300);
    return c;
}

Canvas lockIcon() {
    Canvas c(90, 110);
    // The shackle goes first, so that the body, which starts at y = 48, covers its ends at y = 50.
    c.polyline({{25, 50}, {25, 28}, {45, 10}, {65, 28}, {65, 50}}, 12, hex(0x303038));
    c.outlinedPolygon(roundRectPoints(10, 48, 70, 56, 10), hex(0xF0C040), hex(0x303038), 5);
    c.fillCircle(45, 72, 8, hex(0x303038));
    return c;
}

Canvas arrowIcon(bool left, bool pushed) {
    Canvas c(80, 100);
    // d mirrors the shape about x = 40 and s shrinks it when pushed. The right arrow has its tip
    // at x = 72 and its back at 14; pushed, these become 67.2 and 17.9. The canvas stays 80 wide
    // in both states, the arrow width that the week pictures' limit counts on.
    float s = pushed ? 0.85f : 1.f, d = left ? -1.f : 1.f;
    c.outlinedPolygon({{40 + d * 32 * s, 50}, {40 - d * 26 * s, 50 - 40 * s}, {40 - d * 26 * s, 50 + 40 * s}},
                      pushed ? hex(0xFFFFFF) : hex(0xFFD040), hex(0x1A1A22), 5);
    return c;
}

// The hidden entry's face; every other credit is a thing, shown as a badge with its short name.
Canvas plomaIcon() {
    Look l;
    // The disc behind the head is a darkened form of the same pale colour, so the hair and beanie
    // stand out against it.
    l.hair = hex(0xF4F4F4), l.accent = hex(0xF4F4F4), l.style = Hair::Beanie;
    Pose p;
    p.mouth = 0.3f;
    Canvas c(150, 150);
    c.outlinedEllipse(75, 75, 70, 70, shade(hex(0xF4F4F4), 0.55f), hex(0xFFFFFF), 4);
    drawHead(c, {75, 82}, 0.85f, l, p);
    return c;
}

Canvas creditBadge(const CreditEntry& e) {
    // The colour is text holding a hexadecimal number. std::stoul throws if it starts with no hex
    // digit, which would end the job that draws the badges, so each entry that gets a badge needs
    // a valid one.
    Rgba colour = hex(uint32_t(std::stoul(e.colour, nullptr, 16)));
    Canvas c(150, 150);
    c.outlinedPolygon(roundRectPoints(8, 8, 134, 134, 28), shade(colour, 0.7f), hex(0xFFFFFF), 5);
    TextStyle st;
    // Badges of up to two characters are set at 62, longer ones at 46 to fit the 150 pixel square.
    // The length is counted in bytes, so an accented letter in UTF-8 counts as two.
    st.face = Face::SansBold, st.size = std::string(e.badge).size() > 2 ? 46.f : 62.f,
    st.fill = hex(0xFFFFFF), st.outline = 4, st.outlineColor = hex(0x101018);
    Canvas w = renderText(e.badge, st, 4);
    c.blit(w, (150 - w.width()) / 2, (150 - w.height()) / 2);
    return c;
}

} // namespace

// Keeps the order of the credit sections and does not remove repeats, so an icon used by two
// entries appears twice. These are bare names; the credits/ folder is added by the code that uses
// them.
std::vector<std::string> creditIconNames() {
    std::vector<std::string> v;
    for (const auto& s : creditSections())
        for (const auto& e : s.entries)
            v.push_back(e.icon);
    return v;
}

// The closures hold pack by reference, so it must still exist when they run. Each builds its own
// canvases and reads nothing that another job wrote, so their order in the list does not matter to
// the pictures.
void menuJobs(const Pack& pack, Jobs& jobs) {
    // Title screen.
    jobs.push_back([&pack] {
        writePng(pack, rootImage("titlebg0"), backdrop(hex(0x0A0614), hex(0x1E1038), 1, false));
        writePng(pack, rootImage("titlebg1"), backdrop(hex(0x3A1468), hex(0xFF6FB0), 2));
        Canvas ov(1280, 720);
        // Darkens the top and bottom 200 pixels, each fading to nothing toward the middle, so y
        // from 200 to 520 is left clear.
        ov.gradientV(0, 0, 1280, 200, withAlpha(hex(0x000000), 150), withAlpha(hex(0x000000), 0));
        ov.gradientV(0, 520, 1280, 200, withAlpha(hex(0x000000), 0), withAlpha(hex(0x000000), 170));
        writePng(pack, rootImage("menuBGoverlay"), ov);
        writePng(pack, rootImage("flashbg0"), backdrop(hex(0x200808), hex(0x401010), 3, false));
        Canvas orb(600, 300);
        orb.outlinedEllipse(150, 150, 110, 110, hex(0x60A0FF), hex(0xFFFFFF), 8);
        orb.fillEllipse(120, 115, 40, 28, withAlpha(hex(0xFFFFFF), 150));
        orb.blit(bigWord("ORBWELL", 70, hex(0xFFFFFF), hex(0x203060), 5), 270, 100);
        writePng(pack, rootImage("orbwell_logo"), orb);
        Canvas buf(600, 300);
        buf.outlinedPolygon(starPoints(150, 150, 120, 60, 6), hex(0xFFB040), hex(0xFFFFFF), 6);
        buf.blit(bigWord("BUFREN", 76, hex(0xFFFFFF), hex(0x603010), 5), 280, 100);
        writePng(pack, rootImage("bufren"), buf);
    });
    jobs.push_back([&pack] {
        // The first frame jumps to 1.06, then the logo shrinks evenly from 0.988 to 0.916 in the
        // eighth. The order of the add calls makes the beat, because the frames share one name.
        Atlas a;
        for (int i = 0; i < 8; ++i)
            a.add("logo bumpin", logo(i == 0 ? 1.06f : 1.f - 0.012f * i));
        a.writeSparrow(pack, rootImage("logoBumpin"));
    });
    jobs.push_back([&pack] {
        Atlas a;
        for (int i = 0; i < 12; ++i) {
            // One full cosine cycle over 12 frames: glow is 1 at frame 0, 0.5 at frame 3 and 0 at
            // frame 6, then climbs again. Frame 12 would equal frame 0, so the loop closes without
            // a repeated frame.
            float glow = 0.5f + 0.5f * std::cos(i / 12.f * 2 * kPi);
            a.add("Press Enter to Begin", bigWord("PRESS ENTER TO BEGIN", 64,
                                                  mix(hex(0x60C0FF), hex(0xFFFFFF), glow), hex(0x102040), 6));
        }
        // The pressed state flashes between gold on even frames and white on odd ones.
        for (int i = 0; i < 6; ++i)
            a.add("ENTER PRESSED", bigWord("PRESS ENTER TO BEGIN", 64, i % 2 ? hex(0xFFFFFF) : hex(0xFFE060),
                                           hex(0x402010), 6));
        a.writeSparrow(pack, rootImage("titleEnter"));
    });
    jobs.push_back([&pack] {
        // The title's dancing girl: frames 0..30 of one prefix, danced by frame indices.
        Look l = lookOf("gf");
        Atlas a(/*trim=*/true);
        for (int i = 0; i < 31; ++i) {
            Pose p;
            // Frames 0 to 14 sway to the left and 15 to 29 to the right. Frame 30 has k = 0 and
            // right false, so it is the rest pose again, the same as frame 0.
            int k = i % 15;
            bool right = i >= 15 && i < 30;
            // t rises from 0 to 1 at k = 7 and falls back to about 0 at k = 14. Both halves
            // therefore begin and end at rest and can follow each other without a jump.
            float t = std::sin(k / 14.f * kPi), s = right ? 1.f : -1.f;
            // The arm on the side of the sway swings further: at the peak of the left half armL is
            // 100 and armR 50, and the right half swaps them.
            p.lean = s * 9 * t, p.bob = 8 * t, p.tilt = s * 10 * t, p.armL = 40 + (right ? 10 : 60) * t;
            p.armR = 40 + (right ? 60 : 10) * t, p.elbowL = p.elbowR = 50;
            Canvas c(560, 660);
            // The speaker is drawn before the girl so that she appears in front of it, her feet at
            // the same point (280, 430).
            drawSpeaker(c, 280, 430, 420, 220, 1);
            drawFigure(c, {280, 430}, 0.95f, l, p);
            a.add("gfDance", c);
        }
        a.writeSparrow(pack, rootImage("gfDanceTitle"));
    });
    // Main menu.
    jobs.push_back([&pack] {
        writePng(pack, rootImage("menuBG"), backdrop(hex(0xFFD24A), hex(0xFF8A3A), 10));
        writePng(pack, rootImage("menuDesat"), grey(11));
        writePng(pack, rootImage("mmbg"),
                 pattern(1280, 880, withAlpha(hex(0xFFFFFF), 40), withAlpha(hex(0xFFFFFF), 0), 80));
        Canvas grad(1280, 720);
        // The tint is strongest at the left, alpha 200, and is gone at the right edge.
        grad.gradientH(0, 0, 1280, 720, withAlpha(hex(0x2A0A40), 200), withAlpha(hex(0x2A0A40), 0));
        writePng(pack, rootImage("fpbgradient"), grad);
        writePng(pack, rootImage("mmov2"), overlayFrame(hex(0x2A0A40), hex(0xFFD24A)));
    });
    jobs.push_back([&pack] {
        // The two arrays are paired by index. These prefixes spell storymode without the
        // underscore that the mainmenu atlases use; menuRows repeats both spellings, so neither
        // can be changed alone.
        const char* items[5] = {"storymode", "freeplay", "awards", "options", "credits"};
        const char* labels[5] = {"STORY", "FREEPLAY", "AWARDS", "OPTIONS", "CREDITS"};
        Atlas a(/*trim=*/true);
        for (int i = 0; i < 5; ++i)
            for (int f = 0; f < 3; ++f) {
                Canvas c(760, 620);
                // Three frames per item make the star pulse: its outer radius goes 260, 266, 272
                // while it turns by 0.05 a frame. Later items get a darker pink, down to a factor
                // of 0.68 for the fifth.
                c.outlinedPolygon(starPoints(380, 300, 260 + f * 6.f, 200, 10, f * 0.05f),
                                  shade(hex(0xFF6FB0), 1 - i * 0.08f), hex(0x1A1030), 8);
                if (i == 0 || i == 1) drawFigure(c, {380, 520}, 0.9f, lookOf(i == 0 ? "bf" : "gf"), Pose{});
                Canvas w = bigWord(labels[i], 80, hex(0xFFFFFF), hex(0x1A1030), 7);
                // The first two items carry a figure, so their label moves up to y = 40; the
                // others have it across the middle of the star.
                c.blit(w, (760 - w.width()) / 2, i < 2 ? 40 : 250);
                a.add(items[i], c);
            }
        a.writeSparrow(pack, rootImage("MENU/shit"));
    });
    for (std::string item : {"story_mode", "freeplay", "awards", "options", "credits"}) {
        // item is captured by value because the loop variable is gone by the time the job runs;
        // only pack is held by reference.
        jobs.push_back([&pack, item] {
            // Upper-casing alone would turn story_mode into STORY_MODE, so that label is written
            // out with a space.
            std::string label = item == "story_mode" ? "STORY MODE" : item == "awards" ? "AWARDS" : item;
            for (auto& ch : label)
                ch = char(std::toupper(static_cast<unsigned char>(ch)));
            Atlas a;
            // The idle word grows by one size a frame, 110 to 112, and the white one shrinks from
            // 116 to 114, so both shimmer slightly in place of standing still.
            for (int f = 0; f < 3; ++f)
                a.add(item + " basic", bigWord(label, 110 + f, hex(0xFFD24A), hex(0x3A1A08), 9));
            for (int f = 0; f < 3; ++f)
                a.add(item + " white", bigWord(label, 116 - f, hex(0xFFFFFF), hex(0xFF6FB0), 11));
            a.writeSparrow(pack, rootImage("mainmenu/menu_" + item));
        });
    }
    // Free play, credits, achievements.
    jobs.push_back([&pack] {
        Canvas shit(700, 620);
        shit.outlinedPolygon(roundRectPoints(20, 20, 660, 580, 40), withAlpha(hex(0x2A0A40), 220),
                             hex(0xFFD24A), 6);
        shit.blit(bigWord("FREEPLAY", 90, hex(0xFFFFFF), hex(0x2A0A40), 7), 60, 40);
        writePng(pack, rootImage("fpshit"), shit);
        // No shaded side panel: the panel image under it carries the "FREEPLAY" title.
        writePng(pack, rootImage("fpov3"), overlayFrame(hex(0x2A0A40), hex(0x60C0FF)));
        writePng(pack, rootImage("menuDesat2"), grey(21));
        Canvas cred(1280, 720);
        cred.blit(stripes(1280, 720, withAlpha(hex(0xFFFFFF), 0), withAlpha(hex(0xFFFFFF), 60)), 0, 0);
        writePng(pack, rootImage("credshit"), cred);
        writePng(pack, rootImage("fpbg"),
                 pattern(1280, 880, withAlpha(hex(0x000000), 40), withAlpha(hex(0x000000), 0), 64));
        writePng(pack, rootImage("credov"), overlayFrame(hex(0x101828), hex(0x60C0FF)));
        writePng(pack, rootImage("menuDesat3"), grey(31));
        writePng(pack, rootImage("awaov"), overlayFrame(hex(0x281018), hex(0xFFD24A)));
        // One entry is told apart by its icon name and gets a face; the rest get a badge made from
        // their colour and short text. The same tables feed creditIconNames, so pictures and rows
        // stay in step by themselves.
        for (const auto& s : creditSections())
            for (const auto& e : s.entries)
                writePng(pack, rootImage(std::string("credits/") + e.icon),
                         std::string(e.icon) == "ploma" ? plomaIcon() : creditBadge(e));
        // One cell per achievement, left to right.
        const char* marks[7] = {"N", "1", "W1", "W2", "W3", "-D", "!"};
        // Cells are 150 wide and a star reaches 68 from its centre, which keeps neighbours apart.
        // An eighth mark means changing the array size, this width, the loop bound and the 6 in
        // the colour blend, which makes the last cell reach full pink.
        Canvas grid(150 * 7, 150);
        for (int i = 0; i < 7; ++i) {
            grid.outlinedPolygon(starPoints(i * 150 + 75.f, 75, 68, 52, 12),
                                 mix(hex(0xFFD24A), hex(0xFF6FB0), i / 6.f), hex(0x3A1A08), 4);
            Canvas w = bigWord(marks[i], 44, hex(0xFFFFFF), hex(0x3A1A08), 4);
            grid.blit(w, i * 150 + (150 - w.width()) / 2, (150 - w.height()) / 2);
        }
        writePng(pack, rootImage("achievementgrid"), grid);
        Canvas locked(150, 150);
        // The same star as in an achievement cell, in greys, so a locked entry has the outline of
        // an open one. The 90 by 110 lock at (30, 20) is centred in the square.
        locked.outlinedPolygon(starPoints(75, 75, 68, 52, 12), hex(0x60606A), hex(0x202024), 4);
        locked.blit(lockIcon(), 30, 20);
        writePng(pack, rootImage("lockedachievement"), locked);
    });
    // Story menu.
    jobs.push_back([&pack] {
        Canvas butt(1280, 400);
        butt.fillRect(0, 0, 1280, 400, hex(0xF9CF51));
        butt.blit(stripes(1280, 400, withAlpha(hex(0xFFFFFF), 0), withAlpha(hex(0xFFFFFF), 50)), 0, 0);
        writePng(pack, rootImage("butt"), butt);
        writePng(pack, rootImage("Menu_Tracks"), bigWord("TRACKS", 56, hex(0xE55777), hex(0x2A0A1A), 4));
        // The week's short name: the difficulty arrows stand right of the first picture, so the
        // pictures are narrow enough for arrows and slot to end inside the screen.
        for (const auto& w : names::weeks)
            writePng(
                pack, rootImage("storymenu/" + std::string(w.file)),
                fittedWord(upperCase(w.weekName), kWeekPictureWidth, 72, hex(0xFFFFFF), hex(0x203040), 6));
        // Only school has a scene of its own; any other background name gets the stage with a
        // floor and red curtains. Weeks that share a background would write the same picture to
        // the same path.
        for (const auto& w : names::weeks) {
            std::string bg(w.background);
            Canvas c(1280, 400);
            if (bg == "school") {
                // Smoothing is turned off before the first shape, so the sloping roof gets hard
                // pixel edges like the rest of the school scene.
                c.aa = false;
                c.gradientV(0, 0, 1280, 400, hex(0x8CC8F0), hex(0xE8F4FF));
                c.fillRect(300, 120, 680, 240, hex(0xD89868));
                // The roof overhangs the walls by 30 on each side, and its base at y = 126
                // overlaps the wall top at 120 so that no sky shows between them.
                c.fillPolygon({{270, 126}, {640, 30}, {1010, 126}}, hex(0x904830));
                c.fillRect(0, 350, 1280, 50, hex(0xF4F8FF));
            } else {
                c.gradientV(0, 0, 1280, 400, hex(0x1A1A2A), hex(0x3A3A50));
                c.fillRect(0, 300, 1280, 100, hex(0x5A4A3A));
                c.fillRect(0, 0, 180, 400, hex(0x8A1020)), c.fillRect(1100, 0, 180, 400, hex(0x8A1020));
            }
            writePng(pack, rootImage("menubackgrounds/menu_" + bg), c);
        }
        const Rgba diffColour[3] = {hex(0x60E060), hex(0xFFD040), hex(0xFF4060)};
        // Colours repeat after three, so a fourth difficulty would be green again.
        for (size_t i = 0; i < names::difficulties.size(); ++i) {
            // One name serves two ends: the lower-case copy becomes the file name and the
            // upper-case copy the word in the picture. A difficulty spelled Hard would be stored
            // as menudifficulties/hard and read HARD. menuRows lowers the name the same way.
            std::string d(names::difficulties[i]), lower = d, upper = d;
            for (auto& ch : lower)
                ch = char(std::tolower(static_cast<unsigned char>(ch)));
            for (auto& ch : upper)
                ch = char(std::toupper(static_cast<unsigned char>(ch)));
            writePng(pack, rootImage("menudifficulties/" + lower),
                     fittedWord(upper, kDifficultySlot, 80, diffColour[i % 3], hex(0x1A1A22), 6));
        }
        Atlas ui;
        ui.add("lock", lockIcon(), 2);
        ui.add("arrow left", arrowIcon(true, false), 2);
        ui.add("arrow push left", arrowIcon(true, true), 2);
        ui.add("arrow right", arrowIcon(false, false), 2);
        ui.add("arrow push right", arrowIcon(false, true), 2);
        ui.writeSparrow(pack, rootImage("campaign_menu_UI_assets"));
    });
    // Chart editor markers and the editor widgets.
    jobs.push_back([&pack] {
        Canvas ev(40, 40);
        ev.outlinedPolygon({{20, 3}, {37, 20}, {20, 37}, {3, 20}}, hex(0xFFD040), hex(0x202020), 3);
        // An exclamation mark centred on x = 20: a bar from y = 10 to 23 and a dot from 26 to 30.
        ev.fillRect(18, 10, 4, 13, hex(0x202020)), ev.fillRect(18, 26, 4, 4, hex(0x202020));
        writePng(pack, rootImage("eventArrow"), ev);
        // The five labels share one prefix, so a label is found by its position alone: 4th is the
        // first frame and 32nd the fifth. Reordering the list would put wrong labels on the
        // markers.
        Atlas q;
        for (const char* label : {"4th", "8th", "12th", "16th", "32nd"}) {
            Canvas c(64, 36);
            c.fillRoundRect(0, 0, 64, 36, 8, hex(0x202028));
            TextStyle st;
            st.face = Face::SansBold, st.size = 20, st.fill = hex(0xFFFFFF);
            drawTextCentred(c, 0, 64, 25, label, st);
            q.add("chart_quant", c);
        }
        q.writeSparrow(pack, rootImage("chart_quant"));
        // Widget pictures go to a path of their own, without rootImage. menuRows spells out the
        // same folder, and the file names below have to match widgetImages.
        const std::string ui = "flixel/flixel-ui/img/";
        Canvas box(16, 16, hex(0x000000));
        box.fillRect(1, 1, 14, 14, hex(0xF0F0F0));
        writePng(pack, ui + "box", box);
        // Nothing is drawn on this one, so it stays fully transparent.
        writePng(pack, ui + "invis", Canvas(5, 5));
        Canvas hi(5, 5, hex(0xFFFFFF, 90));
        hi.fillRect(1, 1, 3, 3, hex(0xFFFFFF, 60));
        writePng(pack, ui + "hilight", hi);
        // Dark, so that the editors' white labels read on their panels.
        Canvas chrome(16, 16, hex(0x8A8A98));
        chrome.fillRect(1, 1, 14, 14, hex(0x30303A));
        writePng(pack, ui + "chrome", chrome);
        // Buttons: normal, hover and pressed stacked.
        Canvas button(80, 60);
        const Rgba states[3] = {hex(0xE0E0E8), hex(0xF4F4FF), hex(0xB8B8C8)};
        for (int i = 0; i < 3; ++i) {
            // The dark fill covers the whole 20 pixel strip and the lighter one leaves a pixel
            // free on each side, so each state has a closed border and none runs into the next.
            button.fillRect(0, i * 20.f, 80, 20, hex(0x303038));
            button.fillRect(1, i * 20.f + 1, 78, 18, states[i]);
        }
        writePng(pack, ui + "button", button);
        Canvas tab(80, 60);
        // Unlike a button, the light area is 19 high and reaches the bottom of its strip, so a tab
        // has no dark line along its lower edge. The comma keeps both fills inside the loop, which
        // has no braces.
        for (int i = 0; i < 3; ++i)
            tab.fillRect(0, i * 20.f, 80, 20, hex(0x303038)),
                tab.fillRect(1, i * 20.f + 1, 78, 19, states[i]);
        writePng(pack, ui + "tab", tab);
        Canvas tabBack(16, 16, hex(0x303038));
        tabBack.fillRect(1, 1, 14, 14, hex(0xC8C8D0));
        writePng(pack, ui + "tab_back", tabBack);
        Canvas check(20, 20, hex(0x303038));
        check.fillRect(2, 2, 16, 16, hex(0xFFFFFF));
        writePng(pack, ui + "check_box", check);
        // Same size as check_box, with its points inside the white area, so the mark fits when
        // drawn at the box's own position.
        Canvas mark(20, 20);
        mark.polyline({{4, 10}, {8, 15}, {16, 4}}, 3, hex(0x20A040));
        writePng(pack, ui + "check_mark", mark);
        // Both signs share the horizontal bar and plus adds the vertical one. Each bar is centred
        // on 8, so the signs line up.
        for (auto [name, plus] : {std::pair{"plus_mark", true}, std::pair{"minus_mark", false}}) {
            Canvas m(16, 16);
            m.fillRect(3, 7, 10, 2, hex(0x202020));
            if (plus) m.fillRect(7, 3, 2, 10, hex(0x202020));
            writePng(pack, ui + name, m);
        }
        Canvas drop(16, 16);
        drop.fillPolygon({{3, 5}, {13, 5}, {8, 11}}, hex(0x202020));
        writePng(pack, ui + "dropdown_mark", drop);
        Canvas input(16, 16, hex(0x202020));
        input.fillRect(1, 1, 14, 14, hex(0xFFFFFF));
        writePng(pack, ui + "input", input);
    });
}

// Bare file names for the widget pictures that menuJobs writes. The list is kept by hand, so a new
// widget has to be added here as well or it gets no row.
std::vector<std::string> widgetImages() {
    return {"box",       "invis",      "hilight",   "chrome",     "button",        "tab",  "tab_back",
            "check_box", "check_mark", "plus_mark", "minus_mark", "dropdown_mark", "input"};
}

// Lists what menuJobs writes, one row per picture or atlas. Plain pictures need just their path;
// atlas rows also name the prefixes, which must equal the strings given to Atlas::add.
void menuRows(Rows& rows) {
    for (const char* k : {"titlebg0",    "titlebg1",        "menuBGoverlay",
                          "flashbg0",    "orbwell_logo",    "bufren",
                          "menuBG",      "menuDesat",       "mmbg",
                          "fpbgradient", "mmov2",           "fpshit",
                          "fpov3",       "menuDesat2",      "credshit",
                          "fpbg",        "credov",          "menuDesat3",
                          "awaov",       "achievementgrid", "lockedachievement",
                          "butt",        "Menu_Tracks",     "eventArrow"})
        rows.push_back(imageRow(rootImage(k)));
    // The last number is never above the count of frames added under a prefix: 31 for the dance,
    // which uses them all, and 4 for the logo, which has 8. Cutting frames in menuJobs means
    // checking the number here too.
    rows.push_back(atlasRow(rootImage("gfDanceTitle"), {"gfDance"}, 31));
    rows.push_back(atlasRow(rootImage("logoBumpin"), {"logo bumpin"}, 4));
    rows.push_back(atlasRow(rootImage("titleEnter"), {"Press Enter to Begin", "ENTER PRESSED"}, 4));
    rows.push_back(
        atlasRow(rootImage("MENU/shit"), {"storymode", "freeplay", "awards", "options", "credits"}, 2));
    // The same five names as in the job loop, each with its two prefixes built in the same way.
    for (std::string item : {"story_mode", "freeplay", "awards", "options", "credits"})
        rows.push_back(atlasRow(rootImage("mainmenu/menu_" + item), {item + " basic", item + " white"}, 2));
    for (const auto& w : names::weeks) {
        rows.push_back(imageRow(rootImage("storymenu/" + std::string(w.file))));
        rows.push_back(imageRow(rootImage("menubackgrounds/menu_" + std::string(w.background))));
    }
    // The file name is lower case whatever the spelling in the table, as in menuJobs; using the
    // name as it stands could miss the file where case matters.
    for (auto d : names::difficulties) {
        std::string lower(d);
        for (auto& ch : lower)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        rows.push_back(imageRow(rootImage("menudifficulties/" + lower)));
    }
    rows.push_back(atlasRow(rootImage("campaign_menu_UI_assets"),
                            {"lock", "arrow left", "arrow push left", "arrow right", "arrow push right"}, 1));
    for (const auto& n : creditIconNames())
        rows.push_back(imageRow(rootImage("credits/" + n)));
    rows.push_back(atlasRow(rootImage("chart_quant"), {"chart_quant"}, 5));
    for (const auto& n : widgetImages())
        rows.push_back(imageRow("flixel/flixel-ui/img/" + n));
}

} // namespace content::art
