// Characters: sprite sheets with every animation the game plays on them,
// their character files, health icons and story-menu characters.
#include "tools/content/art/Characters.h"
#include "tools/content/Names.h"
#include "tools/content/art/Output.h"
#include "tools/content/art/Parts.h"
#include "tools/content/art/Text.h"

#include <cctype>
#include <cmath>
#include <functional>

namespace content::art {

namespace {

constexpr float kPi = 3.14159265f;

// Selects the set of animations: Singer gets an idle, Dancer gets danceLeft and danceRight plus
// cheer and sad, and DeadOnly gets the death poses with an idle made from their loop.
enum class Kind { Singer, Dancer, DeadOnly };

// One record drives a character's drawing, its frame names and its character file, so a change
// here reaches all three.
struct CharDef {
    std::string name;  // character file name
    std::string sheet; // image key under images/
    std::string tag;   // frame-name prefix start
    Look look;
    Kind kind = Kind::Singer;
    bool pixel = false;
    bool speaker = false; // stands on a loudspeaker
    bool death = false;   // firstDeath, deathLoop, deathConfirm
    bool fighter = false; // -shoot, -dodge and damage poses
    int w = 420, h = 450;
    // feetY is the row where the figure stands, and for characters with a speaker also the
    // speaker's top. Like w, h and drawScale it is given at full size, before characters() shrinks
    // the non-pixel sheets.
    float feetY = 440, drawScale = 0.95f;
    // Written to the character file as its scale, to undo the reduced size at which the sheet is
    // drawn.
    float jsonScale = 1;
    float pos[2] = {0, 220}, cam[2] = {0, 0};
    std::string icon;
    int colour[3] = {49, 176, 209};
    float singDuration = 4;
};

Look bfLook() {
    Look l;
    l.hair = hex(0x2FB8E8), l.shirt = hex(0xF4F4F4), l.pants = hex(0x2848A0), l.shoes = hex(0xE83838);
    // facingRight picks the arm that sings and gestures in the poses, and for singers it also
    // decides flip_x in the character file.
    l.accent = hex(0xE83838), l.style = Hair::Cap, l.facingRight = false;
    return l;
}
Look gfLook() {
    Look l;
    l.hair = hex(0x7A2E2A), l.shirt = hex(0xE0304A), l.pants = hex(0xF2C9A0), l.shoes = hex(0xB01830);
    l.accent = hex(0xB01830), l.style = Hair::Long, l.dress = true, l.mic = false, l.facingRight = false;
    return l;
}
Look dadLook() {
    Look l;
    l.skin = hex(0xE8E0F0), l.hair = hex(0x1A1A2A), l.shirt = hex(0x6A3AB0), l.pants = hex(0x3A2070);
    l.shoes = hex(0x202020), l.accent = hex(0xFFD040), l.eye = hex(0x602080), l.style = Hair::Slick;
    l.tall = 1.25f, l.broad = 1.15f, l.facingRight = true;
    return l;
}
Look pochoLook() {
    Look l;
    l.skin = hex(0xD9A878), l.hair = hex(0x402010), l.shirt = hex(0xF08A20), l.pants = hex(0x404A58);
    l.shoes = hex(0xF4F4F4), l.accent = hex(0x2E7A50), l.style = Hair::Beanie, l.broad = 1.2f,
    l.facingRight = false;
    return l;
}
Look harkunLook() {
    Look l;
    l.skin = hex(0xF6D8C0), l.hair = hex(0xF4F0E8), l.shirt = hex(0x3C6AC8), l.pants = hex(0x283C70);
    l.shoes = hex(0x1A1A1A), l.accent = hex(0xC83C3C), l.style = Hair::Spiky, l.facingRight = true;
    return l;
}
Look spookyLook() {
    Look l;
    l.skin = hex(0xE8E8D8), l.hair = hex(0xF08020), l.shirt = hex(0x303030), l.pants = hex(0x202020);
    l.shoes = hex(0x602060), l.accent = hex(0x8030C0), l.style = Hair::Hood, l.tall = 0.85f,
    l.headSize = 1.15f;
    l.facingRight = true;
    return l;
}

// Builds the table anew on each call. Variants are copies of an earlier entry with some fields
// replaced, so a base must be complete before it is copied, and a later change to the base carries
// over to its copies.
std::vector<CharDef> characters() {
    std::vector<CharDef> v;
    CharDef bf;
    bf.name = "bf", bf.sheet = "characters/BOYFRIEND", bf.tag = "BF", bf.look = bfLook(), bf.death = true,
    bf.fighter = true;
    bf.icon = "bf", bf.cam[0] = -60, bf.cam[1] = -40;
    v.push_back(bf);

    CharDef gf;
    gf.name = "gf", gf.sheet = "characters/GIRLFRIEND", gf.tag = "GF", gf.look = gfLook(),
    gf.kind = Kind::Dancer;
    gf.speaker = true, gf.w = 520, gf.h = 660, gf.feetY = 430, gf.pos[0] = -50, gf.pos[1] = -40,
    gf.icon = "gf";
    gf.colour[0] = 165, gf.colour[1] = 0, gf.colour[2] = 77;
    v.push_back(gf);
    // Keeps the dancer kind, the GF tag, the icon and the colours of gf, but stands on the ground,
    // so the frame loses the room for the speaker.
    CharDef car = gf;
    car.name = "gf-car", car.sheet = "characters/GIRLFRIEND_CAR", car.speaker = false, car.h = 460,
    car.feetY = 450;
    car.look.shirt = hex(0xF05A8A), car.look.hair = hex(0xA04030), car.pos[1] = 160;
    v.push_back(car);
    CharDef xmas = gf;
    xmas.name = "gf-christmas", xmas.sheet = "characters/GIRLFRIEND_XMAS", xmas.look.shirt = hex(0xD02030);
    xmas.look.accent = hex(0xF4F4F4), xmas.look.style = Hair::Beanie;
    v.push_back(xmas);
    CharDef gfp = gf;
    gfp.name = "gf-pixel", gfp.sheet = "characters/GIRLFRIEND_PIXEL", gfp.pixel = true, gfp.w = 90,
    gfp.h = 112;
    gfp.feetY = 73, gfp.drawScale = 0.16f, gfp.jsonScale = 5, gfp.pos[0] = -50, gfp.pos[1] = -40;
    v.push_back(gfp);

    CharDef dad;
    dad.name = "dad", dad.sheet = "characters/DAD", dad.tag = "Dad", dad.look = dadLook(), dad.w = 460,
    dad.h = 580;
    dad.feetY = 570, dad.drawScale = 1, dad.pos[1] = 100, dad.cam[0] = 120, dad.icon = "dad",
    dad.singDuration = 6.1f;
    dad.colour[0] = 175, dad.colour[1] = 102, dad.colour[2] = 206;
    v.push_back(dad);

    // Still has death set from bf, while fighter is switched off, so this sheet has death
    // animations but no shoot, dodge or damage ones.
    CharDef bfp = bf;
    bfp.name = "bf-pixel", bfp.sheet = "characters/BOYFRIEND_PIXEL", bfp.pixel = true, bfp.fighter = false;
    bfp.w = 72, bfp.h = 74, bfp.feetY = 72, bfp.drawScale = 0.16f, bfp.jsonScale = 6, bfp.icon = "bf-pixel";
    bfp.colour[0] = 123, bfp.colour[1] = 214, bfp.colour[2] = 246;
    v.push_back(bfp);
    // Same size and look as bf-pixel; the kind alone reduces it to the death animations.
    CharDef dead = bfp;
    dead.name = "bf-pixel-dead", dead.sheet = "characters/BOYFRIEND_PIXEL_DEAD", dead.kind = Kind::DeadOnly;
    v.push_back(dead);

    CharDef harkun;
    harkun.name = "harkun", harkun.sheet = "characters/HARKUN", harkun.tag = "Harkun",
    harkun.look = harkunLook();
    harkun.pixel = true, harkun.w = 80, harkun.h = 78, harkun.feetY = 76, harkun.drawScale = 0.17f,
    harkun.jsonScale = 6;
    harkun.pos[0] = 40, harkun.pos[1] = 196, harkun.cam[0] = -30, harkun.cam[1] = -80, harkun.icon = "harkun";
    harkun.colour[0] = 255, harkun.colour[1] = 170, harkun.colour[2] = 111;
    v.push_back(harkun);

    CharDef pocho;
    pocho.name = "pocho", pocho.sheet = "characters/POCHO", pocho.tag = "Pocho", pocho.look = pochoLook(),
    pocho.death = true;
    pocho.fighter = true, pocho.icon = "pocho", pocho.colour[0] = 240, pocho.colour[1] = 138,
    pocho.colour[2] = 32;
    v.push_back(pocho);
    // The variants are game-over characters: death poses only.
    CharDef spookyPocho = pocho;
    spookyPocho.kind = Kind::DeadOnly;
    spookyPocho.name = "pocho-spooky", spookyPocho.sheet = "characters/POCHO_SPOOKY";
    spookyPocho.look.shirt = hex(0x6A2A9A), spookyPocho.look.accent = hex(0xF08020),
    spookyPocho.look.pants = hex(0x202020);
    v.push_back(spookyPocho);
    // Copied from the spooky variant, so it is DeadOnly as well and keeps the dark trousers; skin,
    // shirt, accent and eyes are replaced.
    CharDef virus = spookyPocho;
    virus.name = "pocho-virus", virus.sheet = "characters/POCHO_VIRUS";
    virus.look.skin = hex(0xA8E0A0), virus.look.shirt = hex(0x20A040), virus.look.accent = hex(0x103020);
    virus.look.eye = hex(0xE02020);
    v.push_back(virus);
    // Starts from the spooky variant rather than the virus one, which leaves the skin as pocho has
    // it.
    CharDef gold = spookyPocho;
    gold.name = "pocho-gold", gold.sheet = "characters/POCHO_GOLD", gold.look.shirt = hex(0xF0C030),
    gold.look.chain = true;
    gold.look.accent = hex(0x202020);
    v.push_back(gold);

    CharDef spooky;
    spooky.name = "spooky", spooky.sheet = "characters/SPOOKY", spooky.tag = "Spooky",
    spooky.look = spookyLook();
    spooky.pos[1] = 220, spooky.icon = "spooky", spooky.colour[0] = 213, spooky.colour[1] = 126,
    spooky.colour[2] = 0;
    v.push_back(spooky);
    // Sheets are drawn at 80 % and scaled back up by the character file: a smaller pack, same size on screen.
    for (auto& d : v)
        if (!d.pixel) {
            // All four sizes shrink together so that the figure keeps its place in the frame: 420
            // by 450 becomes 336 by 360 and the feet move from 440 to 352. Since 0.8 times 1.25 is
            // 1, the size on screen is unchanged. jsonScale is overwritten, not multiplied, so
            // non-pixel entries have to leave it at 1.
            d.w = int(d.w * 0.8f), d.h = int(d.h * 0.8f), d.feetY *= 0.8f, d.drawScale *= 0.8f,
            d.jsonScale = 1.25f;
        }
    return v;
}

// Direction poses, scaled from neutral by k (1 = full pose).
Pose lerpPose(const Pose& a, const Pose& b, float k) {
    // Starting from b means that whatever is not interpolated below, such as the eyes, comes from
    // the target at once. A k above 1 overshoots: going from 0 to -14 with k = 1.12 gives -15.68.
    Pose p = b;
    auto L = [k](float x, float y) { return x + (y - x) * k; };
    p.lean = L(a.lean, b.lean), p.bob = L(a.bob, b.bob), p.squat = L(a.squat, b.squat),
    p.tilt = L(a.tilt, b.tilt);
    p.armL = L(a.armL, b.armL), p.elbowL = L(a.elbowL, b.elbowL), p.armR = L(a.armR, b.armR),
    p.elbowR = L(a.elbowR, b.elbowR);
    p.spread = L(a.spread, b.spread), p.mouth = L(a.mouth, b.mouth), p.frown = L(a.frown, b.frown),
    p.fall = L(a.fall, b.fall);
    return p;
}

// dir counts in the order of kDirs: 0 left, 1 down, 2 up, and anything else right. Left and right
// mirror each other's lean and arms. Up lifts one arm to 165 and leaves the other at 40, with
// micRight choosing which.
Pose singPose(int dir, bool micRight) {
    Pose p;
    p.mouth = 0.85f;
    switch (dir) {
    case 0:
        p.lean = -14, p.tilt = -8, p.armL = 100, p.elbowL = -5, p.armR = 35, p.elbowR = 40, p.spread = 10;
        break;
    case 1:
        p.squat = 0.65f, p.tilt = 8, p.armL = 35, p.elbowL = 70, p.armR = 35, p.elbowR = 70, p.spread = 16;
        break;
    case 2:
        p.bob = 14, p.tilt = -6, p.armL = micRight ? 40 : 165, p.elbowL = 10, p.armR = micRight ? 165 : 40,
        p.elbowR = 10;
        break;
    default:
        p.lean = 14, p.tilt = 8, p.armR = 100, p.elbowR = -5, p.armL = 35, p.elbowL = 40, p.spread = 10;
        break;
    }
    return p;
}

// The order must match the cases in singPose, because one index picks both the name and the pose.
const char* kDirs[4] = {"LEFT", "DOWN", "UP", "RIGHT"};

// One picture of an animation: a pose plus effects that renderFrame lays over it. Frames are built
// from brace lists such as {pose, tint, colour}, so the first three fields must stay in this
// order.
struct Frame {
    Pose pose;
    float tint = 0; // 0 none; >0 miss tint strength
    Rgba tintColour = hex(0x8070F0);
    // Passed to shade as its factor when above 0, so useful values lie above 1: 1.7 moves colours
    // 70 % of the way to white.
    float glow = 0; // brighten
    float alpha = 1;
    bool ghost = false; // a soul rising over the body
    float ghostY = 0;
};

// anim is the name the character file gives the animation, while prefix is the name its frames
// carry in the atlas. The two are joined in characterJson.
struct AnimOut {
    std::string anim;
    std::string prefix;
    bool loop = false;
    std::vector<Frame> frames;
};

// Decides which animations a character has and how each frame is posed. Both characterJobs and
// characterRows call it, so the sheets written and the frame names listed for them come from the
// same source.
std::vector<AnimOut> animations(const CharDef& d) {
    std::vector<AnimOut> out;
    auto prefixOf = [&](const std::string& anim) {
        // Gives names such as "BF singLEFT pose". The closing word keeps one name from being the
        // start of another, as "BF singLEFT" would be of "BF singLEFTmiss". The exception compares
        // the full name, so bf-pixel gets "BF idle pose" despite sharing the tag.
        return anim == "idle" && d.name == "bf" ? std::string("BF idle dance") : d.tag + " " + anim + " pose";
    };
    auto add = [&](const std::string& anim, bool loop, std::vector<Frame> frames) {
        out.push_back({anim, prefixOf(anim), loop, std::move(frames)});
    };
    Pose rest;
    bool micRight = d.look.facingRight;
    auto singFrames = [&](Pose target, float tint, Rgba tc) {
        std::vector<Frame> f;
        // The first frame overshoots the pose by 12 % and the remaining three hold it, which gives
        // a note a sharp attack.
        const float ks[4] = {1.12f, 1.0f, 1.0f, 1.0f};
        for (float k : ks)
            f.push_back({lerpPose(rest, target, k), tint, tc});
        return f;
    };
    if (d.kind == Kind::DeadOnly) {
        rest.squat = 1, rest.eyes = Eyes::Cross, rest.tilt = 20;
    } else if (d.kind == Kind::Dancer) {
        for (int side = 0; side < 2; ++side) {
            std::vector<Frame> f;
            for (int i = 0; i < 15; ++i) {
                // Dividing by 14 makes the sway exactly 0 on the first frame and about 0 on the
                // last, with its peak at frame 7. The two dances therefore meet in the same
                // neutral pose when played in turn.
                float t = std::sin(i / 14.f * kPi);
                float s = side == 0 ? -1.f : 1.f;
                Pose p;
                p.lean = s * 9 * t, p.bob = 8 * t, p.tilt = s * 10 * t;
                // The arm on the side of the sway rises to 100 at the peak, the other to 50.
                p.armL = 40 + (side == 0 ? 60 : 10) * t, p.armR = 40 + (side == 1 ? 60 : 10) * t;
                p.elbowL = p.elbowR = 50, p.eyes = i > 4 && i < 10 ? Eyes::Closed : Eyes::Open;
                f.push_back({p});
            }
            add(side == 0 ? "danceLeft" : "danceRight", false, f);
        }
    } else {
        std::vector<Frame> f;
        for (int i = 0; i < 8; ++i) {
            Pose p;
            // Here the divisor equals the frame count, so the closing neutral frame is left out.
            // Frame 0 supplies it when the idle starts again.
            float t = std::sin(i / 8.f * kPi);
            p.bob = -6 * t, p.squat = 0.12f * t, p.armL = 15 + 6 * t, p.armR = 15 + 6 * t;
            f.push_back({p});
        }
        add("idle", false, f);
    }
    if (d.kind != Kind::DeadOnly) {
        for (int dir = 0; dir < 4; ++dir) {
            std::string s = std::string("sing") + kDirs[dir];
            Pose sing = singPose(dir, micRight);
            // Misses copy the sung pose and change the face alone; the tint passed to singFrames
            // sets them apart as well.
            Pose miss = sing;
            miss.mouth = 0.25f, miss.frown = 1, miss.eyes = Eyes::Sad;
            Pose alt = sing;
            alt.eyes = Eyes::Angry, alt.mouth = 1;
            // Both arms replace the sung ones: 60 for down, 150 for the other directions.
            alt.armL = alt.armR = dir == 1 ? 60.f : 150.f;
            Pose altMiss = alt;
            altMiss.mouth = 0.2f, altMiss.frown = 1, altMiss.eyes = Eyes::Sad;
            add(s, false, singFrames(sing, 0, {}));
            add(s + "miss", false, singFrames(miss, 0.55f, hex(0x7A6AF0)));
            add(s + "-alt", false, singFrames(alt, 0, {}));
            add(s + "miss-alt", false, singFrames(altMiss, 0.55f, hex(0x7A6AF0)));
            if (d.fighter) {
                // Built on the sung pose, so body lean and squat still show the direction while
                // the arm chosen by micRight is stretched out.
                Pose shoot = sing;
                shoot.eyes = Eyes::Angry, shoot.mouth = 0.6f;
                (micRight ? shoot.armR : shoot.armL) = 92, (micRight ? shoot.elbowR : shoot.elbowL) = -4;
                Pose dodge;
                // Starts from a default pose, not the sung one. Left and down lean to -32, up and
                // right to 32, so the four dodges share two shapes.
                dodge.lean = dir < 2 ? -32 : 32, dodge.squat = 0.45f, dodge.eyes = Eyes::Wide,
                dodge.mouth = 0.4f;
                dodge.armL = dodge.armR = 120;
                add(s + "-shoot", false, singFrames(shoot, 0, {}));
                add(s + "miss-shoot", false, singFrames(shoot, 0.55f, hex(0x7A6AF0)));
                add(s + "-dodge", false, singFrames(dodge, 0, {}));
            }
        }
        // The arm raised is the one opposite to micRight's, which leaves the singing arm free of
        // the gesture.
        Pose hey;
        hey.mouth = 1, hey.eyes = Eyes::Closed, hey.bob = 10;
        (micRight ? hey.armL : hey.armR) = 170, (micRight ? hey.elbowL : hey.elbowR) = -15;
        std::vector<Frame> heyF;
        // Eases in at 0.7, overshoots at 1.1, then holds the full pose for four frames.
        for (int i = 0; i < 6; ++i)
            heyF.push_back({lerpPose(rest, hey, i == 0 ? 0.7f : i == 1 ? 1.1f : 1.f)});
        add(d.kind == Kind::Dancer ? "cheer" : "hey", false, heyF);
        // Dancers get the same frames under both names, so a request for either finds an
        // animation.
        if (d.kind == Kind::Dancer) add("hey", false, heyF);
        std::vector<Frame> scared;
        for (int i = 0; i < 4; ++i) {
            Pose p;
            // Arms alternate between 132 and 148 and the lean between -3 and 3. With an even
            // number of frames the shaking continues evenly across the loop.
            p.armL = p.armR = 140 + (i % 2 ? 8.f : -8.f), p.elbowL = p.elbowR = 40, p.eyes = Eyes::Wide,
            p.mouth = 0.55f;
            p.squat = 0.2f, p.lean = i % 2 ? 3.f : -3.f;
            scared.push_back({p});
        }
        add("scared", true, scared);
        if (d.kind == Kind::Dancer) {
            std::vector<Frame> sad;
            for (int i = 0; i < 6; ++i) {
                Pose p;
                // The head sinks a little more on each frame, from a tilt of 6 to 16, and the
                // squat grows from 0 to 0.1.
                p.tilt = 6 + i * 2.f, p.eyes = Eyes::Sad, p.frown = 1, p.armL = p.armR = 5,
                p.squat = 0.1f * i / 5;
                sad.push_back({p});
            }
            add("sad", false, sad);
        }
        if (d.fighter) {
            std::vector<Frame> dmg;
            for (int i = 0; i < 6; ++i) {
                Pose p;
                // The body jerks between 5 and -7 from frame to frame under a red tint.
                p.fall = i % 2 ? -7.f : 5.f, p.eyes = Eyes::Cross, p.mouth = 0.6f, p.armL = p.armR = 70;
                dmg.push_back({p, 0.45f, hex(0xFF6060)});
            }
            add("damage", false, dmg);
        }
    }
    if (d.death || d.kind == Kind::DeadOnly) {
        std::vector<Frame> first;
        for (int i = 0; i < 20; ++i) {
            Pose p;
            // The collapse is complete at frame 13; the frames after it keep the body still while
            // the ghost goes on rising.
            float t = std::min(1.f, i / 13.f);
            p.eyes = i < 4 ? Eyes::Wide : Eyes::Cross, p.mouth = i < 6 ? 0.9f : 0.3f;
            // Arms are held at 150 for four frames, then drop to 110 at frame 4 and reach 20 at
            // frame 13, the value deathLoop uses.
            p.armL = p.armR = i < 4 ? 150.f : 150 - 130 * t;
            p.squat = t, p.tilt = 20 * t, p.lean = (i % 2 && i < 4) ? 6.f : 0.f;
            Frame f{p, 0.6f * t, hex(0x9090B0)};
            // The ghost appears at frame 12 and climbs 6 a frame, to 42 on the last one. deathLoop
            // begins at 48, the next step, so the rise carries on without a jump.
            f.ghost = i >= 12, f.ghostY = (i - 12) * 6.f;
            first.push_back(f);
        }
        add("firstDeath", false, first);
        std::vector<Frame> loop;
        for (int i = 0; i < 8; ++i) {
            Pose p;
            // Squat, tilt, arms, crossed eyes and tint repeat the end of firstDeath. Changing them
            // here alone would make the body jump between the two animations.
            p.squat = 1, p.tilt = 20, p.eyes = Eyes::Cross, p.armL = p.armR = 20,
            p.bob = -2 * std::sin(i / 8.f * 2 * kPi);
            Frame f{p, 0.6f, hex(0x9090B0)};
            // A full sine period over eight frames, so the hover returns to its start when the
            // loop wraps.
            f.ghost = true, f.ghostY = 48 + 6 * std::sin(i / 8.f * 2 * kPi);
            loop.push_back(f);
        }
        add("deathLoop", true, loop);
        std::vector<Frame> confirm;
        for (int i = 0; i < 12; ++i) {
            Pose p;
            float t = std::min(1.f, i / 4.f);
            // Undoes the collapse in four frames: the squat goes from 1 to 0, the arms from 20 to
            // 170, and the grey tint fades out.
            p.squat = 1 - t, p.armL = p.armR = 20 + 150 * t, p.eyes = Eyes::Closed, p.mouth = 0.8f * t;
            Frame f{p, 0.6f * (1 - t), hex(0x9090B0)};
            // Brightness climbs from 1.2 to 1.7 by frame 5, stays there for frame 6, and falls
            // back to 1.2 on the last frame.
            f.glow = i < 6 ? 1.2f + 0.1f * i : 1.7f - 0.1f * (i - 6);
            confirm.push_back(f);
        }
        add("deathConfirm", false, confirm);
        // These characters have no idle of their own, so the loop frames are added again under
        // that name and the character file still lists one.
        if (d.kind == Kind::DeadOnly) add("idle", false, loop);
    }
    return out;
}

} // namespace

// Paints back to front: dark cabinet, lighter panel, then two cones. The scale affects only the
// corner radii and the panel's inset. The cones are sized from w: centres half a width apart with
// radii of 0.19 w, so they do not touch.
void drawSpeaker(Canvas& c, float cx, float top, float w, float h, float scale) {
    c.fillRoundRect(cx - w / 2, top, w, h, 10 * scale, hex(0x1A1A22));
    c.fillRoundRect(cx - w / 2 + 6 * scale, top + 6 * scale, w - 12 * scale, h - 12 * scale, 8 * scale,
                    hex(0x4A4A58));
    for (int i = 0; i < 2; ++i) {
        float x = cx - w / 4 + i * w / 2, y = top + h / 2;
        c.fillCircle(x, y, w * 0.19f, hex(0x1A1A22));
        c.fillCircle(x, y, w * 0.15f, hex(0x6A6A7A));
        c.fillCircle(x, y, w * 0.06f, hex(0x1A1A22));
    }
}

namespace {

// Draws in a fixed order: speaker, figure, tint, glow, ghost. Tint and glow work on the whole
// canvas, so they colour the speaker too, while the ghost comes last and keeps its own pale
// colour.
Canvas renderFrame(const CharDef& d, const Frame& f) {
    Canvas c(d.w, d.h);
    c.aa = !d.pixel;
    float s = d.drawScale;
    // The speaker's top is at feetY, so the figure, drawn after it, stands on it. Its height fills
    // the frame down to 4 pixels from the bottom.
    if (d.speaker) drawSpeaker(c, d.w / 2.f, d.feetY, d.w * 0.78f, d.h - d.feetY - 4, s / 0.95f);
    drawFigure(c, {d.w / 2.f, d.feetY}, s, d.look, f.pose);
    if (f.tint > 0) c.tint(f.tintColour, f.tint);
    if (f.glow > 0) {
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                Rgba p = c.get(x, y);
                // Fully transparent pixels are skipped, and shade keeps alpha, so glowing leaves
                // the outline of the figure as it is.
                if (p.a) c.set(x, y, shade(p, f.glow));
            }
    }
    if (f.ghost) {
        // y grows downwards, so a larger ghostY lifts the ghost. With a scale of 0.76 and feet at
        // 352 its centre is near 71 at first and near 45 when ghostY is 48.
        float gx = d.w / 2.f, gy = d.feetY - (370 + 0.7f * f.ghostY) * s;
        c.fillEllipse(gx, gy, 42 * s, 52 * s, withAlpha(hex(0xF0F4FF), 200));
        // The tail: a straight edge through the middle of the head, two tips 80 below it and a
        // notch between them at 60.
        c.fillPolygon({{gx - 42 * s, gy},
                       {gx + 42 * s, gy},
                       {gx + 20 * s, gy + 80 * s},
                       {gx, gy + 60 * s},
                       {gx - 20 * s, gy + 80 * s}},
                      withAlpha(hex(0xF0F4FF), 200));
        c.fillEllipse(gx - 14 * s, gy - 8 * s, 6 * s, 9 * s, hex(0x303040));
        c.fillEllipse(gx + 14 * s, gy - 8 * s, 6 * s, 9 * s, hex(0x303040));
    }
    return c;
}

std::string num(float v) {
    // Whole values are written without a decimal point, 4 rather than 4.0. For the others %g
    // rounds to six significant digits, which turns the float nearest to 6.1 back into 6.1.
    if (v == std::floor(v)) return std::to_string(int(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

// Writes the character file as text. Strings pass through jsonString for quoting, and numbers that
// may be fractional through num.
std::string characterJson(const CharDef& d, const std::vector<AnimOut>& anims) {
    std::string j = "{\n\t\"animations\": [\n";
    for (size_t i = 0; i < anims.size(); ++i) {
        const auto& a = anims[i];
        j += "\t\t{\n\t\t\t\"loop\": " + std::string(a.loop ? "true" : "false") +
             ",\n\t\t\t\"offsets\": [\n\t\t\t\t0,\n\t\t\t\t0\n\t\t\t],\n";
        // "name" has to equal the prefix under which characterJobs adds the frames to the atlas,
        // or the animation would find none. The comma is left out after the last entry, since JSON
        // does not allow one there.
        j += "\t\t\t\"anim\": " + jsonString(a.anim) +
             ",\n\t\t\t\"fps\": 24,\n\t\t\t\"name\": " + jsonString(a.prefix) +
             ",\n\t\t\t\"indices\": []\n\t\t}" + (i + 1 < anims.size() ? ",\n" : "\n");
    }
    j += "\t],\n";
    j += "\t\"no_antialiasing\": " + std::string(d.pixel ? "true" : "false") + ",\n";
    j += "\t\"image\": " + jsonString(d.sheet) + ",\n";
    j += "\t\"position\": [\n\t\t" + num(d.pos[0]) + ",\n\t\t" + num(d.pos[1]) + "\n\t],\n";
    j += "\t\"healthicon\": " + jsonString(d.icon) + ",\n";
    // Singers that face left are marked as flipped. Dancers are not, even though gf's look also
    // has facingRight set to false.
    j += "\t\"flip_x\": " + std::string(d.look.facingRight || d.kind == Kind::Dancer ? "false" : "true") +
         ",\n";
    j += "\t\"healthbar_colors\": [\n\t\t" + std::to_string(d.colour[0]) + ",\n\t\t" +
         std::to_string(d.colour[1]) + ",\n\t\t" + std::to_string(d.colour[2]) + "\n\t],\n";
    j += "\t\"camera_position\": [\n\t\t" + num(d.cam[0]) + ",\n\t\t" + num(d.cam[1]) + "\n\t],\n";
    j += "\t\"sing_duration\": " + num(d.singDuration) + ",\n";
    j += "\t\"scale\": " + num(d.jsonScale) + "\n}";
    return j;
}

struct IconDef {
    std::string name;
    Look look;
    bool pixel = false;
};

// Shared by the icon job and characterRows, so a new entry here is both drawn and listed.
std::vector<IconDef> icons() {
    Look face;
    face.skin = hex(0xB8B8C0), face.hair = hex(0x707078), face.style = Hair::Slick;
    Look old = bfLook();
    old.style = Hair::Spiky;
    return {{"bf", bfLook()},
            {"gf", gfLook()},
            {"dad", dadLook()},
            {"pocho", pochoLook()},
            {"spooky", spookyLook()},
            {"bf-old", old},
            {"face", face},
            {"bf-pixel", bfLook(), true},
            {"harkun", harkunLook(), true}};
}

// Lays three heads side by side in cells of 150 pixels: a calm one, a sad one tilted by 8, and one
// with closed eyes and open mouth tilted the other way.
Canvas iconSheet(const IconDef& d) {
    Canvas sheet(450, 150);
    const Pose poses[3] = {[] {
                               Pose p;
                               p.mouth = 0.3f;
                               return p;
                           }(),
                           [] {
                               Pose p;
                               p.eyes = Eyes::Sad;
                               p.frown = 1;
                               p.tilt = 8;
                               return p;
                           }(),
                           [] {
                               Pose p;
                               p.eyes = Eyes::Closed;
                               p.mouth = 1;
                               p.tilt = -6;
                               return p;
                           }()};
    for (int i = 0; i < 3; ++i) {
        if (d.pixel) {
            // Drawn at a sixth of the size and blown up, like the pixel characters.
            Canvas small(25, 25);
            small.aa = false;
            // The small head matches the large one in place: (12.5, 14) times 6 is (75, 84), the
            // centre used below, and 0.16 times 6 is 0.96, close to its 0.95.
            drawHead(small, {12.5f, 14}, 0.16f, d.look, poses[i]);
            sheet.blit(small.scaled(6), i * 150, 0);
        } else {
            drawHead(sheet, {i * 150 + 75.f, 84}, 0.95f, d.look, poses[i]);
        }
    }
    return sheet;
}

// The menu character editor starts from the record {"Menu_Dad", "M Dad Idle"}: the files follow that naming.
std::string menuTag(const std::string& who) {
    // Short names are upper-cased whole, others in their first letter: dad becomes Dad. The name
    // must not be empty, because its first character is overwritten.
    if (who == "bf" || who == "gf") return who == "bf" ? "BF" : "GF";
    std::string t = who;
    t[0] = char(std::toupper(static_cast<unsigned char>(t[0])));
    return t;
}
std::string menuImage(const std::string& who) {
    return "Menu_" + menuTag(who);
}
// Gives "M Dad Idle" for dad. The frames, the menu character's file and characterRows all take the
// name from here, which keeps them in step.
std::string menuPrefix(const std::string& who, const char* anim) {
    return "M " + menuTag(who) + " " + anim;
}

} // namespace

// Menu characters and crowds reuse the looks.
Look lookOf(const std::string& name) {
    // Names are compared whole and everything else falls back to bf, so a variant such as
    // pocho-gold gets bf's look here, not pocho's.
    if (name == "gf") return gfLook();
    if (name == "dad") return dadLook();
    if (name == "harkun") return harkunLook();
    if (name == "pocho") return pochoLook();
    if (name == "spooky") return spookyLook();
    return bfLook();
}

std::vector<std::string> characterNames() {
    std::vector<std::string> n;
    for (const auto& d : characters())
        n.push_back(d.name);
    return n;
}

// Queues work without drawing anything yet: one job for each character, one for the icons and one
// for each menu character. The jobs hold pack by reference, so it must outlive them.
void characterJobs(const Pack& pack, Jobs& jobs) {
    for (const auto& d : characters()) {
        // d is captured by copy because the list it comes from is gone by the time the job may
        // run.
        jobs.push_back([&pack, d] {
            auto anims = animations(d);
            Atlas atlas(/*trim=*/true);
            for (const auto& a : anims)
                for (const auto& f : a.frames)
                    atlas.add(a.prefix, renderFrame(d, f));
            // The sheet's path comes from d.sheet, the same value that characterJson writes as
            // "image", so the file points at the atlas written here.
            atlas.writeSparrow(pack, sharedImage(d.sheet));
            writeText(pack, "characters/" + d.name + ".json", characterJson(d, anims));
        });
    }
    jobs.push_back([&pack] {
        for (const auto& i : icons())
            writePng(pack, rootImage("icons/icon-" + i.name), iconSheet(i));
    });
    // Story-menu characters: the week characters of the story menu, looping idle and a confirm pose.
    for (std::string who : {"bf", "gf", "dad", "harkun"}) {
        jobs.push_back([&pack, who] {
            Look l = lookOf(who);
            Atlas a;
            // 380 high: placed 70 px down, the frame ends inside the week's 400 px band picture.
            auto frame = [&](const Pose& p) {
                Canvas c(360, 380);
                if (who == "gf") {
                    // The speaker runs from 280 to 380, the bottom edge of the frame, and the
                    // figure's feet are placed on its top at 280.
                    drawSpeaker(c, 180, 280, 250, 100, 0.66f);
                    drawFigure(c, {180, 280}, 0.62f, l, p);
                } else {
                    // Feet stand 14 pixels above the bottom edge. dad is drawn at a smaller scale,
                    // as his look is already 1.25 times as tall.
                    drawFigure(c, {180, 366}, who == "dad" ? 0.7f : 0.82f, l, p);
                }
                return c;
            };
            for (int i = 0; i < 8; ++i) {
                Pose p;
                float t = std::sin(i / 8.f * kPi);
                p.bob = -6 * t, p.squat = 0.1f * t, p.armL = p.armR = 15 + 8 * t;
                a.add(menuPrefix(who, "Idle"), frame(p));
            }
            for (int i = 0; i < 6; ++i) {
                Pose p;
                p.mouth = 1, p.eyes = Eyes::Closed, p.bob = 10, p.armL = 170, p.armR = 30;
                // The first frame goes 60 % of the way from the default pose, then five hold the
                // full one.
                a.add(menuPrefix(who, "Confirm"), frame(lerpPose(Pose{}, p, i == 0 ? 0.6f : 1.f)));
            }
            std::string image = menuImage(who);
            a.writeSparrow(pack, rootImage("menucharacters/" + image));
            writeText(pack, rootImage("menucharacters/" + who + ".json"),
                      "{\n\t\"image\": " + jsonString(image) +
                          ",\n\t\"scale\": 1,\n\t\"position\": [\n\t\t0,\n\t\t0\n\t],\n\t\"idle_anim\": " +
                          jsonString(menuPrefix(who, "Idle")) +
                          ",\n\t\"confirm_anim\": " + jsonString(menuPrefix(who, "Confirm")) + "\n}");
        });
    }
}

// Lists the files that characterJobs writes, using the same tables and name helpers. An output
// added there needs its row here too.
void characterRows(Rows& rows) {
    for (const auto& d : characters()) {
        rows.push_back(fileRow("characters/" + d.name + ".json"));
        std::vector<std::string> prefixes;
        for (const auto& a : animations(d))
            prefixes.push_back(a.prefix);
        rows.push_back(atlasRow(sharedImage(d.sheet), prefixes, 1));
        // The same condition under which animations() adds firstDeath, so the row is not requested
        // for a sheet without those frames.
        if (d.death || d.kind == Kind::DeadOnly)
            rows.push_back(atlasRow(sharedImage(d.sheet), {d.tag + " firstDeath pose"}, 13));
    }
    rows.push_back(atlasRow(sharedImage("characters/BOYFRIEND"), {"BF idle dance"}, 2));
    for (const auto& i : icons())
        rows.push_back(imageRow(rootImage("icons/icon-" + i.name)));
    // These four names must be the same as in the menu loop of characterJobs; the list is written
    // out in both places.
    for (std::string who : {"bf", "gf", "dad", "harkun"}) {
        rows.push_back(fileRow(rootImage("menucharacters/" + who + ".json")));
        rows.push_back(atlasRow(rootImage("menucharacters/" + menuImage(who)),
                                {menuPrefix(who, "Idle"), menuPrefix(who, "Confirm")}, 2));
    }
}

} // namespace content::art
