// Dialogue art: the speech bubble, the portraits of the JSON dialogue box with
// their files, and the pixel text box of the school songs.
#include "tools/content/art/Characters.h"
#include "tools/content/art/Output.h"
#include "tools/content/art/Parts.h"

#include <cmath>

namespace content::art {

namespace {

enum class Tail { Side, Centre };

// The bubble at a given openness (0..1); angry bubbles are spiky.
Canvas bubble(bool angry, Tail tail, float open) {
    Canvas c(1300, 380);
    // The box scales with k about the fixed centre (650, 185), so an opening bubble grows evenly
    // from the middle. Open = 1 gives k = 1 and a 1230 by 230 box at x = 35, y = 70; the first
    // opening frame, open = 0.2, gives k = 0.44 and a box of about 541 by 101 at x = 379, y = 134.
    float k = 0.3f + 0.7f * open;
    // Wide enough that the lines, which start at a fixed place, begin inside the border.
    float w = 1230 * k, h = 230 * k, x = 650 - w / 2, y = 70 + (230 - h) / 2;
    if (angry) {
        std::vector<Pt> pts;
        // Even points are pushed out by 12%, so 36 points give 18 spikes. Keep n even: with an odd
        // count the first and last points would both be pushed out and sit side by side where the
        // ring closes.
        const int n = 36;
        for (int i = 0; i < n; ++i) {
            float t = i / float(n) * 6.2831853f, r = i % 2 ? 1.f : 1.12f;
            pts.push_back({650 + std::cos(t) * w / 2 * r, y + h / 2 + std::sin(t) * h / 2 * r});
        }
        c.outlinedPolygon(pts, hex(0xFFFFFF), hex(0x101010), 6);
    } else {
        c.outlinedPolygon(roundRectPoints(x, y, w, h, 60 * k), hex(0xFFFFFF), hex(0x101010), 6);
    }
    // The tail points up toward the speaker: near the right edge (the box mirrors itself for a speaker
    // on the left), or in the middle for centred portraits.
    float tx = tail == Tail::Centre ? 650.f : x + w * 0.82f;
    // Only the side tail leans, by 30 to the right at full size: base centre 35 + 1230 * 0.82 =
    // 1043.6, tip 1073.6. The tip is 60 above the box, at y = 10, which leaves little room before
    // the top of the canvas.
    float tip = tail == Tail::Centre ? tx : tx + 30 * k;
    c.outlinedPolygon({{tx - 40 * k, y + 4}, {tx + 40 * k, y + 4}, {tip, y - 60 * k}}, hex(0xFFFFFF),
                      hex(0x101010), 6);
    // White over the line at the tail's base, so that tail and bubble read as one shape. It
    // reaches 34 to each side where the tail reaches 40, which leaves the outline of the slanted
    // sides alone.
    c.fillRect(tx - 34 * k, y + 4, 68 * k, 14, hex(0xFFFFFF));
    return c;
}

// One animation in the speech bubble atlas. The jobs and the rows both walk this table, so a
// prefix changed here changes in both.
struct BubbleAnim {
    const char* prefix;
    bool angry;
    Tail tail;
    // True draws five frames of growing openness; false draws a two-frame loop of the bubble
    // already open.
    bool opening;
};

const BubbleAnim kBubbles[] = {
    {"speech bubble normal", false, Tail::Side, false},
    {"Speech Bubble Normal Open", false, Tail::Side, true},
    {"AHH speech bubble", true, Tail::Side, false},
    {"speech bubble loud open", true, Tail::Side, true},
    {"speech bubble middle", false, Tail::Centre, false},
    {"Speech Bubble Middle Open", false, Tail::Centre, true},
    {"AHH Speech Bubble middle", true, Tail::Centre, false},
    {"speech bubble Middle loud open", true, Tail::Centre, true},
};

// The name does three things: it picks the look, starts each animation prefix and names the JSON
// file. The image names the atlas, and the side goes into the JSON as dialogue_pos.
struct Portrait {
    std::string name, image, side;
    std::vector<std::string> expressions;
};

std::vector<Portrait> portraits() {
    return {{"bf", "bfPortraits", "right", {"talk", "happy", "angry"}},
            {"gf", "gfPortraits", "left", {"talk", "happy", "sad"}}};
}

// "talk", like a name not tested here, changes nothing but the mouth. The frown of "sad" shows
// only in the still frame, because face() ignores it while the mouth is open.
Pose expressionPose(const std::string& e, float mouth) {
    Pose p;
    p.mouth = mouth;
    if (e == "happy") p.eyes = Eyes::Closed, p.tilt = -5;
    if (e == "angry") p.eyes = Eyes::Angry;
    if (e == "sad") p.eyes = Eyes::Sad, p.frown = 1;
    return p;
}

Canvas portraitFrame(const Look& look, const Pose& p) {
    // The shoulders run from y = 380 to 640, past the 560 canvas, so the rounded lower corners
    // (radius 80) are cut off and the body seems to go on below the frame. The head comes after
    // them and overlaps their top edge.
    Canvas c(520, 560);
    // Shoulders and head, large.
    c.outlinedPolygon(roundRectPoints(90, 380, 340, 260, 80), look.shirt, hex(0x1A1A22), 6);
    drawHead(c, {260, 250}, 2.6f, look, p);
    return c;
}

// Ties each expression to its two atlas animations: "happy" of "bf" gives the loop "bf happy
// talking" and the idle "bf happy still". These strings must match the prefixes added in
// dialogueJobs.
std::string portraitJson(const Portrait& pt) {
    std::string j = "{\n\t\"animations\": [\n";
    for (size_t i = 0; i < pt.expressions.size(); ++i) {
        const auto& e = pt.expressions[i];
        j += "\t\t{\n\t\t\t\"anim\": " + jsonString(e) +
             ",\n\t\t\t\"loop_name\": " + jsonString(pt.name + " " + e + " talking") +
             ",\n\t\t\t\"loop_offsets\": [\n\t\t\t\t0,\n\t\t\t\t0\n\t\t\t],\n\t\t\t\"idle_name\": " +
             jsonString(pt.name + " " + e + " still") +
             ",\n\t\t\t\"idle_offsets\": [\n\t\t\t\t0,\n\t\t\t\t0\n\t\t\t]\n\t\t}" +
             (i + 1 < pt.expressions.size() ? ",\n" : "\n");
    }
    // The last entry above ends without a comma, since JSON allows none before the closing
    // bracket.
    j += "\t],\n\t\"position\": [\n\t\t0,\n\t\t0\n\t],\n\t\"dialogue_pos\": " + jsonString(pt.side) +
         ",\n\t\"scale\": 1,\n\t\"image\": " + jsonString(pt.image) + "\n}";
    return j;
}

// Pixel text boxes: native size, drawn six times larger (times 0.9) by the box.
Canvas textBox(int kind, float open) {
    // The kind (0 to 2) indexes both colour tables and follows the order of the prefix and file
    // lists in dialogueJobs. The box keeps its bottom edge at y = 118 and grows upward, while the
    // width runs ahead and is full from open = 0.77 on. At open = 0.25 it is 11.5 high and about
    // 72 wide; at 1 it is 46 by 222.
    Canvas c(230, 122);
    c.aa = false;
    const Rgba fill[3] = {hex(0xF8F0E0), hex(0xF8D8D0), hex(0x181018)};
    const Rgba edge[3] = {hex(0x5A3A2A), hex(0xC02030), hex(0xE02040)};
    float h = 46 * open, w = 222 * std::min(1.f, open * 1.3f);
    c.fillRect(115 - w / 2, 118 - h, w, h, edge[kind]);
    c.fillRect(115 - w / 2 + 3, 118 - h + 3, w - 6, h - 6, fill[kind]);
    // The five spikes have fixed places from x = 30 to 220, so they wait until the box is wide
    // enough to carry them. At open = 0.5 it spans only about 43 to 187; at 0.75, the next frame,
    // about 7 to 223.
    if (kind == 1 && open > 0.6f)
        for (int i = 0; i < 5; ++i)
            c.fillPolygon({{30 + i * 40.f, 118 - h}, {45 + i * 40.f, 118 - h - 10}, {60 + i * 40.f, 118 - h}},
                          edge[1]);
    return c;
}

Canvas pixelPortrait(const std::string& who, float enter) {
    Canvas c(100, 72);
    c.aa = false;
    Look l = lookOf(who);
    Pose p;
    p.mouth = 0.3f;
    // "bf" slides in from the right and anyone else from the left. With enter = 0.25 the offset is
    // 15, so the head starts at x = 75 or 25 and settles at 60 or 40.
    float x = who == "bf" ? 60.f + (1 - enter) * 20 : 40.f - (1 - enter) * 20;
    drawHead(c, {x, 40}, 0.42f, l, p);
    return c;
}

} // namespace

// The jobs hold pack by reference, so it must outlive them. Each job builds its own atlases and
// writes its own files, so none needs the result of another.
void dialogueJobs(const Pack& pack, Jobs& jobs) {
    jobs.push_back([&pack] {
        Atlas a(/*trim=*/true);
        for (const auto& b : kBubbles) {
            if (b.opening)
                for (int i = 0; i < 5; ++i)
                    a.add(b.prefix, bubble(b.angry, b.tail, (i + 1) / 5.f));
            else
                for (int i = 0; i < 2; ++i)
                    a.add(b.prefix, bubble(b.angry, b.tail, i ? 0.99f : 1.f));
        }
        a.writeSparrow(pack, rootImage("speech_bubble"));
    });
    for (const auto& pt : portraits()) {
        // pt is copied because the list from portraits() is a temporary that ends with this loop,
        // while the job may run later.
        jobs.push_back([&pack, pt] {
            Look look = lookOf(pt.name);
            Atlas a(/*trim=*/true);
            for (const auto& e : pt.expressions) {
                // Wide and narrow mouths alternate so that the loop reads as speech. All four are
                // above the 0.05 at which face() switches to a closed mouth; the still frame
                // passes 0 to get that closed line.
                const float mouths[4] = {0.8f, 0.3f, 1.f, 0.2f};
                for (float m : mouths)
                    a.add(pt.name + " " + e + " talking", portraitFrame(look, expressionPose(e, m)));
                a.add(pt.name + " " + e + " still", portraitFrame(look, expressionPose(e, 0)), 2);
            }
            a.writeSparrow(pack, rootImage("dialogue/" + pt.image));
            writeText(pack, rootImage("dialogue/" + pt.name + ".json"), portraitJson(pt));
        });
    }
    jobs.push_back([&pack] {
        const char* prefixes[3] = {"Text Box Appear instance 1", "HARKUN ANGRY IMPACT SPEECH instance 1",
                                   "Wraith Textbox spawn instance 1"};
        const char* files[3] = {"dialogueBox-pixel", "dialogueBox-harkunMad", "dialogueBox-evil"};
        const int frames[3] = {6, 6, 14};
        for (int k = 0; k < 3; ++k) {
            Atlas a;
            // Dividing by two less than the frame count makes the box reach full size early and
            // hold it for the last three frames. With 6 frames, open runs 0.25, 0.5, 0.75, 1, 1,
            // 1.
            for (int i = 0; i < frames[k]; ++i)
                a.add(prefixes[k], textBox(k, std::min(1.f, (i + 1) / float(frames[k] - 2))));
            a.writeSparrow(pack, sharedImage(std::string("retro/pixelUI/") + files[k]));
        }
        for (auto [who, prefix, file] :
             {std::tuple{"harkun", "Harkun Portrait Enter", "retro/harkunPortrait"},
              std::tuple{"bf", "Boyfriend portrait enter", "retro/bfPortrait"}}) {
            Atlas a;
            for (int i = 0; i < 4; ++i)
                a.add(prefix, pixelPortrait(who, (i + 1) / 4.f));
            a.writeSparrow(pack, sharedImage(file));
        }
        Canvas face(60, 60);
        face.aa = false;
        Look wraith = lookOf("harkun");
        // Only the colours of this copy change; hair style and head size stay those of "harkun".
        wraith.skin = hex(0xD8C8E0), wraith.hair = hex(0x301030), wraith.eye = hex(0xFF2040);
        Pose stare;
        stare.eyes = Eyes::Wide, stare.mouth = 0.6f;
        drawHead(face, {30, 32}, 0.4f, wraith, stare);
        writePng(pack, sharedImage("retro/wraithFaceForward"), face);
        Canvas hand(12, 10);
        hand.aa = false;
        hand.fillPolygon({{0, 3}, {7, 3}, {7, 0}, {12, 5}, {7, 10}, {7, 7}, {0, 7}}, hex(0x5A3A2A));
        // The light strip covers y = 4 to 6 inside a shaft that runs from 3 to 7, leaving a
        // one-pixel dark edge above and below.
        hand.fillRect(1, 4, 7, 2, hex(0xF8F0E0));
        writePng(pack, sharedImage("retro/pixelUI/hand_textbox"), hand);
    });
}

// Lists what dialogueJobs writes. The bubbles and portraits come from the shared tables, but the
// names of the pixel art are typed out again here and have to be changed in both places.
void dialogueRows(Rows& rows) {
    for (const auto& b : kBubbles)
        rows.push_back(atlasRow(rootImage("speech_bubble"), {b.prefix}, b.opening ? 4 : 1));
    for (const auto& pt : portraits()) {
        rows.push_back(fileRow(rootImage("dialogue/" + pt.name + ".json")));
        std::vector<std::string> prefixes;
        for (const auto& e : pt.expressions)
            prefixes.push_back(pt.name + " " + e + " talking"),
                prefixes.push_back(pt.name + " " + e + " still");
        rows.push_back(atlasRow(rootImage("dialogue/" + pt.image), prefixes, 2));
    }
    rows.push_back(
        atlasRow(sharedImage("retro/pixelUI/dialogueBox-pixel"), {"Text Box Appear instance 1"}, 5));
    rows.push_back(atlasRow(sharedImage("retro/pixelUI/dialogueBox-harkunMad"),
                            {"HARKUN ANGRY IMPACT SPEECH instance 1"}, 5));
    rows.push_back(
        atlasRow(sharedImage("retro/pixelUI/dialogueBox-evil"), {"Wraith Textbox spawn instance 1"}, 12));
    rows.push_back(atlasRow(sharedImage("retro/harkunPortrait"), {"Harkun Portrait Enter"}, 2));
    rows.push_back(atlasRow(sharedImage("retro/bfPortrait"), {"Boyfriend portrait enter"}, 2));
    rows.push_back(imageRow(sharedImage("retro/wraithFaceForward")));
    rows.push_back(imageRow(sharedImage("retro/pixelUI/hand_textbox")));
}

} // namespace content::art
