// Notes, receptors, holds and splashes, in the normal and pixel skins and the
// hurt and shoot variants.
#include "tools/content/art/Output.h"
#include "tools/content/art/Parts.h"

#include <cmath>

namespace content::art {

namespace {

const char* kColour[4] = {"purple", "blue", "green", "red"};
const char* kDir[4] = {"LEFT", "DOWN", "UP", "RIGHT"};
const char* kLower[4] = {"left", "down", "up", "right"};
const Rgba kLane[4] = {hex(0xC24BDB), hex(0x00B4FF), hex(0x18D860), hex(0xF9393F)};
constexpr float kPi = 3.14159265f;
// Rotation that turns the left-pointing arrow toward each lane.
const float kAngle[4] = {0, -kPi / 2, kPi / 2, kPi};

enum class Skin { Normal, Hurt, Shoot };

std::vector<Pt> arrowPoints(float cx, float cy, float r, float angle) {
    static const Pt shape[] = {{-1, 0},       {-0.05f, -0.92f}, {-0.05f, -0.4f}, {0.92f, -0.4f},
                               {0.92f, 0.4f}, {-0.05f, 0.4f},   {-0.05f, 0.92f}};
    Xf x = Xf::rotate(angle).then(Xf::scale(r, r)).then(Xf::translate(cx, cy));
    std::vector<Pt> p;
    for (Pt s : shape)
        p.push_back(x(s));
    return p;
}

// One arrow: dark border, body, lighter inner band.
void drawArrow(Canvas& c, float cx, float cy, float r, int lane, Rgba body, Rgba border, float borderW) {
    float a = kAngle[lane];
    c.outlinedPolygon(arrowPoints(cx, cy, r, a), body, border, borderW);
    c.fillPolygon(arrowPoints(cx - 0.08f * r * std::cos(a), cy - 0.08f * r * std::sin(a), r * 0.55f, a),
                  shade(body, 1.35f));
}

Rgba skinBody(Skin s, int lane) {
    switch (s) {
    case Skin::Hurt:
        return mix(hex(0x3A0A14), kLane[lane], 0.15f);
    case Skin::Shoot:
        return mix(hex(0xB8B8C8), kLane[lane], 0.25f);
    default:
        return kLane[lane];
    }
}

void skinMark(Canvas& c, Skin s, float cx, float cy, float r) {
    if (s == Skin::Hurt) {
        c.line({cx - r * 0.3f, cy - r * 0.3f}, {cx + r * 0.3f, cy + r * 0.3f}, r * 0.14f, hex(0xFF3030));
        c.line({cx + r * 0.3f, cy - r * 0.3f}, {cx - r * 0.3f, cy + r * 0.3f}, r * 0.14f, hex(0xFF3030));
    } else if (s == Skin::Shoot) {
        c.outlinedEllipse(cx, cy, r * 0.22f, r * 0.22f, hex(0xFFD040), hex(0x202020), r * 0.05f);
        c.fillCircle(cx, cy, r * 0.07f, hex(0x202020));
    }
}

Canvas noteHead(Skin s, int lane) {
    Canvas c(160, 160);
    drawArrow(c, 80, 80, 70, lane, skinBody(s, lane), hex(0x141418), 7);
    skinMark(c, s, 80, 80, 70);
    return c;
}

Canvas holdPiece(Skin s, int lane, bool end) {
    Canvas c(50, end ? 64 : 44);
    Rgba body = skinBody(s, lane);
    if (end) {
        c.fillRoundRect(4, -20, 42, 80, 20, hex(0x141418));
        c.fillRoundRect(9, -20, 32, 75, 15, body);
        c.fillRect(18, 0, 8, 40, shade(body, 1.3f));
    } else {
        c.fillRect(4, 0, 42, 44, hex(0x141418));
        c.fillRect(9, 0, 32, 44, body);
        c.fillRect(18, 0, 8, 44, shade(body, 1.3f));
    }
    return c;
}

void addNoteFrames(Atlas& a, Skin s) {
    for (int l = 0; l < 4; ++l)
        a.add(std::string(kColour[l]) + "0", noteHead(s, l));
    for (int l = 0; l < 4; ++l) {
        a.add(std::string(kColour[l]) + " hold piece", holdPiece(s, l, false));
        // The purple end keeps the misspelt prefix the game asks for.
        a.add(l == 0 ? "pruple end hold" : std::string(kColour[l]) + " hold end", holdPiece(s, l, true));
    }
    // Receptors: grey at rest, pale lane colour pressed, bright lane colour with a glow on confirm.
    for (int l = 0; l < 4; ++l) {
        Canvas st(160, 160);
        drawArrow(st, 80, 80, 68, l, hex(0x8796A8), hex(0x1E2630), 6);
        a.add(std::string("arrow") + kDir[l], st);
        const float pressScale[4] = {0.86f, 0.82f, 0.84f, 0.86f};
        for (float k : pressScale) {
            Canvas p(160, 160);
            drawArrow(p, 80, 80, 68 * k, l, mix(hex(0x8796A8), kLane[l], 0.45f), hex(0x1E2630), 6);
            a.add(std::string(kLower[l]) + " press", p);
        }
        for (int f = 0; f < 4; ++f) {
            Canvas q(230, 230);
            float glow = 1.f - f * 0.22f;
            q.fillCircle(115, 115, 98, withAlpha(shade(kLane[l], 1.5f), uint8_t(110 * glow)));
            drawArrow(q, 115, 115, 74 - f * 2, l, shade(kLane[l], 1.15f), hex(0xFFFFFF), 7);
            a.add(std::string(kLower[l]) + " confirm", q);
        }
    }
}

Canvas splashFrame(Skin s, int lane, int variant, int f) {
    Canvas c(260, 260);
    Rgba col = s == Skin::Hurt ? hex(0xE02030) : s == Skin::Shoot ? hex(0xFFC830) : kLane[lane];
    float t = (f + 1) / 5.f;
    uint8_t alpha = uint8_t(255 * (1.1f - t));
    float rot = variant == 1 ? 0.f : kPi / 8;
    float outer = 40 + 85 * t, inner = 18 + 45 * t;
    c.fillPolygon(starPoints(130, 130, outer, inner, variant == 1 ? 8 : 6, rot + t * 0.3f),
                  withAlpha(col, alpha));
    c.fillPolygon(starPoints(130, 130, outer * 0.55f, inner * 0.6f, variant == 1 ? 8 : 6, rot + 0.2f),
                  withAlpha(shade(col, 1.6f), alpha));
    Rng rng(uint32_t(lane * 31 + variant * 7 + 3));
    for (int i = 0; i < 6; ++i) {
        float ang = rng.uniform(0, 2 * kPi), dist = (60 + rng.uniform(0, 40)) * t + 20;
        c.fillCircle(130 + std::cos(ang) * dist, 130 + std::sin(ang) * dist, 9 * (1.2f - t),
                     withAlpha(col, alpha));
    }
    return c;
}

void writeSplashes(const Pack& pack, const std::string& name, Skin s) {
    Atlas a;
    for (int v = 1; v <= 2; ++v)
        for (int l = 0; l < 4; ++l)
            for (int f = 0; f < 4; ++f)
                a.add("note splash " + std::string(kColour[l]) + " " + std::to_string(v),
                      splashFrame(s, l, v, f));
    a.writeSparrow(pack, sharedImage(name));
}

// Pixel skins: a 4x5 grid of 17-pixel cells and a 4x2 grid of 7x6 hold cells.
void writePixelNotes(const Pack& pack, const std::string& prefix, Skin s) {
    Canvas grid(17 * 4, 17 * 5);
    grid.aa = false;
    for (int l = 0; l < 4; ++l) {
        Rgba body = skinBody(s, l);
        auto cell = [&](int row, Rgba fill, Rgba border, float r) {
            float cx = l * 17 + 8.5f, cy = row * 17 + 8.5f;
            grid.outlinedPolygon(arrowPoints(cx, cy, r, kAngle[l]), fill, border, 1.2f);
        };
        cell(0, hex(0x8796A8), hex(0x1E2630), 6.6f);
        cell(1, body, hex(0x141418), 7.f);
        cell(2, mix(hex(0x8796A8), kLane[l], 0.45f), hex(0x1E2630), 5.8f);
        cell(3, shade(kLane[l], 1.2f), hex(0xFFFFFF), 7.2f);
        cell(4, shade(kLane[l], 1.6f), hex(0xFFFFFF), 6.8f);
    }
    writePng(pack, sharedImage("pixelUI/" + prefix + "NOTE_assets"), grid);

    Canvas ends(7 * 4, 6 * 2);
    ends.aa = false;
    for (int l = 0; l < 4; ++l) {
        Rgba body = skinBody(s, l);
        ends.fillRect(l * 7 + 1, 0, 5, 6, hex(0x141418));
        ends.fillRect(l * 7 + 2, 0, 3, 6, body);
        ends.fillRect(l * 7 + 1, 6, 5, 4, hex(0x141418));
        ends.fillRect(l * 7 + 2, 6, 3, 3, body);
    }
    writePng(pack, sharedImage("pixelUI/" + prefix + "NOTE_assetsENDS"), ends);
}

std::vector<std::string> notePrefixes() {
    std::vector<std::string> p;
    for (int l = 0; l < 4; ++l)
        p.push_back(std::string(kColour[l]) + "0");
    for (int l = 0; l < 4; ++l)
        p.push_back(std::string(kColour[l]) + " hold piece");
    p.push_back("pruple end hold");
    for (int l = 1; l < 4; ++l)
        p.push_back(std::string(kColour[l]) + " hold end");
    for (int l = 0; l < 4; ++l)
        p.push_back(std::string("arrow") + kDir[l]);
    return p;
}

} // namespace

void notesJobs(const Pack& pack, Jobs& jobs) {
    const std::pair<const char*, Skin> skins[] = {
        {"", Skin::Normal}, {"HURT", Skin::Hurt}, {"SHOOT", Skin::Shoot}};
    for (auto [prefix, skin] : skins) {
        jobs.push_back([&pack, prefix = std::string(prefix), skin = skin] {
            Atlas a;
            addNoteFrames(a, skin);
            a.writeSparrow(pack, sharedImage(prefix + "NOTE_assets"));
            // The note colour menu shows the default skin before any song sets the shared library.
            if (prefix.empty()) a.writeSparrow(pack, rootImage("NOTE_assets"));
        });
        jobs.push_back([&pack, prefix = std::string(prefix), skin = skin] {
            writeSplashes(pack, prefix + "noteSplashes", skin);
            writePixelNotes(pack, prefix, skin);
        });
    }
}

void notesRows(Rows& rows) {
    std::vector<std::string> press, splash;
    for (int l = 0; l < 4; ++l) {
        press.push_back(std::string(kLower[l]) + " press");
        press.push_back(std::string(kLower[l]) + " confirm");
        for (int v = 1; v <= 2; ++v)
            splash.push_back("note splash " + std::string(kColour[l]) + " " + std::to_string(v));
    }
    for (std::string p : {"", "HURT", "SHOOT"}) {
        rows.push_back(atlasRow(sharedImage(p + "NOTE_assets"), notePrefixes()));
        rows.push_back(atlasRow(sharedImage(p + "NOTE_assets"), press, 3));
        rows.push_back(atlasRow(sharedImage(p + "noteSplashes"), splash, 3));
        rows.push_back(imageRow(sharedImage("pixelUI/" + p + "NOTE_assets")));
        rows.push_back(imageRow(sharedImage("pixelUI/" + p + "NOTE_assetsENDS")));
    }
    rows.push_back(atlasRow(rootImage("NOTE_assets"), notePrefixes()));
}

} // namespace content::art
