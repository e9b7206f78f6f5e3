// Stage files and the images and animated props of the built-in stages.
#include "tools/content/art/Characters.h"
#include "tools/content/art/Output.h"
#include "tools/content/art/Parts.h"

#include <cmath>
#include <functional>

namespace content::art {

namespace {

constexpr float kPi = 3.14159265f;

enum class Role { Sky, Backdrop, Far, Mid, Near, Floor, Light, Curtain, Trees };

struct Palette {
    Rgba top, bottom, a, b, c;
};

// One generic painter gives every still layer its look; the role picks the shapes
// and the palette and seed make each stage's layers distinct.
Canvas paintLayer(int w, int h, Role role, const Palette& p, uint32_t seed) {
    Canvas c(w, h);
    Rng rng(seed);
    switch (role) {
    case Role::Sky:
        c.gradientV(0, 0, w, h, p.top, p.bottom);
        for (int i = 0; i < 60; ++i)
            c.fillCircle(rng.uniform(0, float(w)), rng.uniform(0, h * 0.6f), rng.uniform(1, 3),
                         withAlpha(p.c, 180));
        c.fillCircle(w * 0.75f, h * 0.2f, h * 0.07f, withAlpha(p.c, 230));
        break;
    case Role::Backdrop:
    case Role::Far:
        // A backdrop is the far row of shapes on an opaque wall or sky.
        if (role == Role::Backdrop) c.gradientV(0, 0, w, h, p.top, p.bottom);
        for (float x = 0; x < w;) {
            float bw = rng.uniform(w * 0.04f, w * 0.09f), bh = rng.uniform(h * 0.25f, h * 0.55f);
            c.fillRect(x, h * 0.85f - bh, bw, bh + h * 0.15f, p.a);
            for (float wy = h * 0.85f - bh + 20; wy < h * 0.8f; wy += 40)
                for (float wx = x + 12; wx < x + bw - 18; wx += 30)
                    if (rng.next() % 3) c.fillRect(wx, wy, 14, 20, withAlpha(p.c, 160));
            x += bw + rng.uniform(4, 30);
        }
        break;
    case Role::Mid: {
        std::vector<Pt> hill{{0, float(h)}};
        for (int i = 0; i <= 12; ++i)
            hill.push_back({w * i / 12.f, h * (0.55f + 0.15f * std::sin(i * 1.3f + seed))});
        hill.push_back({float(w), float(h)});
        c.fillPolygon(hill, p.a);
        for (int i = 0; i < 10; ++i) {
            float x = rng.uniform(0, float(w)), y = h * rng.uniform(0.55f, 0.8f);
            c.fillRect(x, y - 120, 90, 140, p.b);
            c.fillPolygon({{x - 15, y - 120}, {x + 45, y - 175}, {x + 105, y - 120}}, shade(p.b, 0.7f));
            c.fillRect(x + 30, y - 80, 28, 34, withAlpha(p.c, 200));
        }
        break;
    }
    case Role::Near:
        c.fillRect(0, h * 0.7f, float(w), h * 0.3f, p.a);
        for (int i = 0; i < 8; ++i) {
            float x = rng.uniform(0, float(w) - 200), bh = rng.uniform(h * 0.15f, h * 0.35f);
            c.fillRoundRect(x, h * 0.7f - bh, 200, bh + 20, 18, p.b);
            c.fillRect(x + 20, h * 0.7f - bh + 20, 160, 12, shade(p.b, 1.3f));
        }
        break;
    case Role::Floor:
        c.gradientV(0, int(h * 0.2f), w, int(h * 0.8f) + 1, p.a, p.b);
        for (int i = 0; i < 14; ++i) {
            float x = w * i / 13.f;
            c.line({x, h * 0.2f}, {w / 2 + (x - w / 2) * 1.6f, float(h)}, 4, withAlpha(p.c, 90));
        }
        c.fillRect(0, h * 0.2f, float(w), 10, shade(p.a, 1.3f));
        break;
    case Role::Light:
        for (int i = 0; i < 5; ++i) {
            float x = w * (0.1f + 0.2f * i);
            c.fillPolygon({{x - 30, 0}, {x + 30, 0}, {x + 220, float(h)}, {x - 220, float(h)}},
                          withAlpha(p.c, 38));
        }
        c.fillEllipse(w / 2.f, h * 0.9f, w * 0.45f, h * 0.12f, withAlpha(p.c, 40));
        break;
    case Role::Curtain:
        for (int side = 0; side < 2; ++side) {
            float x0 = side ? w * 0.82f : 0;
            c.fillRect(x0, 0, w * 0.18f, float(h), p.a);
            for (int f = 0; f < 6; ++f)
                c.fillRect(x0 + f * w * 0.03f, 0, w * 0.012f, float(h), shade(p.a, 0.75f));
        }
        c.fillRect(0, 0, float(w), h * 0.12f, shade(p.a, 0.85f));
        for (int i = 0; i < 30; ++i)
            c.fillCircle(w * i / 29.f, h * 0.12f, w * 0.02f, shade(p.a, 0.85f));
        break;
    case Role::Trees:
        for (int i = 0; i < 12; ++i) {
            float x = rng.uniform(0, float(w)), th = rng.uniform(h * 0.3f, h * 0.7f);
            c.fillRect(x - 18, h - th, 36, th, p.b);
            c.fillCircle(x, h - th, rng.uniform(90, 170), p.a);
            c.fillCircle(x - 60, h - th + 50, rng.uniform(60, 110), shade(p.a, 0.85f));
        }
        break;
    }
    return c;
}

struct Layer {
    std::string key; // under images/
    int w, h;
    Role role;
    Palette pal;
    uint32_t seed;
};

const Palette kClub{hex(0x140828), hex(0x3A1058), hex(0x281848), hex(0x4A2A70), hex(0xFF60C0)};
const Palette kClubDark{hex(0x06020C), hex(0x120620), hex(0x100818), hex(0x1C1028), hex(0x603060)};
const Palette kSpooky{hex(0x0A1A10), hex(0x2A4020), hex(0x1A2A18), hex(0x3A3020), hex(0xF08020)};
const Palette kVirus{hex(0x001A08), hex(0x104020), hex(0x0A3018), hex(0x205A30), hex(0x40FF80)};
const Palette kFavela{hex(0x60A8E8), hex(0xF0C890), hex(0xC87850), hex(0xE0A060), hex(0xFFF0A0)};
const Palette kDay{hex(0x78C8F8), hex(0xE8F4FF), hex(0xD08858), hex(0xF0B878), hex(0xFFFFFF)};
const Palette kNight{hex(0x080C28), hex(0x283060), hex(0x302848), hex(0x484070), hex(0xFFE080)};
const Palette kForest{hex(0x103018), hex(0x60A070), hex(0x205A28), hex(0x4A3018), hex(0xE0FFB0)};

std::vector<Layer> centredLayers() {
    std::vector<Layer> v;
    auto five = [&](const std::string& dir, const std::string& suffix, const Palette& p, uint32_t seed) {
        const Role roles[5] = {Role::Sky, Role::Floor, Role::Near, Role::Light, Role::Curtain};
        for (int i = 0; i < 5; ++i)
            v.push_back({"stages/" + dir + "/layer" + std::to_string(i + 1) + suffix, 2300, 1300, roles[i], p,
                         seed + i});
    };
    five("balada", "", kClub, 10);
    five("balada", "D", kClubDark, 20);
    v.push_back({"stages/balada/light", 2300, 1300, Role::Light, kClub, 30});
    v.push_back({"stages/baladamedo/layer0", 2300, 1300, Role::Sky, kSpooky, 40});
    v.push_back({"stages/baladamedo/layer1", 2300, 1300, Role::Floor, kSpooky, 41});
    v.push_back({"stages/baladamedo/layer1virus", 2300, 1300, Role::Floor, kVirus, 42});
    v.push_back({"stages/baladamedo/screen", 1280, 720, Role::Light, kVirus, 43});
    const std::pair<const char*, Palette> favelas[] = {
        {"favela", kFavela}, {"faveladia", kDay}, {"favelanoite", kNight}};
    uint32_t seed = 50;
    for (auto& [dir, pal] : favelas) {
        const std::pair<const char*, Role> layers[] = {
            {"layer0", Role::Sky},   {"layer6", Role::Far},  {"layer52", Role::Far}, {"layer5", Role::Mid},
            {"layer42", Role::Mid},  {"layer4", Role::Mid},  {"layer3", Role::Near}, {"layer2", Role::Near},
            {"layer1", Role::Floor}, {"layer7", Role::Light}};
        for (auto& [name, role] : layers)
            v.push_back({std::string("stages/") + dir + "/" + name, 2100, 1200, role, pal, seed++});
    }
    const Role forest[9] = {Role::Sky,  Role::Far,   Role::Mid,   Role::Trees, Role::Trees,
                            Role::Near, Role::Floor, Role::Trees, Role::Light};
    for (int i = 0; i < 9; ++i)
        v.push_back(
            {"stages/floresta/layer" + std::to_string(i), 2800, 1550, forest[i], kForest, 80u + uint32_t(i)});
    // Classic stages.
    const Palette stagePal{hex(0x1A1A2A), hex(0x2A2A3E), hex(0x5A4A3A), hex(0x3A2E24), hex(0xFFF0C0)};
    v.push_back({"stageback", 2600, 1300, Role::Backdrop, stagePal, 90});
    v.push_back({"stagefront", 2200, 700, Role::Floor, stagePal, 91});
    v.push_back(
        {"stagecurtains", 2800, 1500, Role::Curtain, {{}, {}, hex(0x8A1020), hex(0x600A18), hex(0)}, 92});
    const Palette city{hex(0x10142A), hex(0x3A2A50), hex(0x1A1E38), hex(0x2A2A48), hex(0xFFD070)};
    v.push_back({"philly/city", 2600, 1100, Role::Backdrop, city, 100});
    v.push_back({"philly/behindTrain", 2600, 1000, Role::Near, city, 101});
    v.push_back({"philly/street",
                 2600,
                 1000,
                 Role::Floor,
                 {{}, {}, hex(0x3A3A48), hex(0x22222C), hex(0xB0B0C0)},
                 102});
    const Palette sunset{hex(0xF06A50), hex(0xFFC070), hex(0x804060), hex(0xA05070), hex(0xFFF0C0)};
    v.push_back({"limo/limoSunset", 2800, 1200, Role::Sky, sunset, 110});
    const Palette mall{hex(0x402050), hex(0x806090), hex(0xD0C0E0), hex(0xA08AB8), hex(0xFFF0F0)};
    v.push_back({"christmas/bgWalls", 3000, 1600, Role::Backdrop, mall, 120});
    v.push_back({"christmas/bgEscalator", 3000, 1500, Role::Near, mall, 121});
    v.push_back({"christmas/fgSnow",
                 3000,
                 500,
                 Role::Floor,
                 {{}, {}, hex(0xF4F8FF), hex(0xD8E4F4), hex(0xFFFFFF)},
                 122});
    const Palette evil{hex(0x100008), hex(0x400018), hex(0x300010), hex(0x200008), hex(0xFF2040)};
    v.push_back({"christmas/evilBG", 3000, 1600, Role::Backdrop, evil, 130});
    v.push_back({"christmas/evilSnow",
                 2400,
                 500,
                 Role::Floor,
                 {{}, {}, hex(0xD0C8D8), hex(0x806880), hex(0xFF2040)},
                 131});
    v.push_back({"halloween_bg_low", 2200, 1300, Role::Mid, kSpooky, 140});
    return v;
}

// A still object on a transparent canvas.
Canvas lamp(bool cold) {
    Canvas c(300, 520);
    c.fillRect(140, 120, 20, 400, hex(0x303038));
    c.fillPolygon({{60, 40}, {240, 40}, {200, 140}, {100, 140}}, hex(0x404050));
    c.fillPolygon({{100, 140}, {200, 140}, {300, 520}, {0, 520}},
                  withAlpha(cold ? hex(0xA0D0FF) : hex(0xFFF0B0), 70));
    return c;
}

Canvas tree(Rgba leaf, bool star) {
    Canvas c(600, 900);
    c.fillRect(270, 700, 60, 200, hex(0x5A3A20));
    for (int i = 0; i < 4; ++i) {
        float y = 120 + i * 150.f, half = 120 + i * 70.f;
        c.fillPolygon({{300, y}, {300 + half, y + 260}, {300 - half, y + 260}}, shade(leaf, 1 - i * 0.08f));
    }
    Rng rng(star ? 5 : 6);
    for (int i = 0; i < 24; ++i)
        c.fillCircle(rng.uniform(150, 450), rng.uniform(250, 750), 12,
                     rng.next() % 2 ? hex(0xFF4040) : hex(0xFFE040));
    if (star) c.fillPolygon(starPoints(300, 110, 60, 26, 5), hex(0xFFE040));
    return c;
}

Canvas vehicle(int w, int h, Rgba body, float wheelTurn, bool bus) {
    Canvas c(w, h);
    float top = bus ? h * 0.05f : h * 0.35f;
    c.outlinedPolygon(roundRectPoints(w * 0.03f, top, w * 0.94f, h * 0.7f - top, 30), body, hex(0x1A1A22), 6);
    if (!bus)
        c.outlinedPolygon({{w * 0.25f, top}, {w * 0.35f, h * 0.1f}, {w * 0.7f, h * 0.1f}, {w * 0.8f, top}},
                          shade(body, 0.85f), hex(0x1A1A22), 6);
    for (float x = w * 0.1f; x < w * 0.85f; x += bus ? w * 0.12f : w * 0.3f)
        c.fillRoundRect(x, bus ? h * 0.15f : h * 0.16f, bus ? w * 0.09f : w * 0.18f, h * 0.2f, 8,
                        hex(0xA0D8F0));
    for (float x : {w * 0.22f, w * 0.78f}) {
        c.fillCircle(x, h * 0.72f, h * 0.16f, hex(0x1A1A22));
        c.fillCircle(x, h * 0.72f, h * 0.08f, hex(0x9098A8));
        c.line({x, h * 0.72f},
               {x + std::cos(wheelTurn) * h * 0.08f, h * 0.72f + std::sin(wheelTurn) * h * 0.08f}, 6,
               hex(0x1A1A22));
    }
    return c;
}

Canvas figureFrame(int w, int h, float scale, const Look& look, const Pose& pose) {
    Canvas c(w, h);
    drawFigure(c, {w / 2.f, h - 6.f}, scale, look, pose);
    return c;
}

// One piece of a henchman (0 leg, 1 arm, 2 head) turned by `angle` about the frame's centre.
Canvas spinningPiece(int piece, float angle, const Look& look) {
    Canvas c(160, 160);
    Xf turn = Xf::rotateAbout(angle, {80, 80});
    auto box = [&](float x0, float y0, float x1, float y1, Rgba fill) {
        c.outlinedPolygon({turn({x0, y0}), turn({x1, y0}), turn({x1, y1}), turn({x0, y1})}, fill,
                          hex(0x101010), 3);
    };
    switch (piece) {
    case 0:
        box(66, 25, 94, 125, look.pants);
        box(60, 120, 110, 138, look.shoes);
        break;
    case 1:
        box(70, 30, 90, 112, look.shirt);
        c.outlinedEllipse(turn({80, 122}).x, turn({80, 122}).y, 13, 13, look.skin, hex(0x101010), 3);
        break;
    default: {
        c.outlinedEllipse(80, 80, 42, 46, look.skin, hex(0x101010), 3);
        for (float side : {-16.f, 16.f}) {
            Pt e = {80 + side, 70};
            c.line(turn({e.x - 7, e.y - 7}), turn({e.x + 7, e.y + 7}), 4, hex(0x101010));
            c.line(turn({e.x - 7, e.y + 7}), turn({e.x + 7, e.y - 7}), 4, hex(0x101010));
        }
        c.line(turn({64, 102}), turn({96, 102}), 4, hex(0x101010));
        break;
    }
    }
    return c;
}

Pose dancePose(int i, int n, bool right) {
    Pose p;
    float t = std::sin(float(i) / float(n - 1) * kPi);
    float s = right ? 1.f : -1.f;
    p.lean = s * 10 * t, p.bob = 8 * t, p.armL = 40 + (right ? 20 : 80) * t,
    p.armR = 40 + (right ? 80 : 20) * t;
    p.mouth = 0.4f * t;
    return p;
}

Look crowdLook(uint32_t seed) {
    Rng r(seed);
    Look l;
    const Rgba shirts[6] = {hex(0xE04060), hex(0x40A0E0), hex(0x60C060),
                            hex(0xF0C040), hex(0xA060E0), hex(0xF08040)};
    const Hair hairs[5] = {Hair::Long, Hair::Bun, Hair::Slick, Hair::Spiky, Hair::Beanie};
    l.shirt = shirts[r.next() % 6], l.hair = hex(0x3A2418 + (r.next() % 3) * 0x202010),
    l.style = hairs[r.next() % 5];
    l.accent = shirts[r.next() % 6], l.mic = false, l.facingRight = r.next() % 2;
    return l;
}

// A row of crowd figures in one frame.
Canvas crowd(int w, int h, int count, float scale, uint32_t seed, const std::function<Pose(int who)>& pose,
             bool pixel = false) {
    Canvas c(w, h);
    c.aa = !pixel;
    for (int k = 0; k < count; ++k)
        drawFigure(c, {w * (k + 0.5f) / count, h - 4.f}, scale, crowdLook(seed + uint32_t(k)), pose(k));
    return c;
}

struct AnimAtlas {
    std::string key;
    std::function<void(Atlas&)> fill;
    std::vector<std::pair<std::string, int>> required; // prefix, min frames
};

std::vector<AnimAtlas> animatedProps() {
    std::vector<AnimAtlas> v;
    auto speakers = [](Atlas& a, const std::string& prefix, Rgba glow) {
        for (int i = 0; i < 4; ++i) {
            Canvas c(900, 420);
            float k = i == 0 ? 1.06f : 1.f - 0.01f * i;
            for (int s = 0; s < 2; ++s) {
                float cx = s ? 690.f : 210.f;
                c.fillRoundRect(cx - 180 * k, 400 - 380 * k, 360 * k, 380 * k, 20, hex(0x1A1A22));
                c.fillCircle(cx, 400 - 240 * k, 110 * k, withAlpha(glow, 200));
                c.fillCircle(cx, 400 - 240 * k, 50 * k, hex(0x1A1A22));
                c.fillCircle(cx, 400 - 80 * k, 50 * k, shade(glow, 0.6f));
            }
            a.add(prefix, c);
        }
    };
    v.push_back({"stages/baladamedo/spookers",
                 [=](Atlas& a) { speakers(a, "SPEAKERS", hex(0xF08020)); },
                 {{"SPEAKERS", 3}}});
    v.push_back({"stages/baladamedo/spookers_virus",
                 [=](Atlas& a) { speakers(a, "SPEAKERS_VIRUS", hex(0x40FF80)); },
                 {{"SPEAKERS_VIRUS", 3}}});
    auto floor = [](Atlas& a, Rgba base) {
        const Rgba cols[6] = {base,          hex(0xFF4080), hex(0x40C0FF),
                              hex(0x60FF60), hex(0xFFD040), hex(0xB060FF)};
        for (int n = 0; n < 6; ++n)
            for (int f = 0; f < 2; ++f) {
                Canvas c(1400, 300);
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 14; ++x)
                        if ((x + y + f) % 2 == 0)
                            c.fillRect(x * 100.f + 2, y * 75.f + 2, 96, 71, withAlpha(cols[n], 170));
                a.add("floor" + std::to_string(n) + "a", c);
            }
    };
    std::vector<std::pair<std::string, int>> floorReq;
    for (int n = 0; n < 6; ++n)
        floorReq.push_back({"floor" + std::to_string(n) + "a", 2});
    v.push_back({"stages/baladamedo/dancefloor", [=](Atlas& a) { floor(a, hex(0xF08020)); }, floorReq});
    v.push_back({"stages/baladamedo/dancefloor_virus", [=](Atlas& a) { floor(a, hex(0x40FF80)); }, floorReq});
    v.push_back({"stages/baladamedo/selvine",
                 [](Atlas& a) {
                     Look l = crowdLook(7);
                     l.shirt = hex(0x40E070), l.mic = true;
                     for (int side = 0; side < 2; ++side)
                         for (int i = 0; i < 6; ++i)
                             a.add(side ? "danceright" : "danceleft",
                                   figureFrame(320, 430, 0.9f, l, dancePose(i, 6, side)));
                 },
                 {{"danceleft", 4}, {"danceright", 4}}});
    auto walker = [](Atlas& a, const std::string& prefix, const Look& l, float scale, int n) {
        for (int i = 0; i < n; ++i) {
            Pose p;
            float t = std::sin(i / float(n) * 2 * kPi);
            p.spread = 18 * t, p.armL = 20 + 25 * t, p.armR = 20 - 25 * t, p.bob = 4 * std::abs(t);
            a.add(prefix, figureFrame(int(380 * scale), int(470 * scale), scale, l, p));
        }
    };
    Look morsk = crowdLook(21);
    morsk.shirt = hex(0x2060C0), morsk.style = Hair::Cap, morsk.accent = hex(0xF0F0F0);
    Look pemrin = crowdLook(22);
    pemrin.shirt = hex(0xE0E040), pemrin.style = Hair::Spiky, pemrin.mic = false;
    v.push_back({"stages/favela/morskzinho",
                 [=](Atlas& a) { walker(a, "morskwalk", morsk, 0.6f, 8); },
                 {{"morskwalk", 4}}});
    for (std::string dir : {"favela", "favelanoite"}) {
        v.push_back({"stages/" + dir + "/morsk",
                     [=](Atlas& a) {
                         for (int i = 0; i < 8; ++i)
                             a.add("morskdance", figureFrame(380, 470, 1, morsk, dancePose(i, 8, i >= 4)));
                     },
                     {{"morskdance", 4}}});
        v.push_back({"stages/" + dir + "/pemrin",
                     [=](Atlas& a) {
                         walker(a, "pemrwalk", pemrin, 1, 8);
                         Pose stop;
                         a.add("pemrstop", figureFrame(380, 470, 1, pemrin, stop), 4);
                         for (int i = 0; i < 6; ++i)
                             a.add("pemrdance", figureFrame(380, 470, 1, pemrin, dancePose(i, 6, i % 2)));
                         Pose susto;
                         susto.eyes = Eyes::Wide, susto.armL = susto.armR = 150, susto.mouth = 0.7f;
                         for (int i = 0; i < 4; ++i) {
                             susto.lean = i % 2 ? 4.f : -4.f;
                             a.add("pemrsusto", figureFrame(380, 470, 1, pemrin, susto));
                         }
                         for (int i = 0; i < 8; ++i)
                             a.add("pemrin", figureFrame(380, 470, 1, pemrin, dancePose(i, 8, true)));
                         for (int i = 0; i < 4; ++i) {
                             Pose shot;
                             shot.eyes = Eyes::Angry, shot.armR = 92, shot.elbowR = 0,
                             shot.lean = i == 0 ? -8.f : 0.f;
                             Canvas c = figureFrame(380, 470, 1, pemrin, shot);
                             if (i < 2) c.fillPolygon(starPoints(330, 230, 30, 12, 6), hex(0xFFE040));
                             a.add("pemrtiro", c);
                         }
                     },
                     {{"pemrwalk", 4},
                      {"pemrstop", 1},
                      {"pemrdance", 4},
                      {"pemrsusto", 2},
                      {"pemrin", 4},
                      {"pemrtiro", 2}}});
        v.push_back({"stages/" + dir + "/busao",
                     [](Atlas& a) {
                         for (int i = 0; i < 4; ++i)
                             a.add("busao", vehicle(1100, 520, hex(0x2080D0), i * kPi / 2, true));
                     },
                     {{"busao", 2}}});
    }
    v.push_back({"halloween_bg",
                 [](Atlas& a) {
                     Canvas base = paintLayer(2200, 1300, Role::Mid, kSpooky, 140);
                     a.add("halloweem bg0", base);
                     for (int i = 0; i < 6; ++i) {
                         Canvas c = base;
                         c.fillRect(0, 0, 2200, 1300, withAlpha(hex(0xFFFFFF), uint8_t(160 - i * 25)));
                         c.polyline({{1500, 0}, {1440, 300}, {1530, 330}, {1420, 700}}, 14, hex(0xFFFFF0));
                         a.add("halloweem bg lightning strike", c);
                     }
                 },
                 {{"halloweem bg0", 1}, {"halloweem bg lightning strike", 4}}});
    v.push_back({"limo/bgLimo",
                 [](Atlas& a) {
                     for (int i = 0; i < 4; ++i)
                         a.add("background limo pink", vehicle(2000, 300, hex(0xF070B0), i * kPi / 2, false));
                 },
                 {{"background limo pink", 2}}});
    v.push_back({"limo/limoDrive",
                 [](Atlas& a) {
                     for (int i = 0; i < 4; ++i)
                         a.add("Limo stage", vehicle(2200, 420, hex(0xF4F4F8), i * kPi / 2, false));
                 },
                 {{"Limo stage", 2}}});
    v.push_back({"limo/limoDancer",
                 [](Atlas& a) {
                     Look l = crowdLook(31);
                     l.shirt = hex(0xFF60B0), l.style = Hair::Long, l.dress = true;
                     for (int i = 0; i < 30; ++i)
                         a.add("bg dancer sketch PINK",
                               figureFrame(300, 420, 0.85f, l, dancePose(i % 15, 15, i >= 15)));
                 },
                 {{"bg dancer sketch PINK", 30}}});
    v.push_back({"gore/noooooo",
                 [](Atlas& a) {
                     Look l = crowdLook(41);
                     l.shirt = hex(0x202020), l.style = Hair::Slick;
                     for (int i = 0; i < 4; ++i) {
                         Pose p;
                         p.armL = 150, p.armR = 150, p.bob = float(i % 2) * 4;
                         a.add("Henchmen on rail", figureFrame(300, 420, 0.8f, l, p));
                     }
                     for (int i = 0; i < 6; ++i) {
                         Pose p;
                         p.fall = -15.f * i, p.eyes = Eyes::Cross, p.armL = p.armR = 160;
                         a.add("henchmen death", figureFrame(300, 420, 0.8f, l, p));
                     }
                     // The pieces that fly off a henchman hit by the pole: a leg, an arm and the head,
                     // spinning, for the first and the third one hit (infixes " " and " 2 ").
                     for (std::string infix : {" ", " 2 "})
                         for (int piece = 0; piece < 3; ++piece) {
                             static const char* const names[] = {"hench leg spin", "hench arm spin",
                                                                 "hench head spin"};
                             for (int i = 0; i < 8; ++i)
                                 a.add(
                                     names[piece] + infix + "PINK",
                                     spinningPiece(piece, i * kPi / 4 + (infix.size() > 1 ? kPi / 8 : 0), l));
                         }
                 },
                 {{"Henchmen on rail", 2},
                  {"henchmen death", 4},
                  {"hench leg spin PINK", 4},
                  {"hench arm spin PINK", 4},
                  {"hench head spin PINK", 4},
                  {"hench leg spin 2 PINK", 4},
                  {"hench arm spin 2 PINK", 4},
                  {"hench head spin 2 PINK", 4}}});
    v.push_back({"gore/stupidBlood",
                 [](Atlas& a) {
                     for (int i = 0; i < 6; ++i) {
                         Canvas c(300, 300);
                         c.fillPolygon(starPoints(150, 150, 40 + 20.f * i, 20 + 8.f * i, 7),
                                       withAlpha(hex(0xC01020), uint8_t(255 - 30 * i)));
                         a.add("blood", c);
                     }
                 },
                 {{"blood", 4}}});
    v.push_back({"christmas/upperBop",
                 [](Atlas& a) {
                     for (int i = 0; i < 6; ++i)
                         a.add("Upper Crowd Bob", crowd(1800, 500, 7, 0.9f, 51, [&](int k) {
                                   return dancePose((i + k) % 6, 6, k % 2);
                               }));
                 },
                 {{"Upper Crowd Bob", 4}}});
    v.push_back({"christmas/bottomBop",
                 [](Atlas& a) {
                     for (int i = 0; i < 6; ++i)
                         a.add("Bottom Level Boppers Idle", crowd(2400, 560, 6, 1.1f, 61, [&](int k) {
                                   return dancePose((i + k) % 6, 6, k % 2);
                               }));
                     for (int i = 0; i < 6; ++i)
                         a.add("Bottom Level Boppers HEY", crowd(2400, 560, 6, 1.1f, 61, [&](int) {
                                   Pose p;
                                   p.armL = p.armR = 160, p.mouth = 1, p.eyes = Eyes::Closed,
                                   p.bob = i < 2 ? 10.f : 4.f;
                                   return p;
                               }));
                 },
                 {{"Bottom Level Boppers Idle", 4}, {"Bottom Level Boppers HEY", 4}}});
    v.push_back({"christmas/santa",
                 [](Atlas& a) {
                     Look l;
                     l.shirt = hex(0xD02020), l.pants = hex(0xD02020), l.hair = hex(0xF4F4F4),
                     l.style = Hair::Beanie;
                     l.accent = hex(0xD02020), l.broad = 1.5f, l.mic = false;
                     for (int i = 0; i < 6; ++i) {
                         Pose p;
                         p.eyes = Eyes::Wide, p.mouth = 0.4f, p.lean = i % 2 ? 3.f : -3.f,
                         p.armL = p.armR = 60;
                         a.add("santa idle in fear", figureFrame(500, 600, 1.2f, l, p));
                     }
                 },
                 {{"santa idle in fear", 4}}});
    v.push_back({"retro/petals",
                 [](Atlas& a) {
                     for (int i = 0; i < 8; ++i) {
                         Canvas c(260, 150);
                         c.aa = false;
                         Rng r(77);
                         for (int k = 0; k < 40; ++k) {
                             float x = std::fmod(r.uniform(0, 260) + i * 6, 260.f),
                                   y = std::fmod(r.uniform(0, 150) + i * 4, 150.f);
                             c.fillRect(x, y, 2, 2, hex(0xFFB0D0));
                         }
                         a.add("PETALS ALL", c);
                     }
                 },
                 {{"PETALS ALL", 4}}});
    v.push_back({"retro/bgFreaks",
                 [](Atlas& a) {
                     for (int scared = 0; scared < 2; ++scared)
                         for (int i = 0; i < 30; ++i)
                             a.add(scared ? "BG fangirls dissuaded" : "BG girls group",
                                   crowd(
                                       240, 70, 4, 0.14f, 91,
                                       [&](int k) {
                                           Pose p = dancePose(i % 15, 15, (i >= 15) ^ (k % 2));
                                           if (scared)
                                               p.eyes = Eyes::Sad, p.frown = 1, p.armL = p.armR = 10,
                                               p.mouth = 0;
                                           return p;
                                       },
                                       true));
                 },
                 {{"BG girls group", 30}, {"BG fangirls dissuaded", 30}}});
    v.push_back({"retro/animatedEvilSchool",
                 [](Atlas& a) {
                     for (int i = 0; i < 6; ++i) {
                         Canvas c(300, 180);
                         c.aa = false;
                         c.fillRect(0, 0, 300, 180, hex(0x200010));
                         c.fillRect(40, 40 + (i % 2) * 2.f, 220, 120, hex(0x501030));
                         for (int k = 0; k < 6; ++k)
                             c.fillRect(55 + k * 34.f, 60, 18, 24,
                                        i % 3 == k % 3 ? hex(0xFF2040) : hex(0x300818));
                         a.add("background 2", c);
                     }
                 },
                 {{"background 2", 4}}});
    v.push_back({"retro/bgGhouls",
                 [](Atlas& a) {
                     for (int i = 0; i < 8; ++i)
                         a.add("BG freaks glitch instance", crowd(
                                                                240, 70, 4, 0.14f, 101 + uint32_t(i % 2),
                                                                [&](int k) {
                                                                    Pose p = dancePose((i + k) % 8, 8, k % 2);
                                                                    p.eyes = Eyes::Angry;
                                                                    return p;
                                                                },
                                                                true));
                 },
                 {{"BG freaks glitch instance", 4}}});
    v.push_back({"retro/harkunCrazy",
                 [](Atlas& a) {
                     Look l = lookOf("harkun");
                     for (int i = 0; i < 20; ++i) {
                         Pose p;
                         p.eyes = i < 10 ? Eyes::Angry : Eyes::Wide, p.mouth = 0.3f + 0.035f * i,
                         p.armL = p.armR = 40 + 6.f * i;
                         p.lean = i % 2 ? 4.f : -4.f;
                         Canvas c(90, 90);
                         c.aa = false;
                         drawFigure(c, {45, 88}, 0.19f, l, p);
                         if (i > 12) c.tint(hex(0xFF4040), (i - 12) / 8.f);
                         a.add("Harkun Pre Explosion", c);
                     }
                 },
                 {{"Harkun Pre Explosion", 12}}});
    return v;
}

// School backdrop in pixel art: drawn small, scaled six times by the stage.
Canvas retro(const std::string& what) {
    Canvas c(340, 160);
    c.aa = false;
    if (what == "retroSky") c.gradientV(0, 0, 340, 160, hex(0x8CC8F0), hex(0xE8F4FF));
    if (what == "retroSchool") {
        c.fillRect(60, 30, 220, 100, hex(0xD89868));
        c.fillPolygon({{50, 32}, {170, 4}, {290, 32}}, hex(0x904830));
        for (int i = 0; i < 6; ++i)
            c.fillRect(75 + i * 34.f, 50, 16, 18, hex(0x80C8F0)),
                c.fillRect(75 + i * 34.f, 90, 16, 18, hex(0x80C8F0));
    }
    if (what == "retroStreet") {
        c.fillRect(0, 118, 340, 42, hex(0xB8B8C8));
        c.fillRect(0, 114, 340, 6, hex(0x909098));
        for (int i = 0; i < 10; ++i)
            c.fillRect(10 + i * 34.f, 138, 16, 3, hex(0xF4F4F4));
    }
    if (what == "retroTreesBack") {
        for (int i = 0; i < 8; ++i)
            c.fillCircle(20 + i * 44.f, 100, 26, hex(0x4A8A50)),
                c.fillRect(17 + i * 44.f, 110, 6, 20, hex(0x6A4A30));
    }
    if (what == "animatedEvilSchool_low") c.fillRect(40, 40, 220, 120, hex(0x501030));
    return c;
}

struct StageFile {
    std::string name, directory;
    float zoom;
    bool pixel;
    float bf[2], gf[2], dad[2];
};

std::vector<StageFile> stageFiles() {
    return {{"stage", "", 0.9f, false, {770, 100}, {400, 130}, {100, 100}},
            {"balada", "", 0.57f, false, {770, 100}, {400, 130}, {100, 100}},
            {"baladamedo", "", 0.56f, false, {770, 100}, {400, 130}, {100, 100}},
            {"baladamedovirus", "", 0.56f, false, {770, 100}, {400, 130}, {100, 100}},
            {"favela", "", 0.68f, false, {770, 100}, {400, 130}, {100, 100}},
            {"faveladia", "", 0.76f, false, {770, 100}, {400, 130}, {100, 100}},
            {"favelanoite", "", 0.75f, false, {770, 100}, {400, 130}, {100, 100}},
            {"floresta", "", 0.48f, false, {770, 100}, {400, 130}, {100, 100}},
            {"spooky", "week2", 1.05f, false, {770, 100}, {400, 160}, {100, 100}},
            {"philly", "week3", 1.05f, false, {770, 100}, {400, 130}, {100, 100}},
            {"limo", "week4", 0.9f, false, {900, -120}, {400, 130}, {100, 100}},
            {"mall", "week5", 0.8f, false, {770, 100}, {400, 130}, {100, 100}},
            {"mallEvil", "week5", 1.05f, false, {450, 20}, {400, 90}, {100, 100}},
            {"school", "week6", 1.05f, true, {570, -120}, {220, 70}, {100, 100}},
            {"schoolEvil", "week6", 1.05f, true, {570, -120}, {220, 70}, {100, 100}}};
}

std::string num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", double(v));
    return b;
}

std::string stageJson(const StageFile& s) {
    auto pair = [](const float* p) { return "[\n\t\t" + num(p[0]) + ",\n\t\t" + num(p[1]) + "\n\t]"; };
    return "{\n\t\"directory\": " + jsonString(s.directory) + ",\n\t\"defaultZoom\": " + num(s.zoom) +
           ",\n\t\"isPixelStage\": " + (s.pixel ? "true" : "false") + ",\n\n\t\"boyfriend\": " + pair(s.bf) +
           ",\n\t\"girlfriend\": " + pair(s.gf) + ",\n\t\"opponent\": " + pair(s.dad) + "\n}";
}

const char* kRetro[] = {"retroSky", "retroSchool", "retroStreet", "retroTreesBack", "animatedEvilSchool_low"};

std::vector<std::string> stillObjects() {
    std::vector<std::string> v = {
        "stage_light",           "gore/metalPole",          "gore/coldHeartKiller",
        "limo/fastCarLol",       "christmas/christmasTree", "christmas/evilTree",
        "philly/train",          "stages/favela/carrofoda", "stages/favelanoite/carrofoda",
        "stages/faveladia/busao"};
    for (int i = 0; i < 5; ++i)
        v.push_back("philly/dancefloor" + std::to_string(i)), v.push_back("philly/win" + std::to_string(i));
    for (const char* r : kRetro)
        v.push_back(std::string("retro/") + r);
    return v;
}

Canvas stillObject(const std::string& key) {
    if (key == "stage_light") return lamp(false);
    if (key == "gore/coldHeartKiller") return lamp(true);
    if (key == "gore/metalPole") {
        Canvas c(80, 1000);
        c.fillRect(30, 0, 20, 1000, hex(0x8890A0));
        c.fillRect(10, 0, 60, 30, hex(0x606878));
        return c;
    }
    if (key == "limo/fastCarLol") return vehicle(900, 360, hex(0xE03030), 0, false);
    if (key == "christmas/christmasTree") return tree(hex(0x208040), true);
    if (key == "christmas/evilTree") return tree(hex(0x401020), false);
    if (key == "philly/train") return vehicle(2400, 500, hex(0x606878), 0, true);
    if (key == "stages/favela/carrofoda") return vehicle(900, 380, hex(0x30A0F0), 0, false);
    if (key == "stages/favelanoite/carrofoda") return vehicle(900, 380, hex(0x20507A), 0, false);
    if (key == "stages/faveladia/busao") return vehicle(1100, 520, hex(0xF0A020), 0, true);
    if (key.rfind("philly/dancefloor", 0) == 0 || key.rfind("philly/win", 0) == 0) {
        // Lit windows over the city, one colour per index.
        const Rgba cols[5] = {hex(0x31A2FD), hex(0x31FD8C), hex(0xFB33F5), hex(0xFD4531), hex(0xFBA633)};
        int idx = key.back() - '0';
        Canvas c(2600, 1100);
        Rng r(uint32_t(300 + idx + (key[7] == 'w' ? 10 : 0)));
        for (int i = 0; i < 120; ++i)
            c.fillRect(r.uniform(0, 2580), r.uniform(200, 900), 14, 20, withAlpha(cols[idx], 230));
        return c;
    }
    return retro(key.substr(key.find('/') + 1));
}

} // namespace

void stageJobs(const Pack& pack, Jobs& jobs) {
    jobs.push_back([&pack] {
        for (const auto& s : stageFiles())
            writeText(pack, "stages/" + s.name + ".json", stageJson(s));
    });
    for (const auto& l : centredLayers())
        jobs.push_back(
            [&pack, l] { writePng(pack, sharedImage(l.key), paintLayer(l.w, l.h, l.role, l.pal, l.seed)); });
    for (const auto& p : animatedProps())
        jobs.push_back([&pack, p] {
            Atlas a(/*trim=*/true);
            p.fill(a);
            a.writeSparrow(pack, sharedImage(p.key));
        });
    jobs.push_back([&pack] {
        for (const auto& k : stillObjects())
            writePng(pack, sharedImage(k), stillObject(k));
        // The trees loop as a packer atlas: 19 frames swaying.
        Atlas trees;
        for (int i = 0; i < 19; ++i) {
            // Trees stand at both edges with the middle clear: the stage blows this up about six times.
            Canvas c(512, 512);
            c.aa = false;
            float sway = 5 * std::sin(i / 19.f * 2 * kPi);
            for (float x : {50.f, 130.f, 382.f, 462.f}) {
                c.fillRect(x - 8, 230, 16, 200, hex(0x6A4A30));
                c.fillPolygon({{x + sway, 40}, {x + 60, 250}, {x - 60, 250}}, hex(0x3A7A44));
                c.fillPolygon({{x + sway * 0.6f, 120}, {x + 48, 280}, {x - 48, 280}}, hex(0x2E6A3A));
            }
            trees.add("trees", c);
        }
        trees.writePacker(pack, sharedImage("retro/retroTrees"));
    });
}

void stageRows(Rows& rows) {
    for (const auto& s : stageFiles())
        rows.push_back(fileRow("stages/" + s.name + ".json"));
    for (const auto& l : centredLayers())
        rows.push_back(imageRow(sharedImage(l.key)));
    for (const auto& p : animatedProps())
        for (const auto& [prefix, n] : p.required)
            rows.push_back(atlasRow(sharedImage(p.key), {prefix}, n));
    for (const auto& k : stillObjects())
        rows.push_back(imageRow(sharedImage(k)));
    rows.push_back(atlasRow(sharedImage("retro/retroTrees"), {"trees"}, 19));
}

} // namespace content::art
