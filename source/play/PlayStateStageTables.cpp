// The built-in stages' props, one table of rows per stage in creation order.
#include "play/PlayStateStageRows.h"

#include "content/BGSprite.h"
#include "content/BackgroundDancer.h"
#include "content/BackgroundGirls.h"
#include "shell/ClientPrefs.h"
#include "shell/CoolUtil.h"
#include "shell/Paths.h"

#include "engine/core/FlxG.h"
#include "engine/sound/FlxSoundFrontEnd.h"

namespace talvi::stages {
namespace {
// Maps a stage name to its settings and an ordered list of prop rows, which
// PlayState::buildStageSprites walks. Props are plain data; the small functions at the top do what
// data cannot, either as `after` hooks that adjust one finished prop or as `step` hooks that
// create groups, load sounds or set state. For props placed behind the characters, row order is
// also draw order. Later rows may rely on earlier ones through a PlayState field or the StageBuild
// shared by one walk. No sprite is created while the tables are built, so quality limits are
// applied during the walk.
const std::string kLayer = "stages/";

// Leaves the prop built but fully transparent, so showing it later takes no more than a change of
// alpha.
void alphaZero(PlayState&, BGSprite& s, StageBuild&) {
    s.alpha = 0.0;
}
// Runs after centring, so the shift is relative to the centred position: a prop centred at (100,
// 50) ends at (106, 175).
void speakersDown(PlayState&, BGSprite& s, StageBuild&) {
    s.y += 125;
    s.x += 6;
}
// `visible` is separate from `alpha`, so with flashing switched off the floor stays undrawn even
// if its alpha is raised later. With flashing on it starts at 0.001, practically invisible but not
// zero; Flixel skips drawing a sprite whose alpha is exactly zero.
void floorHidden(PlayState&, BGSprite& s, StageBuild&) {
    s.visible = ClientPrefs::flashing;
    s.alpha = 0.001;
}
// The row that uses this gives no x or y and is not centred, so the prop goes from (0, 0) to
// (-630, -630).
void selvineUp(PlayState&, BGSprite& s, StageBuild&) {
    s.y -= 630;
    s.x -= 630;
}
// Replaces the prop's camera list, so the HUD camera alone draws it and the game camera's zoom and
// scroll no longer affect it.
void onHud(PlayState& p, BGSprite& s, StageBuild&) {
    s.cameras = {p.camHUD};
}
// Overrides the row's x of -540 and parks the prop far to the left; y keeps the row's 260. The
// favelanoite row has no such hook and starts at -540.
void morskAway(PlayState&, BGSprite& s, StageBuild&) {
    s.x = -2000;
}
void mirrored(PlayState&, BGSprite& s, StageBuild&) {
    s.flipX = true;
}
// The row names no image, so the graphic is made here: a white sheet three screens wide and high.
// Placed at the row's (-1280, -720) on a 1280 by 720 screen, it reaches (2560, 1440), one full
// screen past each edge. The row's zero scroll factors keep it fixed to the view while the camera
// moves.
void whiteFlash(PlayState&, BGSprite& s, StageBuild&) {
    s.makeGraphic(FlxG::width * 3, FlxG::height * 3, 0xFFFFFFFF);
    s.alpha = 0.0;
    // Additive blending brightens what lies beneath in proportion to alpha, so at 0 the sheet
    // changes nothing and raising alpha makes the flash.
    s.blend = talvi::BlendMode::Add;
}
// Flixel does not update a sprite whose `active` is off, so a velocity given to it would not move
// it. This turns updates on whatever the constructor chose.
void madeActive(PlayState&, BGSprite& s, StageBuild&) {
    s.active = true;
}
// Sets the scale directly and leaves the hitbox alone, so width and height do not grow with it;
// pixelWidth, by contrast, recomputes them.
void scaleSix(PlayState&, BGSprite& s, StageBuild&) {
    s.scale.set(6, 6);
}
// The cast drops any fraction, and updateHitbox then brings width and height into line with the
// new scale. It multiplies the current width, so running it twice on one prop would enlarge it
// twice.
void pixelWidth(PlayState&, BGSprite& s, StageBuild&) {
    s.setGraphicSize(int(s.width * PlayState::daPixelZoom));
    s.updateHitbox();
}
void ghoulsHidden(PlayState& p, BGSprite& s, StageBuild& b) {
    pixelWidth(p, s, b);
    s.visible = false;
}
// Needs b.S, so its row must follow the schoolWidth step. With S = 1800 the width becomes 1440.
void schoolTreesBack(PlayState&, BGSprite& s, StageBuild& b) {
    s.setGraphicSize(int(b.S * 0.8));
    s.updateHitbox();
}
void schoolPetals(PlayState&, BGSprite& s, StageBuild& b) {
    s.setGraphicSize(b.S);
    s.updateHitbox();
}

// Used by favelanoite alone, as the first row of its table, so the flag is set before any of that
// stage's props are built.
void favelaScared(PlayState& p, StageBuild&) {
    p.gfmedo = true;
}
// Loading these during the stage build spares a pause when each is first played.
void spookySounds(PlayState&, StageBuild&) {
    CoolUtil::precacheSound("thunder_1");
    CoolUtil::precacheSound("thunder_2");
}
void mallSounds(PlayState&, StageBuild&) {
    CoolUtil::precacheSound("Lights_Shut_off");
}

// Must follow the row tagged "city", whose position the five sprites copy. They also repeat its
// 0.3 scroll factors and 0.85 width factor, which keeps them aligned with it as the camera moves.
// The group is added at once, so it draws over the city and under the later train and street rows.
void phillyLights(PlayState& p, StageBuild& b) {
    p.phillyCityLights = std::make_shared<FlxTypedGroup<BGSprite>>();
    p.add(p.phillyCityLights);
    // operator[] yields a null pointer for a tag that was not stored, and the checks below then
    // fall back to (0, 0).
    auto city = b.tagged["city"];
    for (int i = 0; i < 5; ++i) {
        auto light = std::make_shared<BGSprite>("philly/dancefloor" + std::to_string(i), city ? city->x : 0,
                                                city ? city->y : 0, 0.3, 0.3);
        light->visible = false;
        light->setGraphicSize(int(light->width * 0.85));
        light->updateHitbox();
        p.phillyCityLights->add(light);
    }
}
// The sound is kept in a field and also put in FlxG's list, because Flixel updates and pauses the
// sounds in that list and one constructed by hand does not join it by itself.
void phillyTrainSound(PlayState& p, StageBuild&) {
    p.trainSound = std::make_shared<FlxSound>();
    p.trainSound->loadEmbedded(Paths::sound("train_passes"));
    CoolUtil::precacheSound("train_passes");
    FlxG::sound.list.add(p.trainSound);
}

void limoDancers(PlayState& p, StageBuild&) {
    p.grpLimoDancers = std::make_shared<FlxTypedGroup<BackgroundDancer>>();
    p.add(p.grpLimoDancers);
    // Reads bgLimo, so this step must come after that row. The row's y of 480 gives 80, the same
    // value as the fallback.
    const double y = p.bgLimo ? p.bgLimo->y - 400 : 80;
    for (int i = 0; i < 4; ++i) {
        // The dancers stand 370 apart, at x 130, 500, 870 and 1240. Their 0.4 scroll factors match
        // bgLimo's, so they keep their place on it as the camera moves.
        auto dancer = std::make_shared<BackgroundDancer>(370 * i + 130, y);
        dancer->scrollFactor.set(0.4, 0.4);
        p.grpLimoDancers->add(dancer);
    }
}
// Puts a single sprite in the group at alpha 0.01, nearly invisible yet still drawn. resetLimoKill
// is called once the group exists and the earlier rows have filled the pole, corpse and light
// fields, so keep this step below those rows.
void limoParticles(PlayState& p, StageBuild&) {
    p.grpLimoParticles = std::make_shared<FlxTypedGroup<BGSprite>>();
    p.add(p.grpLimoParticles);
    auto blood = std::make_shared<BGSprite>("gore/stupidBlood", -400, -400, 0.4, 0.4,
                                            std::vector<std::string>{"blood"});
    blood->alpha = 0.01;
    p.grpLimoParticles->add(blood);
    p.resetLimoKill();
    CoolUtil::precacheSound("dancerdeath");
}
// Its row has no quality limit, so the state is set to 0 even in low quality, when the pole,
// corpses and dancers are skipped.
void limoIdle(PlayState& p, StageBuild&) {
    p.limoKillingState = 0;
}

// Takes the sky's width before schoolResize enlarges it: a sky 300 wide gives S = 1800. It must
// stand after the sky row and before whatever sizes itself from S; placed earlier it would find no
// sky and leave S at 0.
void schoolWidth(PlayState&, StageBuild& b) {
    auto sky = b.tagged["sky"];
    b.S = sky ? int(sky->width * 6) : 0;
}
// Built by hand because this animation is a list of frame numbers, which a Row's prefix animations
// cannot express. Frames 0 to 18 at 12 per second give a loop of about 1.6 seconds.
void schoolTrees(PlayState& p, StageBuild& b) {
    auto trees = std::make_shared<FlxSprite>(-580, -800);
    trees->setFrames(Paths::getPackerAtlas("retro/retroTrees"));
    trees->antialiasing = false;
    std::vector<int> frames;
    for (int i = 0; i <= 18; ++i)
        frames.push_back(i);
    trees->animation.add("treeLoop", frames, 12);
    trees->animation.play("treeLoop");
    trees->scrollFactor.set(0.85, 0.85);
    p.add(trees);
    // Lets schoolResize find the trees; without the tag they would keep their native size.
    b.tagged["trees"] = trees;
}
// Runs once the four tagged layers exist. With S = 1800 the sky, school and street become 1800
// wide and the trees 2520. The back trees and petals are not tagged, since their own hooks size
// them.
void schoolResize(PlayState&, StageBuild& b) {
    for (const char* tag : {"sky", "school", "street", "trees"}) {
        auto s = b.tagged[tag];
        if (!s) continue;
        // string_view compares the characters; comparing the pointers directly would compare
        // addresses.
        s->setGraphicSize(std::string_view(tag) == "trees" ? int(b.S * 1.4) : b.S);
        s->updateHitbox();
    }
}
// This is the last row of the school table, so the girls are drawn over the other school props.
void schoolGirls(PlayState& p, StageBuild&) {
    p.bgGirls = std::make_shared<BackgroundGirls>(-100, 190);
    p.bgGirls->scrollFactor.set(0.9, 0.9);
    p.bgGirls->setGraphicSize(int(p.bgGirls->width * PlayState::daPixelZoom));
    p.bgGirls->updateHitbox();
    p.add(p.bgGirls);
}

// Makes two sets of five layers with the same scroll factors, so the dark and lit versions stay
// lined up as the camera moves. The lit set is pushed second and therefore covers the dark one.
// The light between them is Place::Front, so its position in this list does not decide where it is
// drawn.
std::vector<Row> balada() {
    std::vector<Row> rows{};
    const Field dark[] = {&PlayState::fundo2, &PlayState::chao2, &PlayState::base2, &PlayState::luzes2,
                          &PlayState::curti2};
    const Field lit[] = {&PlayState::fundo1, &PlayState::chao1, &PlayState::base1, &PlayState::luzes1,
                         &PlayState::curti1};
    // Index i ties a field, an image and a scroll pair together, so these arrays must keep the
    // same length and order.
    const double scroll[][2] = {{0.94, 0.9}, {0.9, 0.9}, {0.88, 0.9}, {0.86, 0.86}, {0.82, 0.9}};
    static const char* darkImages[] = {"stages/balada/layer1D", "stages/balada/layer2D",
                                       "stages/balada/layer3D", "stages/balada/layer4D",
                                       "stages/balada/layer5D"};
    static const char* litImages[] = {"stages/balada/layer1", "stages/balada/layer2", "stages/balada/layer3",
                                      "stages/balada/layer4", "stages/balada/layer5"};
    auto layers = [&](const Field* fields, const char** images) {
        for (int i = 0; i < 5; ++i)
            rows.push_back({.field = fields[i],
                            .image = images[i],
                            .centred = true,
                            .sx = scroll[i][0],
                            .sy = scroll[i][1],
                            .hitbox = i == 1});
    };
    layers(dark, darkImages);
    rows.push_back({.field = &PlayState::balight,
                    .image = "stages/balada/light",
                    .centred = true,
                    .sx = 0.8,
                    .sy = 0.9,
                    .place = Place::Front,
                    .after = alphaZero});
    layers(lit, litImages);
    return rows;
}

// First entry of the row's `anims`, and so the floor's idle; floorNamed supplies the other
// patterns.
std::vector<std::string> floorAnims() {
    return {"floor0a"};
}
// Shared by both dance floors, so each sheet needs frames with these prefixes. None of them loops:
// a pattern plays once and holds its last frame.
std::vector<Anim> floorNamed() {
    return {{"floor1", "floor1a"},
            {"floor2", "floor2a"},
            {"floor3", "floor3a"},
            {"floor4", "floor4a"},
            {"floor5", "floor5a"}};
}

// The floor comes after the speakers and so is drawn over them; baladamedovirus has the two the
// other way round.
std::vector<Row> baladamedo() {
    return {
        {.image = "stages/baladamedo/layer0", .centred = true, .sx = 0.9, .sy = 0.9},
        {.image = "stages/baladamedo/layer1", .centred = true, .sx = 0.9, .sy = 0.9, .hitbox = true},
        {.field = &PlayState::spookers,
         .image = "stages/baladamedo/spookers",
         .centred = true,
         .sx = 0.9,
         .sy = 0.9,
         .anims = {"SPEAKERS"},
         .after = speakersDown},
        {.field = &PlayState::dancef,
         .image = "stages/baladamedo/dancefloor",
         .centred = true,
         .sx = 0.9,
         .sy = 0.9,
         .anims = floorAnims(),
         .named = floorNamed(),
         .after = floorHidden},
    };
}

// The floor has no floorHidden hook here, so the flashing setting does not hide it.
std::vector<Row> baladamedovirus() {
    return {
        {.image = "stages/baladamedo/layer0", .centred = true, .sx = 0.9, .sy = 0.9},
        {.image = "stages/baladamedo/layer1virus", .centred = true, .sx = 0.9, .sy = 0.9, .hitbox = true},
        {.field = &PlayState::dancef,
         .image = "stages/baladamedo/dancefloor_virus",
         .centred = true,
         .sx = 0.9,
         .sy = 0.9,
         .anims = floorAnims(),
         .named = floorNamed()},
        {.field = &PlayState::spookers,
         .image = "stages/baladamedo/spookers_virus",
         .centred = true,
         .sx = 0.9,
         .sy = 0.9,
         .anims = {"SPEAKERS_VIRUS"},
         .after = speakersDown},
        {.field = &PlayState::selvinevirus,
         .image = "stages/baladamedo/selvine",
         .sx = 0.9,
         .sy = 0.9,
         .anims = {"danceleft", "danceright"},
         .after = selvineUp},
        {.field = &PlayState::acidscreen,
         .image = "stages/baladamedo/screen",
         .centred = true,
         .sx = 0.95,
         .sy = 0.95,
         .place = Place::Front,
         .after = onHud},
    };
}

// The back layers of the three favela stages, from the sky to the near houses.
void favelaBack(std::vector<Row>& rows, const std::string& dir) {
    // Ordered from far to near: scroll factors rise from 0.1 to 0.69, so nearer layers shift more
    // with the camera. The digits in the names do not follow depth, so keep this order rather than
    // sorting by name.
    const std::pair<const char*, double> layers[] = {{"layer0", 0.1}, {"layer6", 0.2},   {"layer52", 0.36},
                                                     {"layer5", 0.4}, {"layer42", 0.42}, {"layer4", 0.65},
                                                     {"layer3", 0.69}};
    // With dir "favela", the first image becomes "stages/favela/layer0". Only layer6 is resized,
    // to 0.85 of its width; the 0 given to the others tells buildProp to leave the size alone.
    for (const auto& [name, scroll] : layers)
        rows.push_back({.image = kLayer + dir + "/" + name,
                        .centred = true,
                        .sx = scroll,
                        .sy = scroll,
                        .widthK = std::string_view(name) == "layer6" ? 0.85 : 0});
}
void favelaNear(std::vector<Row>& rows, const char* layer2, const char* layer1) {
    rows.push_back({.image = layer2, .centred = true, .sx = 0.85, .sy = 0.85});
    rows.push_back({.image = layer1, .centred = true, .sx = 0.9, .sy = 0.9});
}
// "walk" loops and the others play once. addByPrefix picks the frames whose names begin with the
// prefix, so no prefix may be the beginning of another one.
std::vector<Anim> pemrinNamed() {
    return {{"walk", "pemrwalk", true}, {"stop", "pemrstop"}, {"idle", "pemrdance"},
            {"susto", "pemrsusto"},     {"dance", "pemrin"},  {"bala", "pemrtiro"}};
}

// The first three props go between the back and near layers, so the near ones can cover them. The
// Front rows after favelaNear are not added to the display by buildProp, so their order here is
// creation order only.
std::vector<Row> favela() {
    std::vector<Row> rows{};
    favelaBack(rows, "favela");
    rows.push_back({.field = &PlayState::morskzinho,
                    .image = "stages/favela/morskzinho",
                    .x = 500,
                    .y = 510,
                    .sx = 0.7,
                    .sy = 0.7,
                    .anims = {"morskwalk"}});
    rows.push_back({.field = &PlayState::carrofoda,
                    .image = "stages/favela/carrofoda",
                    .x = 0,
                    .y = 600,
                    .sx = 0.72,
                    .sy = 0.72});
    rows.push_back({.field = &PlayState::busao,
                    .image = "stages/favela/busao",
                    .x = 2300,
                    .y = -40,
                    .sx = 0.7,
                    .sy = 0.7,
                    .anims = {"busao"}});
    favelaNear(rows, "stages/favela/layer2", "stages/favela/layer1");
    rows.push_back({.field = &PlayState::morsk,
                    .image = "stages/favela/morsk",
                    .x = -540,
                    .y = 260,
                    .sx = 0.92,
                    .sy = 0.91,
                    .anims = {"morskdance"},
                    .place = Place::Front,
                    .after = morskAway});
    rows.push_back({.field = &PlayState::pemrin,
                    .image = "stages/favela/pemrin",
                    .x = 2500,
                    .y = 255,
                    .sx = 0.9,
                    .sy = 0.9,
                    .anims = {"pemrwalk"},
                    .named = pemrinNamed(),
                    .place = Place::Front});
    rows.push_back({.field = &PlayState::favelalight,
                    .image = "stages/favela/layer7",
                    .centred = true,
                    .sx = 0.1,
                    .sy = 0.1,
                    .place = Place::Front});
    // Same image as favelalight but with scroll factors of 0.8 instead of 0.1, so the two copies
    // drift apart as the camera moves. Separate fields let each be changed by itself.
    rows.push_back({.field = &PlayState::favelight,
                    .image = "stages/favela/layer7",
                    .centred = true,
                    .sx = 0.8,
                    .sy = 0.8,
                    .place = Place::Front});
    return rows;
}

std::vector<Row> faveladia() {
    std::vector<Row> rows{};
    favelaBack(rows, "faveladia");
    // The bus goes into phillyTrain, the same field philly's train uses, so code that acts on that
    // field acts on this bus too. Its scroll factors stay at the default 1, unlike the 0.7 of the
    // other two favela buses.
    rows.push_back(
        {.field = &PlayState::phillyTrain, .image = "stages/faveladia/busao", .x = 2000, .y = 560});
    favelaNear(rows, "stages/faveladia/layer2", "stages/faveladia/layer1");
    rows.push_back({.field = &PlayState::favelalight,
                    .image = "stages/faveladia/layer7",
                    .centred = true,
                    .sx = 0.1,
                    .sy = 0.1,
                    .place = Place::Front});
    return rows;
}

// Layered like favela, but the car, bus and pemrin start at other x positions. This table does not
// fill morskzinho or favelight, so code shared by the favela stages must not assume they exist.
std::vector<Row> favelanoite() {
    std::vector<Row> rows{};
    rows.push_back({.step = favelaScared});
    favelaBack(rows, "favelanoite");
    rows.push_back({.field = &PlayState::carrofoda,
                    .image = "stages/favelanoite/carrofoda",
                    .x = -600,
                    .y = 600,
                    .sx = 0.72,
                    .sy = 0.72});
    rows.push_back({.field = &PlayState::busao,
                    .image = "stages/favelanoite/busao",
                    .x = 230,
                    .y = -40,
                    .sx = 0.7,
                    .sy = 0.7,
                    .anims = {"busao"}});
    favelaNear(rows, "stages/favelanoite/layer2", "stages/favelanoite/layer1");
    rows.push_back({.field = &PlayState::morsk,
                    .image = "stages/favelanoite/morsk",
                    .x = -540,
                    .y = 260,
                    .sx = 0.92,
                    .sy = 0.91,
                    .anims = {"morskdance"},
                    .place = Place::Front});
    rows.push_back({.field = &PlayState::pemrin,
                    .image = "stages/favelanoite/pemrin",
                    .x = 1080,
                    .y = 255,
                    .sx = 0.9,
                    .sy = 0.9,
                    .anims = {"pemrwalk"},
                    .named = pemrinNamed(),
                    .place = Place::Front});
    rows.push_back({.field = &PlayState::favelalight,
                    .image = "stages/favelanoite/layer7",
                    .centred = true,
                    .sx = 0.1,
                    .sy = 0.1,
                    .place = Place::Front});
    return rows;
}

std::vector<Row> floresta() {
    std::vector<Row> rows{};
    static const char* images[] = {"stages/floresta/layer0", "stages/floresta/layer1",
                                   "stages/floresta/layer2", "stages/floresta/layer3",
                                   "stages/floresta/layer4", "stages/floresta/layer5",
                                   "stages/floresta/layer6"};
    // One factor per image, from far to near; the loop's 7 must match the length of both arrays.
    const double scroll[] = {0.1, 0.2, 0.46, 0.55, 0.66, 0.85, 0.9};
    for (int i = 0; i < 7; ++i)
        rows.push_back({.image = images[i], .centred = true, .sx = scroll[i], .sy = scroll[i]});
    rows.push_back({.field = &PlayState::treefront,
                    .image = "stages/floresta/layer7",
                    .centred = true,
                    .sx = 0.95,
                    .sy = 0.95,
                    .place = Place::Front});
    rows.push_back({.field = &PlayState::florestalight,
                    .image = "stages/floresta/layer8",
                    .centred = true,
                    .sx = 0.1,
                    .sy = 0.1,
                    .place = Place::Front});
    return rows;
}

// The two lights and the curtains are skipped in low quality, leaving just the back and front.
// Both lights use one image, the second flipped to face the other way.
std::vector<Row> stage() {
    return {
        {.image = "stageback", .x = -600, .y = -200, .sx = 0.9, .sy = 0.9},
        {.image = "stagefront", .x = -650, .y = 600, .sx = 0.9, .sy = 0.9, .widthK = 1.1, .hitbox = true},
        {.image = "stage_light",
         .x = -125,
         .y = -100,
         .sx = 0.9,
         .sy = 0.9,
         .widthK = 1.1,
         .hitbox = true,
         .quality = Quality::Full},
        {.image = "stage_light",
         .x = 1225,
         .y = -100,
         .sx = 0.9,
         .sy = 0.9,
         .widthK = 1.1,
         .hitbox = true,
         .quality = Quality::Full,
         .after = mirrored},
        {.image = "stagecurtains",
         .x = -500,
         .y = -300,
         .sx = 1.3,
         .sy = 1.3,
         .widthK = 0.9,
         .hitbox = true,
         .quality = Quality::Full},
    };
}

// The two halloweenBG rows have opposite quality limits, so a walk builds exactly one of them and
// the field is filled either way. The low quality one has no animations, so the lightning strike
// exists in full quality only.
std::vector<Row> spooky() {
    return {
        {.field = &PlayState::halloweenBG,
         .image = "halloween_bg",
         .x = -200,
         .y = -100,
         .anims = {"halloweem bg0", "halloweem bg lightning strike"},
         .quality = Quality::Full},
        {.field = &PlayState::halloweenBG,
         .image = "halloween_bg_low",
         .x = -200,
         .y = -100,
         .quality = Quality::Low},
        {.field = &PlayState::halloweenWhite,
         .x = -1280,
         .y = -720,
         .sx = 0,
         .sy = 0,
         .place = Place::Front,
         .after = whiteFlash},
        {.step = spookySounds},
    };
}

// Rows draw in this order, so the train runs in front of the city and its lights but behind the
// street. phillyLights has to stay below the row that stores the "city" tag.
std::vector<Row> philly() {
    return {
        {.image = "philly/city",
         .x = -10,
         .y = 0,
         .sx = 0.3,
         .sy = 0.3,
         .widthK = 0.85,
         .hitbox = true,
         .tag = "city"},
        {.step = phillyLights},
        {.image = "philly/behindTrain", .x = -40, .y = 50, .quality = Quality::Full},
        {.field = &PlayState::phillyTrain, .image = "philly/train", .x = 2000, .y = 360},
        {.step = phillyTrainSound},
        {.image = "philly/street", .x = -40, .y = 50},
    };
}

// The pole comes first because the corpses and the light are placed relative to it. With the pole
// at (-500, 220), the corpses get y 90 and 220 and the light lands at (-680, 140). In low quality
// the pole and the props anchored to it are skipped together. limo and fastCar are Held: built
// here, but not added to the display by buildProp.
std::vector<Row> limo() {
    const Field pole = &PlayState::limoMetalPole;
    return {
        {.image = "limo/limoSunset", .x = -120, .y = -50, .sx = 0.1, .sy = 0.1},
        {.field = pole,
         .image = "gore/metalPole",
         .x = -500,
         .y = 220,
         .sx = 0.4,
         .sy = 0.4,
         .quality = Quality::Full},
        {.field = &PlayState::bgLimo,
         .image = "limo/bgLimo",
         .x = -150,
         .y = 480,
         .sx = 0.4,
         .sy = 0.4,
         .anims = {"background limo pink"},
         .loop = true,
         .quality = Quality::Full},
        {.field = &PlayState::limoCorpse,
         .image = "gore/noooooo",
         .x = -500,
         .y = -130,
         .sx = 0.4,
         .sy = 0.4,
         .anims = {"Henchmen on rail"},
         .loop = true,
         .quality = Quality::Full,
         .anchor = pole,
         .relY = true},
        {.field = &PlayState::limoCorpseTwo,
         .image = "gore/noooooo",
         .x = -500,
         .y = 0,
         .sx = 0.4,
         .sy = 0.4,
         .anims = {"henchmen death"},
         .loop = true,
         .quality = Quality::Full,
         .anchor = pole,
         .relY = true},
        {.quality = Quality::Full, .step = limoDancers},
        {.field = &PlayState::limoLight,
         .image = "gore/coldHeartKiller",
         .x = -180,
         .y = -80,
         .sx = 0.4,
         .sy = 0.4,
         .quality = Quality::Full,
         .anchor = pole,
         .relX = true,
         .relY = true},
        {.quality = Quality::Full, .step = limoParticles},
        {.step = limoIdle},
        {.field = &PlayState::limo,
         .image = "limo/limoDrive",
         .x = -120,
         .y = 550,
         .anims = {"Limo stage"},
         .loop = true,
         .place = Place::Held},
        {.field = &PlayState::fastCar,
         .image = "limo/fastCarLol",
         .x = -300,
         .y = 160,
         .place = Place::Held,
         .after = madeActive},
    };
}

// upperBoppers is filled in full quality only, while bottomBoppers and santa are built in both.
// "hey" is an extra animation beside the bottom crowd's idle.
std::vector<Row> mall() {
    return {
        {.image = "christmas/bgWalls",
         .x = -1000,
         .y = -500,
         .sx = 0.2,
         .sy = 0.2,
         .widthK = 0.8,
         .hitbox = true},
        {.field = &PlayState::upperBoppers,
         .image = "christmas/upperBop",
         .x = -240,
         .y = -90,
         .sx = 0.33,
         .sy = 0.33,
         .anims = {"Upper Crowd Bob"},
         .widthK = 0.85,
         .hitbox = true,
         .quality = Quality::Full},
        {.image = "christmas/bgEscalator",
         .x = -1100,
         .y = -600,
         .sx = 0.3,
         .sy = 0.3,
         .widthK = 0.9,
         .hitbox = true,
         .quality = Quality::Full},
        {.image = "christmas/christmasTree", .x = 370, .y = -250, .sx = 0.4, .sy = 0.4},
        {.field = &PlayState::bottomBoppers,
         .image = "christmas/bottomBop",
         .x = -300,
         .y = 140,
         .sx = 0.9,
         .sy = 0.9,
         .anims = {"Bottom Level Boppers Idle"},
         .named = {{"hey", "Bottom Level Boppers HEY"}}},
        {.image = "christmas/fgSnow", .x = -600, .y = 700},
        {.field = &PlayState::santa,
         .image = "christmas/santa",
         .x = -840,
         .y = 150,
         .anims = {"santa idle in fear"}},
        {.step = mallSounds},
    };
}

std::vector<Row> mallEvil() {
    return {
        {.image = "christmas/evilBG",
         .x = -400,
         .y = -500,
         .sx = 0.2,
         .sy = 0.2,
         .widthK = 0.8,
         .hitbox = true},
        {.image = "christmas/evilTree", .x = 300, .y = -300, .sx = 0.2, .sy = 0.2},
        {.image = "christmas/evilSnow", .x = -200, .y = 700},
    };
}

// The order is a chain: the sky row stores its tag, schoolWidth derives S from it, the back trees
// and petals size themselves from S, and schoolResize waits until schoolTrees has stored "trees".
// `pixel` turns antialiasing off, so the enlarged art keeps hard edges.
std::vector<Row> school() {
    return {
        {.image = "retro/retroSky", .sx = 0.1, .sy = 0.1, .tag = "sky", .pixel = true},
        {.image = "retro/retroSchool", .x = -200, .sx = 0.6, .sy = 0.9, .tag = "school", .pixel = true},
        {.image = "retro/retroStreet", .x = -200, .sx = 0.95, .sy = 0.95, .tag = "street", .pixel = true},
        {.step = schoolWidth},
        {.image = "retro/retroTreesBack",
         .x = -30,
         .y = 130,
         .sx = 0.9,
         .sy = 0.9,
         .quality = Quality::Full,
         .after = schoolTreesBack,
         .pixel = true},
        {.step = schoolTrees},
        {.image = "retro/petals",
         .x = -200,
         .y = -40,
         .sx = 0.85,
         .sy = 0.85,
         .anims = {"PETALS ALL"},
         .loop = true,
         .quality = Quality::Full,
         .after = schoolPetals,
         .pixel = true},
        {.step = schoolResize},
        {.quality = Quality::Full, .step = schoolGirls},
    };
}

// Full quality gets the animated background and the ghouls, low quality a single background
// without animations. Both backgrounds share position, scroll factors and scaleSix, so they sit
// alike.
std::vector<Row> schoolEvil() {
    return {
        {.image = "retro/animatedEvilSchool",
         .x = 400,
         .y = 200,
         .sx = 0.8,
         .sy = 0.9,
         .anims = {"background 2"},
         .loop = true,
         .quality = Quality::Full,
         .after = scaleSix,
         .pixel = true},
        {.field = &PlayState::bgGhouls,
         .image = "retro/bgGhouls",
         .x = -100,
         .y = 190,
         .sx = 0.9,
         .sy = 0.9,
         .anims = {"BG freaks glitch instance"},
         .quality = Quality::Full,
         .after = ghoulsHidden,
         .pixel = true},
        {.image = "retro/animatedEvilSchool_low",
         .x = 400,
         .y = 200,
         .sx = 0.8,
         .sy = 0.9,
         .quality = Quality::Low,
         .after = scaleSix,
         .pixel = true},
    };
}

} // namespace

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. A stage without a zoom or characterName leaves the current value as it is. Do not call
// this from another file's static initialiser: the favela rows read kLayer, which might not be
// constructed yet.
const std::map<std::string, StageTable>& stageTables() {
    static const std::map<std::string, StageTable> tables = {
        {"balada", {.zoom = 0.57, .rows = balada()}},
        {"baladamedo", {.zoom = 0.56, .characterName = "pocho-spooky", .rows = baladamedo()}},
        {"baladamedovirus", {.zoom = 0.56, .characterName = "pocho-virus", .rows = baladamedovirus()}},
        {"favela", {.zoom = 0.68, .characterName = "pocho-gold", .rows = favela()}},
        {"faveladia", {.zoom = 0.76, .characterName = "pocho-gold", .rows = faveladia()}},
        {"favelanoite", {.zoom = 0.75, .characterName = "pocho-gold", .rows = favelanoite()}},
        {"floresta", {.zoom = 0.48, .rows = floresta()}},
        {"stage", {.rows = stage()}},
        {"spooky", {.rows = spooky()}},
        {"philly", {.zoom = 0.46, .characterName = "pocho-spooky", .rows = philly()}},
        {"limo", {.rows = limo()}},
        {"mall", {.rows = mall()}},
        {"mallEvil", {.rows = mallEvil()}},
        {"school", {.characterName = "bf-pixel", .pixelSounds = true, .rows = school()}},
        {"schoolEvil", {.characterName = "bf-pixel-dead", .pixelSounds = true, .rows = schoolEvil()}},
    };
    return tables;
}

} // namespace talvi::stages
