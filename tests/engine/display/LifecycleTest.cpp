/*
 * Runs display objects through whole frames and state switches in a headless game, and checks
 * bitmaps, text, camera effects and helpers by value. A switch requested with switchState is
 * carried out by the next frame, so the tests run one frame before they look at the result. The
 * graphics cache belongs to FlxG and outlives a single test, which is why tests that load picture
 * files end by resetting it. Some checks also listen to the trace output or read the renderer's
 * count of quads and draw calls.
 */
#include "HeadlessGame.h"
#include "engine/core/FlxMath.h"
#include "engine/core/FlxState.h"
#include "engine/display/BitmapFrontEnd.h"
#include "engine/display/CameraFrontEnd.h"
#include "engine/display/FPS.h"
#include "engine/display/FlxBackdrop.h"
#include "engine/display/FlxBar.h"
#include "engine/display/FlxGradient.h"
#include "engine/display/FlxGridOverlay.h"
#include "engine/display/FlxTrail.h"
#include "engine/gfx/ImagePrefetch.h"
#include "engine/sys/Trace.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {
// Writes a picture of one colour and returns its path, which the tests use directly as an asset
// key.
std::string writeImage(const std::string& name, int w, int h, uint32_t argb) {
    std::string dir = ::testing::TempDir() + "/display-images";
    std::filesystem::create_directories(dir);
    talvi::Image img{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        // The colour comes as 0xAARRGGBB but the image stores bytes as red, green, blue, alpha, so
        // 0xFF112233 becomes 11 22 33 FF. Alpha is not multiplied into the colours.
        img.rgba[i] = uint8_t(argb >> 16);
        img.rgba[i + 1] = uint8_t(argb >> 8);
        img.rgba[i + 2] = uint8_t(argb);
        img.rgba[i + 3] = uint8_t(argb >> 24);
    }
    std::string path = dir + "/" + name;
    talvi::writePng(path, img);
    return path;
}

// Collects trace lines for as long as it lives. The sink holds a pointer to this object, so it has
// to be removed on destruction and the object must not be copied or moved. The destructor clears
// the sink instead of putting back an earlier one, so captures do not nest.
struct TraceCapture {
    std::vector<std::string> lines;
    TraceCapture() {
        talvi::setTraceSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~TraceCapture() { talvi::setTraceSink(nullptr); }
};
} // namespace

TEST(DisplayLifecycle, StateSwitchDropsGraphicsThatDoNotPersistAndResetsCameras) {
    talvi::test::HeadlessGame game;
    game.frame();
    std::string a = writeImage("a.png", 4, 2, 0xFF112233), b = writeImage("b.png", 2, 2, 0x80FFFFFF);
    auto ga = FlxGraphic::fromAssetKey(a);
    ASSERT_TRUE(ga);
    EXPECT_EQ(ga->key, a);
    EXPECT_EQ(FlxGraphic::fromAssetKey(a), ga) << "cached by file";
    EXPECT_EQ(ga->bitmap->getPixel32(3, 1), 0xFF112233u);
    // Persistence is taken from this default when the graphic is made, so it is switched on for
    // this one load and off again at once.
    FlxGraphic::defaultPersist = true;
    auto gb = FlxGraphic::fromAssetKey(b);
    FlxGraphic::defaultPersist = false;
    EXPECT_TRUE(gb->persist);
    EXPECT_EQ(gb->bitmap->getPixel32(0, 0), 0x80FFFFFFu) << "straight alpha kept";

    auto extra = FlxG::cameras.add(std::make_shared<FlxCamera>());
    // A camera added by the old state must leave both the camera list and the defaults, or later
    // sprites would draw to a destroyed camera.
    FlxCamera::defaultCameras.push_back(extra);
    auto sprite = std::make_shared<FlxSprite>(0, 0, a); // a sprite keeps its graphic alive
    FlxG::switchState(std::make_shared<FlxState>());
    game.frame();
    // The cache lets go of the graphic even though the sprite still uses it. The object lives on
    // through the sprite, but a new request for the file makes a second one.
    EXPECT_FALSE(FlxG::bitmap.checkCache(a));
    EXPECT_TRUE(FlxG::bitmap.checkCache(b));
    EXPECT_EQ(sprite->graphic(), ga);
    EXPECT_EQ(FlxG::cameras.list.size(), 1u);
    EXPECT_EQ(FlxCamera::defaultCameras, std::vector<std::shared_ptr<FlxCamera>>{FlxG::camera});
    EXPECT_TRUE(extra->isDestroyed());
    EXPECT_NE(FlxGraphic::fromAssetKey(a), ga) << "loaded again after the drop";

    TraceCapture trace;
    EXPECT_FALSE(FlxGraphic::fromAssetKey("nowhere/none.png"));
    ASSERT_EQ(trace.lines.size(), 1u);
    EXPECT_NE(trace.lines[0].find("none.png"), std::string::npos);
    FlxG::bitmap.reset();
}

TEST(DisplayLifecycle, SolidAndGradientBitmapsNeedNoPixels) {
    auto s = std::make_shared<FlxSprite>();
    // A bitmap of one colour can answer for its colour and its pixels without storing them all,
    // and solidColor tells whether it is still in that form.
    s->makeGraphic(3840, 2160, 0xFF202020);
    ASSERT_TRUE(s->pixels());
    EXPECT_EQ(s->pixels()->solidColor(), std::optional<uint32_t>(0xFF202020));
    EXPECT_EQ(s->pixels()->getPixel32(3839, 2159), 0xFF202020u);
    EXPECT_EQ(s->pixels()->getPixel32(3840, 0), 0u);
    // The rectangle is cut to the bitmap, and as it then covers everything, the fill just replaces
    // the one colour.
    s->pixels()->fillRect({-5, -5, 5000, 5000}, 0xFF00FF00); // all of it: stays one colour
    EXPECT_EQ(s->pixels()->solidColor(), std::optional<uint32_t>(0xFF00FF00));
    // At four bytes a pixel this would need about 1.5 GB. A fill of one part is therefore refused
    // with a single trace line and the colour stays, while the 4K bitmap, at about 33 MB, is given
    // real pixels.
    BitmapData huge(25600, 14400, true, 0xFF202020);
    {
        TraceCapture trace;
        huge.fillRect({0, 0, 10, 10}, 0xFFFFFFFF); // too large to paint into part of
        EXPECT_EQ(trace.lines.size(), 1u);
        EXPECT_EQ(huge.getPixel32(1, 1), 0xFF202020u);
    }
    s->pixels()->fillRect({0, 0, 2, 2}, 0xFFFFFFFF); // 4K can be painted into
    EXPECT_EQ(s->pixels()->getPixel32(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(s->pixels()->getPixel32(2, 2), 0xFF00FF00u);

    BitmapData small(4, 4, true, 0);
    small.fillRect({1, 1, 2, 2}, 0xFFFF0000);
    small.setPixel32(0, 3, 0x7F0000FF);
    EXPECT_FALSE(small.solidColor());
    struct Case {
        int x, y;
        uint32_t argb;
    } cases[] = {{0, 0, 0}, {1, 1, 0xFFFF0000}, {2, 2, 0xFFFF0000},
                 {3, 3, 0}, {0, 3, 0x7F0000FF}, {-1, 0, 0}};
    // Includes points just inside and outside the painted square, and one outside the bitmap,
    // which reads as 0 instead of failing.
    for (auto& c : cases)
        EXPECT_EQ(small.getPixel32(c.x, c.y), c.argb) << c.x << "," << c.y;
    EXPECT_EQ(small.getPixel(1, 1), 0xFF0000u);
    // Without transparency the alpha byte is forced to FF, whatever the colour passed in says.
    BitmapData opaque(2, 2, false, 0x00123456);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF123456u);

    auto grad = FlxGradient::createGradientBitmapData(25600, 14400, {0x00000000, 0xFF000000});
    EXPECT_EQ(FlxColor::alpha(grad->getPixel32(0, 0)), 0);
    // Row 7200 of 14400 is halfway down, so alpha is about 128. The colour is worked out for the
    // point asked for, since this size is never painted out.
    EXPECT_NEAR(FlxColor::alpha(grad->getPixel32(12000, 7200)), 128, 2);
    EXPECT_EQ(FlxColor::alpha(grad->getPixel32(25599, 14399)), 255);
    // An angle of 270 runs the gradient upwards, so the first colour ends up in the bottom row.
    auto down = FlxGradient::createGradientBitmapData(10, 4, {0xFFFF0000, 0xFF0000FF}, 1, 270);
    EXPECT_EQ(down->getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_EQ(down->getPixel32(0, 3), 0xFFFF0000u);
}

TEST(DisplayLifecycle, GridOverlayIsACheckerboardCutToSize) {
    // The chart grid: 40-pixel cells, light first, 9 cells wide; the height need not be whole cells.
    auto grid = FlxGridOverlay::create(40, 40, 360, 100);
    ASSERT_TRUE(grid->pixels());
    EXPECT_EQ(FlxPoint(grid->width, grid->height), FlxPoint(360, 100));
    // A cell is light when its column and row add up to an even number: (359, 99) is column 8, row
    // 2, so light, and (79, 99) is column 1, row 2, so dark.
    const uint32_t L = FlxGridOverlay::LIGHT, D = FlxGridOverlay::DARK;
    struct Case {
        int x, y;
        uint32_t argb;
    } cases[] = {{0, 0, L},   {39, 39, L},  {40, 0, D},  {0, 40, D}, {40, 40, L},
                 {359, 0, L}, {359, 99, L}, {79, 99, D}, {80, 99, L}};
    for (auto& c : cases)
        EXPECT_EQ(grid->pixels()->getPixel32(c.x, c.y), c.argb) << c.x << "," << c.y;

    auto stripes = FlxGridOverlay::createGrid(2, 2, 4, 4, false, 0xFF000000, 0xFFFFFFFF);
    EXPECT_EQ(stripes->getPixel32(0, 2), 0xFF000000u); // rows repeat without alternation
    EXPECT_EQ(stripes->getPixel32(2, 2), 0xFFFFFFFFu);
    auto screen = FlxGridOverlay::createGrid(0, 10); // no width: the game's, and one cell across
    EXPECT_EQ(screen->width, FlxG::width);
    EXPECT_EQ(screen->getPixel32(FlxG::width - 1, 10), D);
}

TEST(DisplayLifecycle, RemapAndDecimalRounding) {
    // The result is start + (value - from) / (to - from) × the new span, here 100 + 5 / 10 × 100 =
    // 150. It is not clamped to the new range.
    EXPECT_DOUBLE_EQ(FlxMath::remapToRange(5, 0, 10, 100, 200), 150);
    EXPECT_DOUBLE_EQ(FlxMath::remapToRange(-5, 0, 10, 0, 1), -0.5); // outside stays outside
    EXPECT_DOUBLE_EQ(FlxMath::remapToRange(3, 0, 10, 10, 0), 7);    // a reversed range
    EXPECT_DOUBLE_EQ(FlxMath::remapToRange(3, 2, 2, 40, 80), 40);   // an empty range: no NaN
    EXPECT_DOUBLE_EQ(FlxMath::roundDecimal(2.345, 2), 2.35);
    EXPECT_DOUBLE_EQ(FlxMath::roundDecimal(1.6, 0), 2);
    EXPECT_DOUBLE_EQ(FlxMath::roundDecimal(-1.005, 1), -1.0);
}

TEST(DisplayLifecycle, CameraEffectsFollowAndBounds) {
    talvi::test::HeadlessGame game;
    game.frame();
    auto cam = FlxG::camera;
    int flashes = 0, fades = 0, shakes = 0;
    cam->flash(0xFFFFFFFF, 0.5, [&] { ++flashes; });
    // Had this second flash replaced or followed the first, its callback would have added 100 to
    // the count checked below.
    cam->flash(0xFFFF0000, 0.5, [&] { flashes += 100; }); // running, not forced: ignored
    cam->fade(0xFF000000, 0.25, false, [&] { ++fades; });
    cam->shake(0.01, 0.2, [&] { ++shakes; });
    game.frames(12, 1.0 / 60);
    EXPECT_TRUE(cam->isShaking());
    EXPECT_EQ(fades, 0);
    // The 32 frames so far make about 0.53 seconds, which is past the end of all three effects.
    // Each callback must have run exactly once by then.
    game.frames(20, 1.0 / 60);
    EXPECT_EQ(fades, 1);
    EXPECT_EQ(shakes, 1);
    EXPECT_EQ(flashes, 1);
    EXPECT_FALSE(cam->isFlashing());
    EXPECT_FALSE(cam->isFading());

    auto target = std::make_shared<FlxObject>(1000, 500, 2, 2);
    // A lerp of 1 jumps straight to the target: its centre (1001, 501) minus half the 1280×720
    // view.
    cam->follow(target, FlxCameraFollowStyle::LOCKON, 1);
    game.frame();
    EXPECT_EQ(cam->scroll, FlxPoint(1001 - 640, 501 - 360));
    cam->follow(target, FlxCameraFollowStyle::LOCKON, 0.04);
    target->setPosition(2000, 500);
    game.frame(1.0 / 60);
    // The new goal is 2001 - 640 = 1361. One frame at 60 per second covers 4% of the 1000 pixels
    // left, so the scroll reaches 401.
    EXPECT_NEAR(cam->scroll.x, 361 + (1361 - 361) * 0.04, 1e-6);
    // Following has to stop first, or the next camera update would pull the scroll back to the
    // target.
    cam->follow(nullptr);
    // At zoom 1 the view is as wide as the bounds, so 0 is the only scroll allowed. The nullopt
    // arguments leave the vertical direction unbounded.
    cam->setScrollBounds(0, 1280, std::nullopt, std::nullopt);
    cam->focusOn({5000, 0});
    EXPECT_EQ(cam->scroll.x, 0);
    cam->zoom = 2; // half the world is in view, so the scroll may go further
    cam->focusOn({5000, 0});
    // At zoom 2 the view shows 640 pixels, starting 320 to the right of the scroll. The right edge
    // meets 1280 when the scroll is 1280 - 640 - 320 = 320.
    EXPECT_EQ(cam->scroll.x, 320);
}

TEST(DisplayLifecycle, TextIsMeasuredWithoutAWindow) {
    talvi::test::HeadlessGame game;
    auto t = std::make_shared<FlxText>(0, 0, 0, "", 16);
    // Empty text still has the height of one line, which serves as the measure for the heights
    // below.
    double emptyWidth = t->width, lineHeight = t->height;
    EXPECT_EQ(emptyWidth, 4) << "just the gutters";
    EXPECT_GT(lineHeight, 16);
    t->setText("Hello");
    double hello = t->width;
    EXPECT_GT(hello, 30);
    t->setText("Hello Hello");
    // Each width includes 4 pixels of gutters, so two words in one text are narrower than two
    // separate texts before the blank is added. The bound leaves room for that and for rounding.
    EXPECT_GT(t->width, 2 * hello - 8);
    t->setText("a\nb\nc");
    EXPECT_EQ(t->lines().size(), 3u);
    // The gutters count once for the whole text and not once per line, so they are taken off the
    // line height before multiplying and added back at the end.
    EXPECT_NEAR(t->height, 3 * (lineHeight - 4) + 4, 1);
    t->setSize(32);
    EXPECT_GT(t->height, 2 * lineHeight);

    auto wrapped = std::make_shared<FlxText>(0, 0, 120, "one two three four five six seven", 16);
    // A fixed field width is kept as it is, however short the wrapped lines are.
    EXPECT_EQ(wrapped->width, 120);
    EXPECT_GT(wrapped->lines().size(), 2u);
    for (auto& l : wrapped->lines())
        EXPECT_FALSE(l.empty());
    wrapped->setWordWrap(false);
    EXPECT_EQ(wrapped->lines().size(), 1u);

    TraceCapture trace;
    auto unknown = std::make_shared<FlxText>(0, 0, 0, "x", 12);
    unknown->setFont("No Such Family");
    // An unknown family falls back to the default font, so the text can still be measured and
    // drawn.
    EXPECT_EQ(unknown->fontFile(), FlxText::defaultFont());
    // Names are matched without regard to case, and an unknown name means left.
    EXPECT_EQ(flxTextAlignFromString("Center"), FlxTextAlign::CENTER);
    EXPECT_EQ(flxTextAlignFromString("sideways"), FlxTextAlign::LEFT);
}

TEST(DisplayLifecycle, TabsTakeTheRoomOfFourBlanks) {
    talvi::test::HeadlessGame game;
    auto tabbed = std::make_shared<FlxText>(0, 0, 0, "\tx", 16);
    auto blanks = std::make_shared<FlxText>(0, 0, 0, "    x", 16);
    EXPECT_EQ(tabbed->text(), "\tx");
    ASSERT_EQ(tabbed->lines().size(), 1u);
    // Only the laid-out line has the tab replaced by blanks, while text() returns the string as it
    // was set.
    EXPECT_EQ(tabbed->lines()[0], "    x");
    EXPECT_EQ(tabbed->width, blanks->width);
}

TEST(DisplayLifecycle, BarBackdropTrailAndCounter) {
    talvi::test::HeadlessGame game;
    game.frame();
    double health = 1;
    // The bar asks the callback for its value on update. The lambda holds health by reference, so
    // health has to outlive the bar's use of it.
    auto bar = std::make_shared<FlxBar>(
        0, 0, FlxBarFillDirection::RIGHT_TO_LEFT, 100, 10, [&] { return health; }, 0, 2);
    struct Case {
        double value, percent;
    } cases[] = {{1, 50}, {0.999, 49}, {2, 100}, {5, 100}, {-1, 0}, {0.02, 1}};
    // The value is clamped to 0..2 and the percentage is cut down to a whole number: 0.999 / 2 is
    // 49.95%, which gives 49, and 5 counts as 2, which gives 100.
    for (auto& c : cases) {
        health = c.value;
        bar->update(0);
        EXPECT_EQ(bar->percent(), c.percent) << c.value;
    }
    // Without this the next update would read health again and overwrite the value set by hand. In
    // the range 0..2, 25% is 0.5.
    bar->setParent(nullptr);
    bar->setPercent(25);
    EXPECT_DOUBLE_EQ(bar->value(), 0.5);

    auto back = std::make_shared<FlxBackdrop>(FlxGraphic::fromRectangle(100, 100, 0xFF00FF00), FlxAxes::XY);
    back->velocity.set(50, 0);
    FlxG::cameras.clearDrawQueues();
    back->draw();
    size_t both = FlxG::camera->queuedQuads();
    EXPECT_GE(both, 13u * 8u); // covers 1280×720 with 100-pixel tiles
    // 1280 / 100 needs 13 columns and 720 / 100 needs 8 rows. One more of each is accepted for
    // tiles that are cut at both edges.
    EXPECT_LE(both, 14u * 9u);
    // Repeating along x alone leaves a single row of tiles at the backdrop's own y.
    back->repeatAxes = FlxAxes::X;
    back->y = 300;
    FlxG::cameras.clearDrawQueues();
    back->draw();
    EXPECT_GE(FlxG::camera->queuedQuads(), 13u);
    EXPECT_LE(FlxG::camera->queuedQuads(), 14u);
    back->update(1);
    EXPECT_EQ(back->x, 50);

    auto target = std::make_shared<FlxSprite>();
    target->makeGraphic(10, 10);
    // The copies fade in steps of 0.15 from 0.4: 0.4, 0.25, 0.1 and -0.05. Four positions are
    // recorded, but the last copy has no visible alpha and queues no quad.
    FlxTrail trail(target, 4, 2, 0.4, 0.15);
    for (int i = 0; i < 20; ++i)
        trail.update(1.0 / 60);
    EXPECT_EQ(trail.recorded(), 4);
    FlxG::cameras.clearDrawQueues();
    trail.draw();
    EXPECT_EQ(FlxG::camera->queuedQuads(), 3u) << "the oldest copy's alpha is below 0";

    auto fps = std::make_shared<FPS>();
    // The times run from 0 to 29 / 60, all within one second, so all 30 ticks count. By the tick
    // at 2.0 they are more than a second old and only the new one is left.
    for (int i = 0; i < 30; ++i)
        fps->tick(i / 60.0);
    EXPECT_EQ(fps->currentFPS(), 30);
    // A result of 0 from rfind with position 0 means the text starts with this string. What
    // follows is the memory figure, which differs from run to run.
    EXPECT_EQ(fps->text().rfind("FPS: 30\nMemory: ", 0), 0u) << fps->text();
    fps->tick(2.0);
    EXPECT_EQ(fps->currentFPS(), 1);
}

namespace {
// State for counting quads: ten boxes of one colour on the main camera and one box on a camera of
// its own. The hud background is fully transparent and adds no quad, so the total is 1 + 10 + 1 =
// 12.
class SpriteState : public FlxState {
  public:
    void create() override {
        for (int i = 0; i < 10; ++i) {
            auto s = std::make_shared<FlxSprite>(i * 50, 100);
            s->makeGraphic(20, 20, 0xFFFF0000);
            add(s);
        }
        hud = FlxG::cameras.add(std::make_shared<FlxCamera>());
        hud->bgColor = 0;
        auto label = std::make_shared<FlxSprite>(0, 0);
        label->makeGraphic(5, 5, 0xFF00FF00);
        label->cameras = {hud};
        add(label);
    }
    std::shared_ptr<FlxCamera> hud;
};
} // namespace

TEST(DisplayLifecycle, TheFrameLoopDrawsStatesThroughTheCameras) {
    talvi::test::HeadlessGame game([] { return std::make_shared<SpriteState>(); });
    auto fps = std::make_shared<FPS>();
    // Once installed, the counter is ticked by the frame loop, so three frames must give a count
    // of 3.
    FPS::install(fps);
    game.frames(3);
    auto stats = talvi::Application::current()->renderer().lastFrameStats();
    // The game camera's background and its ten boxes (solid colours batch together), then the hud's box.
    EXPECT_EQ(stats.quads, 12);
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(fps->currentFPS(), 3);
    FPS::uninstall(fps);
    // The camera pointer is taken before the switch, because the state that owns it is replaced.
    // Holding it here lets the test ask whether the camera was destroyed.
    auto hud = game.state<SpriteState>()->hud;
    FlxG::switchState(std::make_shared<FlxState>());
    game.frame();
    EXPECT_TRUE(hud->isDestroyed());
    // The empty state leaves only the main camera's background to draw.
    EXPECT_EQ(talvi::Application::current()->renderer().lastFrameStats().quads, 1);
}

namespace {
// Loads the given pictures in its create, as a screen built again on a restart does.
struct LoadingState : FlxState {
    std::vector<std::string> files;
    // Holding the graphics here keeps them alive after create, in the same order as the files.
    std::vector<std::shared_ptr<FlxGraphic>> loaded;
    explicit LoadingState(std::vector<std::string> f) : files(std::move(f)) {}
    void create() override {
        for (const auto& f : files)
            loaded.push_back(FlxGraphic::fromAssetKey(f));
    }
};
} // namespace

TEST(DisplayLifecycle, ASwitchHandsTheOldStatesGraphicsToTheNewOneAndDropsTheRest) {
    talvi::test::HeadlessGame game;
    game.frame();
    std::string kept = writeImage("kept.png", 4, 4, 0xFF0000FF),
                left = writeImage("left.png", 2, 2, 0xFF00FF00);
    // Weak pointers let the test see when the graphics are really freed, since strong ones would
    // keep them alive. At this point the cache is what holds both.
    std::weak_ptr<FlxGraphic> oldKept = FlxGraphic::fromAssetKey(kept),
                              oldLeft = FlxGraphic::fromAssetKey(left);
    ASSERT_FALSE(oldKept.expired());
    // The sheet's frames, parsed once, held only by the old state's sprite.
    std::weak_ptr<FlxFramesCollection> frames;
    {
        auto sprite = std::make_shared<FlxSprite>();
        sprite->loadGraphic(oldKept.lock(), true, 2, 2);
        frames = sprite->frames();
        // From here the old state keeps the sprite, and through it the frames, alive until the
        // switch.
        FlxG::state()->add(sprite);
    }
    auto next = std::make_shared<LoadingState>(std::vector<std::string>{kept});
    FlxG::switchState(next);
    // The order within this frame matters: the old state's graphics are held while the new state's
    // create runs, handed over if asked for by key, and released after it. Releasing earlier would
    // force kept.png to be decoded again.
    game.frame();
    ASSERT_EQ(next->loaded.size(), 1u);
    EXPECT_EQ(next->loaded[0], oldKept.lock()) << "taken from memory, not decoded again";
    EXPECT_TRUE(FlxG::bitmap.checkCache(kept));
    EXPECT_TRUE(oldLeft.expired()) << "what the new state did not take is gone after its create";
    EXPECT_FALSE(FlxG::bitmap.checkCache(left));
    // The hold must be empty after the switch, or unused pictures would stay in memory for the
    // length of the new state.
    EXPECT_EQ(FlxG::bitmap.heldCount(), 0u);
    EXPECT_TRUE(frames.expired()) << "frames nobody took go with the hold";
    FlxG::bitmap.reset();
}

namespace {
// Asks for its pictures to be decoded ahead, then loads some of them, as the gameplay screen does.
struct PrefetchingState : LoadingState {
    std::vector<std::string> ahead;
    size_t requested = 0;
    PrefetchingState(std::vector<std::string> a, std::vector<std::string> f)
        : LoadingState(std::move(f)), ahead(std::move(a)) {}
    void create() override {
        FlxG::bitmap.prefetch(ahead);
        // Counted between the request and the loads, because a load takes its decoded picture out
        // of the waiting ones.
        requested = talvi::prefetchedImageCount();
        LoadingState::create();
    }
};
} // namespace

TEST(DisplayLifecycle, PicturesDecodedAheadAreTakenByTheirLoadsAndTheRestGoOnceTheStateIsCreated) {
    talvi::test::HeadlessGame game;
    game.frame();
    std::string held = writeImage("ahead-held.png", 4, 4, 0xFF0000FF),
                fresh = writeImage("ahead-fresh.png", 6, 2, 0xFF336699),
                unused = writeImage("ahead-unused.png", 2, 2, 0xFF00FF00);
    // Loaded under the old state, so the new state finds this picture already held when it asks
    // for it ahead of time.
    auto old = FlxGraphic::fromAssetKey(held);
    auto next = std::make_shared<PrefetchingState>(std::vector<std::string>{held, fresh, unused},
                                                   std::vector<std::string>{held, fresh});
    FlxG::switchState(next);
    game.frame();
    EXPECT_EQ(next->requested, 2u) << "a picture held for the new state is not decoded again";
    ASSERT_EQ(next->loaded.size(), 2u);
    EXPECT_EQ(next->loaded[0], old);
    ASSERT_TRUE(next->loaded[1]);
    // Reading the last pixel of the 6×2 picture shows that the graphic made from the decoded data
    // is complete.
    EXPECT_EQ(next->loaded[1]->bitmap->getPixel32(5, 1), 0xFF336699u);
    // The load of fresh took one of the two requests. The other was never loaded and has to be
    // gone once create is over.
    EXPECT_EQ(talvi::prefetchedImageCount(), 0u) << "the request nobody took is dropped";
    FlxG::bitmap.reset();
}
