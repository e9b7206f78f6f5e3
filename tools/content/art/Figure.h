#pragma once
// Simple jointed figures for the characters, crowds and portraits: a look
// (colours, hair, build) and a pose (lean, arms, mouth, eyes) per frame.
#include "tools/content/art/Canvas.h"

namespace content::art {

enum class Hair { Cap, Spiky, Long, Slick, Beanie, Bun, Hood };
enum class Eyes { Open, Closed, Wide, Sad, Cross, Angry };

struct Look {
    Rgba skin = hex(0xF2C9A0);
    Rgba hair = hex(0x3A8FD8);
    Rgba shirt = hex(0xF4F4F4);
    Rgba pants = hex(0x2A50A8);
    Rgba shoes = hex(0xE03030);
    Rgba accent = hex(0xE03030); // cap, tie, trims
    Rgba eye = hex(0x202030);
    Hair style = Hair::Cap;
    float tall = 1;  // legs and torso length
    float broad = 1; // torso width
    float headSize = 1;
    bool dress = false;
    bool mic = true;
    bool facingRight = false;
    bool chain = false; // a gold chain over the shirt
};

struct Pose {
    float lean = 0;               // degrees, upper body tilt toward screen right
    float bob = 0;                // whole figure raised by this many units
    float squat = 0;              // 0 standing .. 1 knees bent fully
    float tilt = 0;               // head tilt in degrees
    float armL = 15, elbowL = 20; // screen-left arm: 0 down, 90 sideways out, 180 up
    float armR = 15, elbowR = 20;
    float spread = 0; // feet apart
    float mouth = 0;  // 0 closed .. 1 wide open
    float frown = 0;  // mouth curve: 0 smile .. 1 frown
    Eyes eyes = Eyes::Open;
    float fall = 0; // whole body rotation about the feet, degrees
};

// Draws the figure with its feet centre at `feet` in canvas units times `scale`.
void drawFigure(Canvas& c, Pt feet, float scale, const Look& look, const Pose& pose);
// Just the head (for icons and portraits), centred at `centre`.
void drawHead(Canvas& c, Pt centre, float scale, const Look& look, const Pose& pose);

} // namespace content::art
