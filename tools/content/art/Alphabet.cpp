// The sprite-letter atlas and the animated check box of the list menus.
#include "tools/content/art/Output.h"
#include "tools/content/art/Parts.h"
#include "tools/content/art/Text.h"

#include <cmath>

namespace content::art {

namespace {

const std::string kLetters = "abcdefghijklmnopqrstuvwxyz";
const std::string kDigits = "1234567890";
const std::string kSymbols = "|~#$%()*+-:;<=>@[]^_.,'!?";

struct Glyph {
    std::string prefix;
    char ch;
    bool bold;
};

std::string plainSymbol(char s) {
    switch (s) {
    case '!':
        return "exclamation point";
    case '#':
        return "hashtag";
    case '\'':
        return "apostraphie";
    case ',':
        return "comma";
    case '.':
        return "period";
    case '?':
        return "question mark";
    default:
        return std::string(1, s);
    }
}

std::string boldSymbol(char s) {
    switch (s) {
    case '!':
        return "EXCLAMATION POINT bold";
    case '\'':
        return "APOSTRAPHIE bold";
    case '.':
        return "PERIOD bold";
    case '?':
        return "QUESTION MARK bold";
    default:
        return std::string("bold ") + s;
    }
}

std::vector<Glyph> glyphs() {
    std::vector<Glyph> g;
    for (char c : kLetters) {
        char up = char(c - 'a' + 'A');
        g.push_back({std::string(1, c) + " lowercase", c, false});
        g.push_back({std::string(1, up) + " capital", up, false});
        g.push_back({std::string(1, up) + " bold", up, true});
    }
    for (char d : kDigits) {
        g.push_back({std::string(1, d), d, false});
        g.push_back({std::string("bold") + d, d, true});
    }
    for (char s : kSymbols) {
        g.push_back({plainSymbol(s), s, false});
        g.push_back({boldSymbol(s), s, true});
    }
    return g;
}

// Fixed-height frames so that letters of one style share a baseline:
// bold letters are placed by their top, plain ones by their bottom.
Canvas glyphFrame(const Glyph& g, int wobble) {
    TextStyle st;
    int height, baseline, margin;
    if (g.bold) {
        // Sizes keep the long option rows with their values and markers inside the screen.
        st.face = Face::SansBold, st.size = 66, st.fill = hex(0xFFFFFF), st.outline = 5;
        height = 78, baseline = 62, margin = 4;
    } else {
        st.face = Face::Sans, st.size = 56, st.fill = hex(0x101018);
        height = 72, baseline = 58, margin = 2;
    }
    // The game moves a few symbols by fixed amounts after placing them: the art makes up for it.
    // A bold "(" is drawn 58 px right of its box and the next letter starts 65 px early, so its
    // glyph keeps to the left with room behind it; a bold ")" is drawn 32 px left of where it
    // stands, so its glyph keeps to the right. A bold minus goes 20 px down and a plain one 16 px up:
    // drawn higher and lower, both end at mid height.
    int left = margin, right = margin, lift = 0;
    if (g.bold && g.ch == '(') left = 10, right = 62;
    if (g.bold && g.ch == ')') left = 36, right = 4;
    if (g.ch == '-') lift = g.bold ? 26 : -16;
    std::string s(1, g.ch);
    int w = int(std::ceil(textWidth(s, st))) + left + right;
    Canvas c(std::max(w, 12), height);
    drawText(c, float(left), float(baseline + wobble - lift), s, st);
    return c;
}

} // namespace

void alphabetJobs(const Pack& pack, Jobs& jobs) {
    jobs.push_back([&pack] {
        Atlas a;
        // Two frames per letter with a small bob, looping at 24 frames per second.
        for (const auto& g : glyphs()) {
            a.add(g.prefix, glyphFrame(g, 0));
            a.add(g.prefix, glyphFrame(g, g.bold ? -2 : -1));
        }
        a.writeSparrow(pack, rootImage("alphabet"));
    });
    jobs.push_back([&pack] {
        Atlas a;
        auto frame = [](float checkProgress, float squash) {
            Canvas c(150, 150);
            float s = 1 - squash;
            float x = 75 - 55 * s, w = 110 * s;
            c.fillRoundRect(x, 20 + 55 * squash, w, 110 * s, 14, hex(0x1A1A1A));
            c.fillRoundRect(x + 8, 28 + 55 * squash, w - 16, 110 * s - 16, 8, hex(0xF4F4F4));
            if (checkProgress > 0) {
                // The check mark grows from its short stroke into the long one.
                Pt a{40, 78}, b{66, 104}, e{118, 36};
                float t1 = std::min(checkProgress * 2, 1.f), t2 = std::max(0.f, checkProgress * 2 - 1);
                Pt m{a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1};
                c.line(a, m, 18, hex(0x20C040));
                if (t2 > 0) c.line(b, {b.x + (e.x - b.x) * t2, b.y + (e.y - b.y) * t2}, 18, hex(0x20C040));
            }
            return c;
        };
        a.add("checkbox0", frame(0, 0), 2);
        for (int i = 0; i < 8; ++i)
            a.add("checkbox anim0", frame((i + 1) / 8.f, i < 2 ? 0.06f * (i + 1) : 0));
        for (int i = 0; i < 8; ++i)
            a.add("checkbox anim reverse", frame(1 - (i + 1) / 8.f, i < 2 ? 0.06f * (i + 1) : 0));
        a.add("checkbox finish", frame(1, 0), 2);
        a.writeSparrow(pack, rootImage("checkboxanim"));
    });
}

void alphabetRows(Rows& rows) {
    std::vector<std::string> prefixes;
    for (const auto& g : glyphs())
        prefixes.push_back(g.prefix);
    rows.push_back(atlasRow(rootImage("alphabet"), prefixes, 2));
    rows.push_back(atlasRow(rootImage("checkboxanim"), {"checkbox0", "checkbox finish"}, 1));
    rows.push_back(atlasRow(rootImage("checkboxanim"), {"checkbox anim reverse", "checkbox anim0"}, 6));
}

} // namespace content::art
