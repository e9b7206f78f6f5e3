/*
 * Draws the figures, either whole and standing on a given point or as a head alone. Both entry
 * points set the canvas transform, draw in local units with y growing downward, and put the
 * caller's transform back at the end. The whole figure goes from the legs to the body, arms and
 * neck, and ends with the same head routine that portraits call directly. Nothing sorts the shapes
 * by depth, so the order of the calls alone decides what covers what. The look supplies build,
 * colours and hair, the pose the angles and the expression.
 */
#include "tools/content/art/Figure.h"

#include <cmath>

namespace content::art {

namespace {

constexpr float kDeg = 3.14159265f / 180.f;
const Rgba kInk = hex(0x1A1A22);

Pt add(Pt a, Pt b) {
    return {a.x + b.x, a.y + b.y};
}

// A limb direction: angle 0 points down, 90 points away from the body on that side, 180 up.
Pt limbDir(float angle, bool leftSide) {
    // Left means the side of smaller x on the canvas, not the figure's own left. Mirroring only x
    // lets equal angles give symmetrical arms: 30 degrees is (-0.5, 0.87) on the left and (0.5,
    // 0.87) on the right.
    float s = std::sin(angle * kDeg), c = std::cos(angle * kDeg);
    return {leftSide ? -s : s, c};
}

void limb(Canvas& c, Pt a, Pt b, float w, Rgba col) {
    // The wider ink line must come first; the coloured one then covers its middle and leaves a 4.5
    // border on each side.
    c.line(a, b, w + 9, kInk);
    c.line(a, b, w, col);
}

// Draws the part of the hair that lies behind the head, so it has to run before the skull is
// painted. Styles not tested here have nothing at the back.
void hairBack(Canvas& c, Pt h, float r, const Look& l) {
    if (l.style == Hair::Long) {
        // Framing the face down to the jaw; longer hair read as a beard under the chin.
        c.fillRoundRect(h.x - r * 1.18f - 5, h.y - r * 0.9f - 5, r * 2.36f + 10, r * 1.95f + 10, r * 0.9f,
                        kInk);
        // Same shape as the ink one, 5 smaller on every side. With r = 60 it spans y = -54 to 63,
        // just past the chin at 57.6.
        c.fillRoundRect(h.x - r * 1.18f, h.y - r * 0.9f, r * 2.36f, r * 1.95f, r * 0.9f, l.hair);
    } else if (l.style == Hair::Hood) {
        c.outlinedEllipse(h.x, h.y, r * 1.25f, r * 1.2f, l.accent, kInk, 5);
    } else if (l.style == Hair::Cap) {
        // Away from the face: the hair sticks out under the back of the cap, opposite the brim
        // that hairFront draws.
        float back = l.facingRight ? -1.f : 1.f;
        c.outlinedPolygon({{h.x + back * r * 0.3f, h.y - r * 0.8f},
                           {h.x + back * r * 1.35f, h.y - r * 0.2f},
                           {h.x + back * r * 0.9f, h.y + r * 0.1f},
                           {h.x + back * r * 1.25f, h.y + r * 0.45f},
                           {h.x + back * r * 0.6f, h.y + r * 0.35f}},
                          l.hair, kInk, 4);
    }
}

// Draws the hair or headgear that lies over the head, after the face, so low parts such as the
// cap's brim can overlap the eyes. The lopsided shapes use the sign of the facing direction and
// flip with it.
void hairFront(Canvas& c, Pt h, float r, const Look& l) {
    float face = l.facingRight ? 1.f : -1.f;
    switch (l.style) {
    case Hair::Cap: {
        // Dome over the top half of the head, brim toward the face.
        std::vector<Pt> dome;
        for (int i = 0; i <= 24; ++i) {
            // From pi to two pi the sine is negative, which is upward here, so the 25 points trace
            // the upper half of an ellipse. With r = 60 the dome starts at y = -13.2 and peaks at
            // -64.8.
            float t = 3.14159265f + i / 24.f * 3.14159265f;
            dome.push_back({h.x + r * 1.04f * std::cos(t), h.y - r * 0.22f + r * 0.86f * std::sin(t)});
        }
        c.outlinedPolygon(dome, l.accent, kInk, 4);
        c.outlinedPolygon({{h.x + face * r * 0.2f, h.y - r * 0.32f},
                           {h.x + face * r * 1.5f, h.y - r * 0.3f},
                           {h.x + face * r * 1.45f, h.y - r * 0.14f},
                           {h.x + face * r * 0.2f, h.y - r * 0.14f}},
                          shade(l.accent, 0.8f), kInk, 3);
        // A white spot on the front of the cap, set slightly back from the centre, away from the
        // brim.
        c.fillCircle(h.x - face * r * 0.1f, h.y - r * 0.62f, r * 0.2f, hex(0xFFFFFF));
        break;
    }
    case Hair::Spiky:
        for (int i = 0; i < 5; ++i) {
            // Tufts stand at -0.8, -0.4, 0, 0.4 and 0.8 of r, with tips leaning toward the face.
            // The ellipse after the loop hides their bases, so it has to come last.
            float x = h.x - r * 0.8f + i * r * 0.4f;
            c.outlinedPolygon({{x - r * 0.28f, h.y - r * 0.55f},
                               {x + face * r * 0.25f, h.y - r * 1.45f},
                               {x + r * 0.28f, h.y - r * 0.55f}},
                              l.hair, kInk, 4);
        }
        c.outlinedPolygon(ellipsePoints(h.x, h.y - r * 0.55f, r * 0.98f, r * 0.42f, 32), l.hair, kInk, 3);
        break;
    case Hair::Long:
        // The last point is a notch in the lower edge, shifted toward the face, which parts the
        // fringe over the forehead.
        c.outlinedPolygon({{h.x - r * 1.05f, h.y - r * 0.1f},
                           {h.x - r * 0.9f, h.y - r * 0.85f},
                           {h.x, h.y - r * 1.12f},
                           {h.x + r * 0.9f, h.y - r * 0.85f},
                           {h.x + r * 1.05f, h.y - r * 0.1f},
                           {h.x + face * r * 0.2f, h.y - r * 0.55f}},
                          l.hair, kInk, 4);
        break;
    case Hair::Slick:
        c.outlinedPolygon({{h.x - r * 1.02f, h.y - r * 0.05f},
                           {h.x - r * 0.95f, h.y - r * 0.8f},
                           {h.x, h.y - r * 1.1f},
                           {h.x + r * 0.95f, h.y - r * 0.8f},
                           {h.x + r * 1.02f, h.y - r * 0.05f},
                           {h.x + face * r * 0.7f, h.y - r * 0.5f},
                           {h.x - face * r * 0.4f, h.y - r * 0.6f}},
                          l.hair, kInk, 4);
        break;
    case Hair::Beanie:
        c.outlinedPolygon(ellipsePoints(h.x, h.y - r * 0.4f, r * 1.04f, r * 0.8f, 40), l.accent, kInk, 4);
        c.outlinedPolygon({{h.x - r * 1.08f, h.y - r * 0.45f},
                           {h.x + r * 1.08f, h.y - r * 0.45f},
                           {h.x + r * 1.08f, h.y - r * 0.18f},
                           {h.x - r * 1.08f, h.y - r * 0.18f}},
                          shade(l.accent, 0.75f), kInk, 3);
        c.outlinedEllipse(h.x, h.y - r * 1.22f, r * 0.22f, r * 0.22f, shade(l.accent, 1.4f), kInk, 3);
        break;
    case Hair::Bun:
        c.outlinedEllipse(h.x, h.y - r * 1.15f, r * 0.38f, r * 0.34f, l.hair, kInk, 4);
        c.outlinedPolygon(ellipsePoints(h.x, h.y - r * 0.5f, r * 1.0f, r * 0.56f, 32), l.hair, kInk, 3);
        break;
    case Hair::Hood:
        // The last two points form the upper edge of the face opening. The wider ellipse from
        // hairBack shows around the head as the rest of the hood.
        c.outlinedPolygon({{h.x - r * 1.1f, h.y - r * 0.2f},
                           {h.x - r * 0.8f, h.y - r * 0.95f},
                           {h.x, h.y - r * 1.15f},
                           {h.x + r * 0.8f, h.y - r * 0.95f},
                           {h.x + r * 1.1f, h.y - r * 0.2f},
                           {h.x + r * 0.75f, h.y - r * 0.72f},
                           {h.x - r * 0.75f, h.y - r * 0.72f}},
                          l.accent, kInk, 4);
        break;
    }
}

void face(Canvas& c, Pt h, float r, const Look& l, const Pose& p) {
    // Eyes and mouth shift together toward the facing side, which makes a round head look turned.
    // With r = 60, facing right, the shift is 13.2 and the eyes sit at x = -6 and 32.4.
    float fx = (l.facingRight ? 1.f : -1.f) * r * 0.22f;
    // side is -1 for the eye at smaller x and 1 for the other; in the brow lines it flips the
    // slope, so that the inner ends match on both eyes.
    for (int side = -1; side <= 1; side += 2) {
        Pt e{h.x + fx + side * r * 0.32f, h.y - r * 0.05f};
        switch (p.eyes) {
        case Eyes::Open:
            c.fillEllipse(e.x, e.y, r * 0.12f, r * 0.2f, l.eye);
            break;
        case Eyes::Closed:
            c.line({e.x - r * 0.14f, e.y}, {e.x + r * 0.14f, e.y + r * 0.03f}, r * 0.07f, l.eye);
            break;
        case Eyes::Wide:
            c.outlinedEllipse(e.x, e.y, r * 0.17f, r * 0.25f, hex(0xFFFFFF), l.eye, r * 0.04f);
            c.fillCircle(e.x, e.y, r * 0.08f, l.eye);
            break;
        case Eyes::Sad:
            c.fillEllipse(e.x, e.y + r * 0.05f, r * 0.11f, r * 0.14f, l.eye);
            // Brows raised toward the middle.
            c.line({e.x - r * 0.16f, e.y - r * 0.18f - side * r * 0.06f},
                   {e.x + r * 0.16f, e.y - r * 0.18f + side * r * 0.06f}, r * 0.06f, l.eye);
            break;
        case Eyes::Cross:
            c.line({e.x - r * 0.12f, e.y - r * 0.12f}, {e.x + r * 0.12f, e.y + r * 0.12f}, r * 0.06f, l.eye);
            c.line({e.x + r * 0.12f, e.y - r * 0.12f}, {e.x - r * 0.12f, e.y + r * 0.12f}, r * 0.06f, l.eye);
            break;
        case Eyes::Angry:
            c.fillEllipse(e.x, e.y + r * 0.03f, r * 0.12f, r * 0.16f, l.eye);
            // Brows lowered toward the middle.
            c.line({e.x - r * 0.18f, e.y - r * 0.2f + side * r * 0.07f},
                   {e.x + r * 0.18f, e.y - r * 0.2f - side * r * 0.07f}, r * 0.07f, l.eye);
            break;
        }
    }
    Pt m{h.x + fx, h.y + r * 0.45f};
    // An open mouth grows with the value, mostly in height: with r = 60, a mouth of 1 has
    // half-axes of 16.8 and 19.2. The tongue's drop and height scale along with it, which keeps it
    // inside the mouth.
    if (p.mouth > 0.05f) {
        c.outlinedEllipse(m.x, m.y, r * (0.2f + 0.08f * p.mouth), r * (0.06f + 0.26f * p.mouth),
                          hex(0x8A1E2A), kInk, r * 0.04f);
        c.fillEllipse(m.x, m.y + r * 0.12f * p.mouth, r * 0.12f, r * 0.08f * p.mouth, hex(0xE06070));
    } else {
        // A frown of 0 puts the middle below the corners (a smile), 0.5 gives a straight line and
        // 1 turns the corners down. With r = 60 the middle moves by 4.8, 0 and -4.8.
        float curve = (0.5f - p.frown) * r * 0.16f;
        c.polyline(
            {{m.x - r * 0.2f, m.y - curve * 0.3f}, {m.x, m.y + curve}, {m.x + r * 0.2f, m.y - curve * 0.3f}},
            r * 0.06f, kInk);
    }
}

} // namespace

void drawHead(Canvas& c, Pt centre, float scale, const Look& l, const Pose& p) {
    Xf saved = c.xf;
    // The head is tilted about its own centre, then scaled, then moved, and the caller's transform
    // comes last. Moving before tilting would swing the head around the origin instead.
    c.xf = Xf::rotateAbout(p.tilt * kDeg, {0, 0})
               .then(Xf::scale(scale, scale))
               .then(Xf::translate(centre.x, centre.y))
               .then(saved);
    float r = 60 * l.headSize;
    Pt h{0, 0};
    // Keep this order: back hair, skull, face, front hair. Each step paints over the one before.
    hairBack(c, h, r, l);
    c.outlinedEllipse(h.x, h.y, r, r * 0.96f, l.skin, kInk, 5);
    face(c, h, r, l, p);
    hairFront(c, h, r, l);
    c.xf = saved;
}

// Feet is the point midway between the two feet; the figure rises from it toward negative y. With
// normal build and a neutral pose the hip is at -140, the shoulders at -260 and the top of the
// skull at about -376.
void drawFigure(Canvas& c, Pt feet, float scale, const Look& l, const Pose& p) {
    Xf saved = c.xf;
    // fall turns the whole figure about the feet point, so a falling figure pivots on the ground.
    Xf base = Xf::rotateAbout(p.fall * kDeg, {0, 0})
                  .then(Xf::scale(scale, scale))
                  .then(Xf::translate(feet.x, feet.y))
                  .then(saved);
    c.xf = base;
    float leg = 140 * l.tall, torso = 120 * l.tall, drop = 55 * p.squat * l.tall;
    // Squat and bob move the hip and all above it while the feet stay at y = 0, so the legs bend
    // or stretch to fit. A squat of 1 at normal height lowers the hip from -140 to -85.
    Pt hip{0, -(leg - drop) - p.bob};
    Pt footL{-26 - p.spread, 0}, footR{26 + p.spread, 0};
    float kneeOut = 10 + 28 * p.squat;
    // Each knee is the midpoint of hip and foot pushed outward, more so in a squat. With no spread
    // or bob at normal height, the left knee goes from (-23, -70) standing to (-51, -42.5) at a
    // squat of 1.
    Pt kneeL{(hip.x + footL.x) / 2 - kneeOut, (hip.y + footL.y) / 2},
        kneeR{(hip.x + footR.x) / 2 + kneeOut, (hip.y + footR.y) / 2};
    for (auto [knee, foot] : {std::pair{kneeL, footL}, std::pair{kneeR, footR}}) {
        // The sign of foot.x tells which leg this is, so spread must stay above -26 or the feet
        // would change sides.
        limb(c, {hip.x + (foot.x < 0 ? -16.f : 16.f), hip.y}, knee, 30, l.pants);
        limb(c, knee, foot, 28, l.pants);
        float toe = l.facingRight ? 14.f : -14.f;
        c.outlinedEllipse(foot.x + toe, foot.y - 8, 26, 13, l.shoes, kInk, 4);
    }
    // Upper body turns about the hip.
    c.xf = Xf::rotateAbout(p.lean * kDeg, hip).then(base);
    // From here on shapes follow the lean. The legs were drawn before it, so the feet stay planted
    // when the body leans.
    float w = 46 * l.broad;
    Pt top{hip.x, hip.y - torso};
    // Drawn after the legs so that the skirt covers the thighs, and before the torso, which
    // overlaps its top.
    if (l.dress)
        c.outlinedPolygon({{hip.x - w * 1.6f, hip.y + 55 * l.tall},
                           {hip.x + w * 1.6f, hip.y + 55 * l.tall},
                           {hip.x + w * 0.8f, hip.y - 30},
                           {hip.x - w * 0.8f, hip.y - 30}},
                          l.shirt, kInk, 4);
    c.outlinedPolygon({{hip.x - w * 0.9f, hip.y + 8},
                       {hip.x + w * 0.9f, hip.y + 8},
                       {top.x + w, top.y + 14},
                       {top.x + w * 0.8f, top.y},
                       {top.x - w * 0.8f, top.y},
                       {top.x - w, top.y + 14}},
                      l.shirt, kInk, 4);
    c.fillRect(hip.x - w * 0.85f, hip.y - 8, w * 1.7f, 12, l.dress ? shade(l.shirt, 0.8f) : l.accent);
    if (l.chain)
        c.polyline({{top.x - w * 0.5f, top.y + 4}, {top.x, top.y + 48}, {top.x + w * 0.5f, top.y + 4}}, 7,
                   hex(0xFFD030));
    Pt shL{top.x - w * 0.88f, top.y + 16}, shR{top.x + w * 0.88f, top.y + 16};
    // The elbow angle adds to the shoulder angle, so 0 is a straight arm. At normal height, a left
    // arm with a = 30 and e = 60 has its elbow at (-31, 53.7) from the shoulder and, with the
    // forearm level, its hand at (-87, 53.7).
    auto arm = [&](Pt sh, float a, float e, bool left, bool holdsMic) {
        Pt d1 = limbDir(a, left), d2 = limbDir(a + e, left);
        Pt el = add(sh, {d1.x * 62 * l.tall, d1.y * 62 * l.tall});
        Pt hand = add(el, {d2.x * 56 * l.tall, d2.y * 56 * l.tall});
        limb(c, sh, el, 24, l.shirt);
        limb(c, el, hand, 21, l.skin);
        c.outlinedEllipse(hand.x, hand.y, 14, 14, l.skin, kInk, 4);
        if (holdsMic) {
            // The microphone extends along the forearm, nudged 8 away from the body and 10 up, so
            // its head stays clear of the hand.
            Pt tip = add(hand, {d2.x * 30 - (left ? 8.f : -8.f), d2.y * 30 - 10});
            c.line(hand, tip, 10, hex(0x303038));
            c.outlinedEllipse(tip.x, tip.y, 11, 11, hex(0x9098A8), kInk, 3);
        }
    };
    // The microphone goes to the arm on the side the figure faces.
    bool micLeft = !l.facingRight;
    arm(shL, p.armL, p.elbowL, true, l.mic && micLeft);
    arm(shR, p.armR, p.elbowR, false, l.mic && !micLeft);
    c.xf = Xf::rotateAbout(p.lean * kDeg, hip).then(base);
    Pt neck{top.x, top.y - 6};
    c.line({neck.x, neck.y + 8}, {neck.x, neck.y - 18}, 26, l.skin);
    // Scale is 1 because drawHead adds its transform to the current one, which already holds the
    // scale, fall and lean. Raising the centre by 52 * headSize keeps the chin near the neck: it
    // ends 5.6 * headSize below the neck point, so larger heads grow mostly upward.
    drawHead(c, {neck.x, neck.y - 52 * l.headSize}, 1, l, p);
    c.xf = saved;
}

} // namespace content::art
