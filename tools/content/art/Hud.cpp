// Play-screen interface art: bars, song cards, countdown, rating pop-ups,
// combo digits, the pause backdrop and the game-over backdrops.
#include "tools/content/Names.h"
#include "tools/content/art/Output.h"
#include "tools/content/art/Parts.h"
#include "tools/content/art/Text.h"

#include <cmath>

namespace content::art {

namespace {

// Draws the play screen's pictures in code and names them for the build. Small helpers each return
// a finished Canvas; hudJobs queues closures that call them and write the results as PNG files,
// and hudRows adds one image row for each file written. The two functions share no list of their
// own beyond the ratings and the song table, so a picture that is added, renamed or dropped has to
// be changed in both. Nothing is drawn until a queued job is run.
Canvas bar(int w, int h, Rgba border, Rgba inner) {
    Canvas c(w, h);
    c.fillRect(0, 0, float(w), float(h), border);
    c.fillRect(3, 3, float(w - 6), float(h - 6), inner);
    return c;
}

// Big outlined word for the countdown and the rating pop-ups.
Canvas word(const std::string& text, float size, Rgba fill, Rgba outline, int outlineW) {
    TextStyle st;
    st.face = Face::SansBold, st.size = size, st.fill = fill, st.outline = outlineW,
    st.outlineColor = outline;
    Canvas c = renderText(text, st, 6);
    // A light second outline makes the words pop on busy stages.
    c.outlineAlpha(3, hex(0xFFFFFF));
    return c;
}

// Renders small, at size 16 with a one pixel outline, then removes the soft edge that text
// smoothing leaves.
Canvas pixelWord(const std::string& text, Rgba fill) {
    TextStyle st;
    st.face = Face::Pixel, st.size = 16, st.fill = fill, st.outline = 1, st.outlineColor = hex(0x202028);
    Canvas c = renderText(text, st, 1);
    // Hard edges: the pixel screens draw it six times larger without smoothing.
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            // Alpha is cut at 110: a pixel at 110 keeps its colour and becomes fully opaque, one
            // at 109 is replaced by a default Rgba. No partly transparent pixel is left to show as
            // a blurred block when enlarged.
            Rgba p = c.get(x, y);
            c.set(x, y, p.a >= 110 ? withAlpha(p, 255) : Rgba{});
        }
    return c;
}

Canvas emoji() {
    Canvas c(300, 300);
    c.outlinedEllipse(150, 150, 120, 120, hex(0xFFD23A), hex(0x40300A), 8);
    c.fillEllipse(108, 120, 16, 24, hex(0x40300A));
    c.fillEllipse(192, 120, 16, 24, hex(0x40300A));
    std::vector<Pt> smile;
    // The mouth covers the middle 60 percent of a half turn, in 21 points. It starts near (93,
    // 199), sinks to (150, 220) at i = 10 and ends near (207, 199), so the corners sit higher than
    // the middle.
    for (int i = 0; i <= 20; ++i) {
        float t = 0.2f + 0.6f * i / 20.f;
        smile.push_back({150 - 70 * std::cos(t * 3.14159f), 170 + 50 * std::sin(t * 3.14159f)});
    }
    c.polyline(smile, 14, hex(0x40300A));
    return c;
}

// Backdrop pattern that repeats sideways behind menus and the pause screen.
Canvas pattern(int w, int h, Rgba a, Rgba b, int cell) {
    Canvas c(w, h, a);
    // Odd rows start one cell further right, which gives the checkerboard. Copies join sideways
    // only if w is a multiple of two cells: 1280 with cells of 80 holds exactly 8 pairs.
    for (int y = 0; y < h; y += cell)
        for (int x = (y / cell) % 2 * cell; x < w; x += cell * 2)
            c.fillRect(float(x), float(y), float(cell), float(cell), b);
    return c;
}

// Full-screen frame with a clear centre.
Canvas frameOverlay(Rgba edge, Rgba accent) {
    Canvas c(1280, 720);
    // Edge band and accent line together take 60 pixels at the top and at the bottom, so y from 60
    // to 660 stays transparent.
    c.fillRect(0, 0, 1280, 54, edge);
    c.fillRect(0, 666, 1280, 54, edge);
    c.fillRect(0, 54, 1280, 6, accent);
    c.fillRect(0, 660, 1280, 6, accent);
    for (int i = 0; i < 16; ++i)
        c.fillPolygon({{i * 90.f, 54}, {i * 90.f + 45, 54}, {i * 90.f + 20, 30}}, accent);
    return c;
}

// Both versions share the layout code; lit switches the colours and the seed, so the stones stand
// differently in each.
Canvas graveyard(bool lit) {
    Canvas c(1400, 800);
    c.gradientV(0, 0, 1400, 800, lit ? hex(0x4A3A78) : hex(0x0A0A14), lit ? hex(0xC89AD8) : hex(0x1E1830));
    c.fillCircle(1100, 170, 80, lit ? hex(0xFFF6D8) : hex(0x8888A0));
    Rng rng(lit ? 11 : 12);
    c.fillPolygon({{0, 640}, {300, 590}, {700, 620}, {1100, 580}, {1400, 630}, {1400, 800}, {0, 800}},
                  lit ? hex(0x3A2C4A) : hex(0x08080C));
    for (int i = 0; i < 9; ++i) {
        // x is drawn from the generator before h, and swapping them would move every stone. With
        // 150 between slots and at most 20 of shift either way, neighbours stay at least 110
        // apart, more than the 70 a stone is wide.
        float x = 80 + i * 150 + rng.uniform(-20, 20), h = rng.uniform(80, 130);
        Rgba stone = lit ? hex(0x9A94A8) : hex(0x2A2834);
        // The height h only moves the top: the base is at 640 - h + h + 20 = 660 for each stone,
        // below the ground line, so no stone floats.
        c.fillRoundRect(x, 640 - h, 70, h + 20, 30, stone);
        // Both bars of the cross are centred on the stone: 31 + 8 / 2 and 20 + 30 / 2 both give
        // 35, half of 70.
        c.fillRect(x + 31, 640 - h + 20, 8, 40, shade(stone, 0.6f));
        c.fillRect(x + 20, 640 - h + 32, 30, 8, shade(stone, 0.6f));
    }
    return c;
}

// These three arrays are read with the same index, so their order must match. The strings here are
// also file names, used by hudJobs and hudRows alike; the text that is seen comes from
// kRatingWord.
const char* kRatings[4] = {"sick", "good", "bad", "shit"};
const Rgba kRatingColour[4] = {hex(0x40E0FF), hex(0x60E060), hex(0xF0A030), hex(0xA06040)};
const char* kRatingWord[4] = {"SICK!!", "GOOD!", "BAD", "SHIT"};

} // namespace

// The closures keep a reference to pack, so it has to outlive the run of the jobs, not just this
// call.
void hudJobs(const Pack& pack, Jobs& jobs) {
    jobs.push_back([&pack] {
        writePng(pack, sharedImage("healthBar"), bar(601, 19, hex(0x000000), hex(0x303030)));
        // The overlay has the size and the 3 pixel edge of healthBar, so the two line up when
        // stacked. Its inside stays transparent apart from nine tick marks, at x = 60 to 540.
        Canvas ov(601, 19);
        ov.fillRect(0, 0, 601, 3, hex(0x181818)), ov.fillRect(0, 16, 601, 3, hex(0x181818));
        ov.fillRect(0, 0, 3, 19, hex(0x181818)), ov.fillRect(598, 0, 3, 19, hex(0x181818));
        for (int x = 60; x < 600; x += 60)
            ov.fillRect(float(x), 3, 2, 4, withAlpha(hex(0xFFFFFF), 140));
        writePng(pack, sharedImage("healthBarOV"), ov);
        writePng(pack, sharedImage("timeBar"), bar(400, 19, hex(0x000000), hex(0x202020)));
    });
    jobs.push_back([&pack] {
        for (const auto& s : names::songs) {
            Canvas card(500, 110);
            // The right side ends in a point at (500, 55), halfway down the card. The slanted part
            // begins at x = 470, and long titles are not shrunk to stay clear of it.
            card.fillPolygon({{0, 10}, {470, 10}, {500, 55}, {470, 100}, {0, 100}},
                             withAlpha(hex(0x101020), 220));
            card.fillRect(0, 10, 10, 90, hex(0xFF6FB0));
            TextStyle st;
            st.face = Face::SansBold, st.size = 40, st.outline = 3;
            drawText(card, 28, 62, std::string(s.name), st);
            TextStyle sub;
            sub.face = Face::Mono, sub.size = 22, sub.fill = hex(0xFFC0E0);
            drawText(card, 30, 90, "Talvi Engine", sub);
            writePng(pack, sharedImage("song/song-" + std::string(s.name)), card);
        }
    });
    jobs.push_back([&pack] {
        writePng(pack, sharedImage("emoji"), emoji());
        writePng(pack, sharedImage("ready"), word("READY?", 150, hex(0xFF5FA8), hex(0x301020), 10));
        writePng(pack, sharedImage("set"), word("SET!", 170, hex(0x5FD0FF), hex(0x102030), 10));
        writePng(pack, sharedImage("go"), word("GO!!", 200, hex(0xFFE040), hex(0x302810), 12));
        writePng(pack, sharedImage("pixelUI/ready-pixel"), pixelWord("READY?", hex(0xFF7FB8)));
        writePng(pack, sharedImage("pixelUI/set-pixel"), pixelWord("SET!", hex(0x7FD8FF)));
        // The GO!! picture is stored under the key date-pixel, and hudRows lists that same key.
        writePng(pack, sharedImage("pixelUI/date-pixel"), pixelWord("GO!!", hex(0xFFE060)));
    });
    jobs.push_back([&pack] {
        for (int i = 0; i < 4; ++i) {
            writePng(pack, sharedImage(kRatings[i]),
                     word(kRatingWord[i], 110, kRatingColour[i], hex(0x141420), 8));
            writePng(pack, sharedImage("pixelUI/" + std::string(kRatings[i]) + "-pixel"),
                     pixelWord(kRatingWord[i], kRatingColour[i]));
        }
        for (int d = 0; d < 10; ++d) {
            std::string n = std::to_string(d);
            TextStyle st;
            st.face = Face::SansBold, st.size = 110, st.fill = hex(0xFFFFFF), st.outline = 7,
            st.outlineColor = hex(0x202040);
            // The canvas size is fixed, so the ten smooth digits are equally wide and a combo
            // number keeps its spacing as it counts. The pixel digits take whatever size
            // renderText gives them.
            Canvas digit(84, 110);
            drawTextCentred(digit, 0, 84, 94, n, st);
            writePng(pack, sharedImage("num" + n), digit);
            writePng(pack, sharedImage("pixelUI/num" + n + "-pixel"), pixelWord(n, hex(0xFFFFFF)));
        }
    });
    jobs.push_back([&pack] {
        // The pause screen, the title and free play share the drifting pattern.
        writePng(pack, rootImage("mebg"),
                 pattern(1280, 880, withAlpha(hex(0x2A1040), 150), withAlpha(hex(0x48206A), 150), 80));
        writePng(pack, rootImage("fpov"), frameOverlay(hex(0x1C0C2C), hex(0xFF6FB0)));
        writePng(pack, sharedImage("stages/graveyard/layer-0"), graveyard(false));
        writePng(pack, sharedImage("stages/graveyard/layer0"), graveyard(true));
    });
}

// Keys are built here just as in hudJobs, from the same prefixes, rating names and song names. A
// row whose key differs by one character would name a picture that no job here writes.
void hudRows(Rows& rows) {
    for (const char* k :
         {"healthBar", "healthBarOV", "timeBar", "emoji", "ready", "set", "go", "pixelUI/ready-pixel",
          "pixelUI/set-pixel", "pixelUI/date-pixel", "stages/graveyard/layer-0", "stages/graveyard/layer0"})
        rows.push_back(imageRow(sharedImage(k)));
    for (const char* r : kRatings) {
        rows.push_back(imageRow(sharedImage(r)));
        rows.push_back(imageRow(sharedImage("pixelUI/" + std::string(r) + "-pixel")));
    }
    for (int d = 0; d < 10; ++d) {
        rows.push_back(imageRow(sharedImage("num" + std::to_string(d))));
        rows.push_back(imageRow(sharedImage("pixelUI/num" + std::to_string(d) + "-pixel")));
    }
    for (const auto& s : names::songs)
        rows.push_back(imageRow(sharedImage("song/song-" + std::string(s.name))));
    rows.push_back(imageRow(rootImage("mebg")));
    rows.push_back(imageRow(rootImage("fpov")));
}

} // namespace content::art
