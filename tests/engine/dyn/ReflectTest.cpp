/*
 * Exercises reading, writing and calling C++ objects by name. Small classes list their members in
 * registerType, Sprite is also registered under a class name and an alias, and the tests go
 * through Dynamic handles while checking the C++ object behind them. The fixture owns the sprite
 * and ref merely observes it, so dropping the owner turns ref into null. Sprite's statics outlive
 * a single test, so a value written there is still present in the next one.
 */
#include "engine/dyn/Reflect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>

using talvi::Dynamic;

namespace {

// Small stand-ins for engine classes: a plain point held by value, a base object, a sprite-like
// derived class with a property setter, a list member and a pointer to another object.
struct Point {
    double x = 0, y = 0;
    TALVI_REFLECT_STRUCT(Point)
};
void Point::registerType(talvi::TypeBuilder<Point>& type) {
    type.name("Point").field("x", &Point::x).field("y", &Point::y);
}

struct Anim {
    std::string name = "idle";
    int curFrame = 0;
    TALVI_REFLECT_STRUCT(Anim)
};
void Anim::registerType(talvi::TypeBuilder<Anim>& type) {
    type.name("Anim").field("name", &Anim::name).field("curFrame", &Anim::curFrame);
}

class Thing : public talvi::Reflectable {
    TALVI_REFLECT(Thing)
    double x = 0;
    bool visible = true;
    // Being const, it is registered as a field that can be read, while a write by name must throw.
    const int id = 7;
};
void Thing::registerType(talvi::TypeBuilder<Thing>& type) {
    type.name("Thing")
        .flags(talvi::TypeBasic)
        .field("x", &Thing::x)
        .field("visible", &Thing::visible)
        .field("id", &Thing::id);
}

class Sprite : public Thing {
    TALVI_REFLECT(Sprite, Thing)
    Point scale{1, 1};
    std::vector<double> offsets{1.5, 2.5};
    std::vector<std::shared_ptr<Sprite>> children;
    // Held by pointer, unlike animation below, so that dotted paths are tried through both kinds
    // of nesting.
    std::shared_ptr<Anim> curAnimHolder = std::make_shared<Anim>();
    Anim animation;
    std::shared_ptr<Sprite> buddy;
    Dynamic extra;
    // Counts the calls of setAlpha, which lets a test tell that a write by name ran the setter and
    // did not store directly.
    int alphaSets = 0;
    uint32_t color = 0xFFFFFFFFu;
    std::optional<std::string> skin;
    std::function<int(int)> onBeat;
    std::map<std::string, int> tags{{"a", 1}};
    double getAlpha() const { return alpha_; }
    void setAlpha(double a) {
        alpha_ = std::clamp(a, 0.0, 1.0);
        ++alphaSets;
    }
    std::string play(const std::string& anim, bool force, int frame) {
        animation.name = anim;
        animation.curFrame = frame;
        return force ? "forced" : "soft";
    }
    void reset() { x = 0; }

    static int count;
    static std::shared_ptr<Sprite> main;
    static Point origin;
    static std::string label;
    static std::string getLabel() { return label; }
    // The added brackets show that a write went through here: writing a leaves <a>.
    static void setLabel(const std::string& s) { label = "<" + s + ">"; }
    static int twice(int v) { return v * 2; }

  private:
    double alpha_ = 1;
};
int Sprite::count = 3;
std::shared_ptr<Sprite> Sprite::main;
Point Sprite::origin{5, 6};
std::string Sprite::label = "L";

// A registered name need not match its member: curAnimHolder is reached as curAnim. The names of
// Thing are not repeated because TALVI_REFLECT names it as the parent. width has a getter but no
// setter, which makes it read-only.
void Sprite::registerType(talvi::TypeBuilder<Sprite>& type) {
    type.name("Sprite")
        .flags(talvi::TypeSprite)
        .field("scale", &Sprite::scale)
        .field("offsets", &Sprite::offsets)
        .field("children", &Sprite::children)
        .field("animation", &Sprite::animation)
        .field("curAnim", &Sprite::curAnimHolder)
        .field("buddy", &Sprite::buddy)
        .field("extra", &Sprite::extra)
        .field("alphaSets", &Sprite::alphaSets)
        .field("color", &Sprite::color)
        .field("skin", &Sprite::skin)
        .field("onBeat", &Sprite::onBeat)
        .field("tags", &Sprite::tags)
        .property("alpha", &Sprite::getAlpha, &Sprite::setAlpha)
        .property("width", [](Sprite& s) { return s.scale.x * 10; })
        .method("play", &Sprite::play)
        .method("reset", &Sprite::reset)
        .staticField("count", &Sprite::count)
        .staticField("main", &Sprite::main)
        .staticField("origin", &Sprite::origin)
        .staticProperty("label", &Sprite::getLabel, &Sprite::setLabel)
        .staticMethod("twice", &Sprite::twice);
}

struct Registered {
    Registered() {
        talvi::registerClass<Sprite>("test.Sprite");
        talvi::registerClassAlias("Sprite", "test.Sprite");
    }
};

class ReflectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A static local, so the class is registered once per process although SetUp runs before
        // each test.
        static Registered once;
        sprite = std::make_shared<Sprite>();
        // The handle does not keep the sprite alive; the expiry test relies on the member above
        // being its one owner.
        ref = Dynamic(sprite);
    }
    std::shared_ptr<Sprite> sprite;
    Dynamic ref;
};

// Paths that cannot be followed read as null and do not throw: an unknown name, an empty path, the
// empty part in scale..x, a null buddy, and a number followed by another name.
TEST_F(ReflectTest, ReadsDeclaredFieldsPropertiesAndInheritedOnes) {
    sprite->x = 12.5;
    struct Case {
        const char* path;
        Dynamic expected;
    } cases[] = {
        {"x", 12.5},           {"visible", true},    {"id", 7},        {"alpha", 1},
        {"width", 10},         {"scale.x", 1},       {"scale.y", 1},   {"animation.name", "idle"},
        {"offsets.length", 2}, {"nothing", nullptr}, {"", nullptr},    {"scale..x", nullptr},
        {"scale.z", nullptr},  {"buddy.x", nullptr}, {"x.y", nullptr}, {"curAnim.name", "idle"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(talvi::getPath(ref, c.path), c.expected) << c.path;
}

TEST_F(ReflectTest, WritesFieldsAndRunsPropertySetters) {
    talvi::setField(ref, "x", 40);
    EXPECT_DOUBLE_EQ(sprite->x, 40);
    talvi::setField(ref, "alpha", 3.0);
    EXPECT_DOUBLE_EQ(sprite->getAlpha(), 1.0); // the setter clamps
    EXPECT_EQ(sprite->alphaSets, 1);
    // scale and animation are held by value, so the write must land inside the sprite and not in a
    // temporary copy, which is why the checks read the C++ members.
    talvi::setPath(ref, "scale.x", 2.5);
    talvi::setPath(ref, "animation.name", "sing");
    talvi::setPath(ref, "curAnim.curFrame", 4);
    EXPECT_EQ(sprite->curAnimHolder->curFrame, 4);
    EXPECT_DOUBLE_EQ(sprite->scale.x, 2.5);
    EXPECT_EQ(sprite->animation.name, "sing");
    talvi::setField(ref, "visible", 0);
    EXPECT_FALSE(sprite->visible);
    // A whole point is copied from a reference to another point.
    Sprite::origin = {8, 9};
    talvi::setField(ref, "scale", talvi::getClassPath("Sprite", "origin"));
    EXPECT_EQ(sprite->scale.y, 9);
}

TEST_F(ReflectTest, RejectsUndeclaredReadOnlyAndMistypedWrites) {
    EXPECT_THROW(talvi::setField(ref, "nothing", 1), talvi::ReflectError);
    EXPECT_THROW(talvi::setField(ref, "id", 1), talvi::ReflectError);
    EXPECT_THROW(talvi::setField(ref, "width", 1), talvi::ReflectError);
    EXPECT_THROW(talvi::setField(ref, "x", "abc"), talvi::ReflectError);
    // scale is reached but has no z, so this counts as an undeclared write and throws. With a null
    // buddy the path breaks before its last name, and the write is dropped.
    EXPECT_THROW(talvi::setPath(ref, "scale.z", 1), talvi::ReflectError);
    // The refused "abc" must leave the number at its initial 0.
    EXPECT_DOUBLE_EQ(sprite->x, 0);
    // A broken chain writes nothing and raises nothing.
    EXPECT_NO_THROW(talvi::setPath(ref, "buddy.x", 1));
    EXPECT_NO_THROW(talvi::setPath(ref, "a..b", 1));
}

TEST_F(ReflectTest, OpenRecordsTakeNewNames) {
    sprite->extra = Dynamic::object({{"song", "test"}});
    // extra holds an open record, so the unknown bpm is appended, while song below gets a new
    // value and keeps its place in front.
    talvi::setPath(ref, "extra.bpm", 150);
    talvi::setPath(ref, "extra.song", "other");
    EXPECT_EQ(sprite->extra.keys(), (std::vector<std::string>{"song", "bpm"}));
    EXPECT_EQ(talvi::getPath(ref, "extra.bpm"), 150);
    EXPECT_EQ(talvi::getPath(ref, "extra.song"), "other");
}

TEST_F(ReflectTest, ListsExposeLengthAndElements) {
    Dynamic list = Dynamic::array({10, Dynamic::array({1, 2, 3}), "x"});
    EXPECT_EQ(talvi::getField(list, "length"), 3);
    EXPECT_EQ(talvi::getIndex(list, 0), 10);
    EXPECT_EQ(talvi::getIndex(talvi::getIndex(list, 1), 2), 3);
    EXPECT_TRUE(talvi::getIndex(list, 3).isNull());
    EXPECT_TRUE(talvi::getIndex(list, -1).isNull());
    talvi::setField(list, "length", 0); // names of lists are not written
    EXPECT_EQ(list.size(), 3u);
    // Writing index 5 of a list of three grows it to six, and the gap reads as null.
    talvi::setIndex(list, 5, true);
    EXPECT_EQ(list.size(), 6u);
    EXPECT_TRUE(list[4].isNull());

    // A std::vector member is reached in place.
    Dynamic offsets = talvi::getField(ref, "offsets");
    EXPECT_EQ(talvi::getIndex(offsets, 1), 2.5);
    talvi::setIndex(offsets, 0, 9);
    // The vector had two elements, so it grows to four. A double cannot hold null, so the gap at
    // index 2 becomes 0.
    talvi::setIndex(offsets, 3, 4);
    EXPECT_EQ(sprite->offsets, (std::vector<double>{9, 2.5, 0, 4}));
    EXPECT_TRUE(talvi::getIndex(offsets, 4).isNull());

    auto child = std::make_shared<Sprite>();
    child->x = 77;
    sprite->children.push_back(child);
    EXPECT_EQ(talvi::getPath(ref, "children.length"), 1);
    Dynamic first = talvi::getIndex(talvi::getField(ref, "children"), 0);
    EXPECT_EQ(talvi::getField(first, "x"), 77);
    // asObject gives back the very object stored in the vector, not a copy.
    EXPECT_EQ(first.asObject<Sprite>(), child);
}

TEST_F(ReflectTest, ObjectFieldsAreReachedThroughSharedPointers) {
    auto other = std::make_shared<Sprite>();
    other->x = 3;
    talvi::setField(ref, "buddy", Dynamic(other));
    EXPECT_EQ(sprite->buddy, other);
    EXPECT_EQ(talvi::getPath(ref, "buddy.x"), 3);
    talvi::setPath(ref, "buddy.scale.y", 4);
    EXPECT_EQ(other->scale.y, 4);
    // A number is no object and is refused, while null is a legal value that clears the pointer.
    EXPECT_THROW(talvi::setField(ref, "buddy", 5), talvi::ReflectError);
    talvi::setField(ref, "buddy", nullptr);
    EXPECT_EQ(sprite->buddy, nullptr);
}

// An engine object whose class registers nothing: it has no names, but it can still be stored.
class Plain : public talvi::Reflectable {};

TEST_F(ReflectTest, UnregisteredObjectsHaveNoNamesButTravel) {
    auto plain = std::make_shared<Plain>();
    Dynamic d(plain);
    EXPECT_EQ(d.asObject<Plain>(), plain);
    EXPECT_TRUE(talvi::getField(d, "x").isNull());
    EXPECT_THROW(talvi::setField(d, "x", 1), talvi::ReflectError);
    // Without a registered name the text falls back to Object, where a sprite shows its type name.
    EXPECT_EQ(d.toString(), "Object");
    // A Plain is no Sprite: the field keeps its value.
    EXPECT_THROW(talvi::setField(ref, "buddy", d), talvi::ReflectError);
}

TEST_F(ReflectTest, MethodsTakeArgumentsInTheKindsOfTheirParameters) {
    // The values are converted to the parameter kinds: 1.7 becomes true for force, which the
    // result "forced" confirms.
    Dynamic args[] = {"sing", 1.7, 2.9};
    EXPECT_EQ(talvi::callMethod(ref, "play", args), "forced");
    EXPECT_EQ(sprite->animation.name, "sing");
    EXPECT_EQ(sprite->animation.curFrame, 2); // truncated toward zero
    // Missing arguments arrive as null: false, 0.
    Dynamic one[] = {"idle"};
    EXPECT_EQ(talvi::callMethod(ref, "play", one), "soft");
    EXPECT_EQ(sprite->animation.curFrame, 0);
    sprite->x = 5;
    EXPECT_TRUE(talvi::callMethod(ref, "reset", {}).isNull());
    EXPECT_EQ(sprite->x, 0);
    // Calling an unknown name gives null, whereas writing one throws.
    EXPECT_TRUE(talvi::callMethod(ref, "nothing", {}).isNull());
    // A method read by name is a callable value bound to its object.
    Dynamic play = talvi::getField(ref, "play");
    ASSERT_TRUE(play.isFunction());
    EXPECT_EQ(play.call({"x", true}), "forced");
}

TEST_F(ReflectTest, ClassStaticsByPathAndAlias) {
    // Set again because this test leaves the static at 11, which a repeated run in the same
    // process would otherwise start from.
    Sprite::count = 3;
    EXPECT_EQ(talvi::getClassPath("test.Sprite", "count"), 3);
    EXPECT_EQ(talvi::getClassPath("Sprite", "origin.x"), Sprite::origin.x);
    talvi::setClassPath("Sprite", "count", 11);
    EXPECT_EQ(Sprite::count, 11);
    talvi::setClassPath("Sprite", "label", "a");
    EXPECT_EQ(talvi::getClassPath("Sprite", "label"), "<a>");
    // Class paths are more lenient than objects: setField throws for an undeclared name, but a
    // missing static or class is passed over.
    EXPECT_NO_THROW(talvi::setClassPath("Sprite", "missing", 1)); // statics a class lacks: nothing
    EXPECT_NO_THROW(talvi::setClassPath("no.Such", "count", 1));
    EXPECT_TRUE(talvi::getClassPath("no.Such", "count").isNull());
    EXPECT_TRUE(talvi::getClassPath("Sprite", "missing").isNull());

    Sprite::main = sprite;
    sprite->x = 8;
    EXPECT_EQ(talvi::getClassPath("Sprite", "main.x"), 8);
    talvi::setClassPath("Sprite", "main.scale.x", 3);
    EXPECT_EQ(sprite->scale.x, 3);
    // The static is an owner too, so without this the sprite would live on after the test.
    Sprite::main.reset();

    Dynamic args[] = {21};
    // classValue stands for the class itself, so a static method runs without an instance.
    EXPECT_EQ(talvi::callMethod(talvi::classValue("Sprite"), "twice", args), 42);
    // Addresses are compared because the alias must lead to the one TypeInfo of the class, not to
    // an equal one.
    EXPECT_EQ(talvi::findClass("Sprite"), &talvi::typeOf<Sprite>());
}

TEST_F(ReflectTest, TypeInfoCarriesNamesParentsAndKinds) {
    const auto& t = talvi::typeOf<Sprite>();
    EXPECT_EQ(t.name(), "Sprite");
    ASSERT_NE(t.parent(), nullptr);
    EXPECT_EQ(t.parent()->name(), "Thing");
    EXPECT_TRUE(t.is(talvi::TypeSprite));
    // Sprite sets just TypeSprite itself; TypeBasic comes from Thing, and the check below shows
    // that flags do not travel upward.
    EXPECT_TRUE(t.is(talvi::TypeBasic)); // inherited
    EXPECT_FALSE(talvi::typeOf<Thing>().is(talvi::TypeSprite));
    EXPECT_TRUE(t.isA(talvi::typeOf<Thing>()));
    EXPECT_EQ(sprite->typeInfo(), &t);
    EXPECT_EQ(t.fields().front().name, "x"); // parents' fields first
    EXPECT_EQ(ref.toString(), "Sprite");
}

TEST_F(ReflectTest, ExpiredObjectsReadNullAndIgnoreWrites) {
    // Taken while the sprite is alive. The Point lies inside the sprite, so this handle has to
    // expire with it or it would refer to freed memory.
    Dynamic scale = talvi::getField(ref, "scale");
    sprite.reset();
    EXPECT_TRUE(ref.isNullish());
    EXPECT_TRUE(talvi::getField(ref, "x").isNull());
    EXPECT_TRUE(talvi::getField(scale, "x").isNull());
    // On a live sprite this name throws; on an expired one the write is dropped without an error.
    EXPECT_NO_THROW(talvi::setField(ref, "nothing", 1));
    EXPECT_NO_THROW(talvi::setField(scale, "x", 1));
    EXPECT_EQ(ref.toString(), "null");
}

} // namespace

namespace {

TEST_F(ReflectTest, ColoursOptionalsCallbacksAndMaps) {
    EXPECT_EQ(talvi::getField(ref, "color"), -1); // a 32-bit colour reads as the game's signed Int
    // The colour has its top bit set, so it is negative as an int32_t; the write keeps the bits,
    // and the unsigned member holds 0xFF31A2FD again.
    talvi::setField(ref, "color", static_cast<int32_t>(0xFF31A2FDu));
    EXPECT_EQ(sprite->color, 0xFF31A2FDu);

    EXPECT_TRUE(talvi::getField(ref, "skin").isNull());
    talvi::setField(ref, "skin", "pixel");
    EXPECT_EQ(sprite->skin, "pixel");
    // Null empties the optional instead of storing some text for it.
    talvi::setField(ref, "skin", nullptr);
    EXPECT_FALSE(sprite->skin.has_value());

    // An empty std::function reads as null, so a caller can test for a callback before calling it.
    EXPECT_TRUE(talvi::getField(ref, "onBeat").isNull());
    sprite->onBeat = [](int b) { return b * 10; };
    EXPECT_EQ(talvi::getField(ref, "onBeat").call({4}), 40);
    // The stored function is called from C++ with a plain int: 4 goes in as the first argument and
    // the result 5 comes back as an int.
    talvi::setField(ref, "onBeat",
                    Dynamic::function([](std::span<const Dynamic> a) { return Dynamic(a[0].asInt() + 1); }));
    EXPECT_EQ(sprite->onBeat(4), 5);
    EXPECT_THROW(talvi::setField(ref, "onBeat", 3), talvi::ReflectError);

    // A map has no names of its own but can be stored whole.
    Dynamic tags = talvi::getField(ref, "tags");
    EXPECT_TRUE(tags.isRef());
    EXPECT_TRUE(talvi::getField(tags, "a").isNull());
    auto other = std::make_shared<Sprite>();
    other->tags = {{"b", 2}};
    // The map is copied out of the other sprite, which has to stay alive until then because the
    // handle refers to its member.
    talvi::setField(ref, "tags", talvi::getField(Dynamic(other), "tags"));
    EXPECT_EQ(sprite->tags, other->tags);
}

// A child that registers again a method its parent registered overrides it. Both types are built from
// frames of one shape, so the child is built where the parent was built before.
class Base : public talvi::Reflectable {
    TALVI_REFLECT(Base)
  public:
    virtual int kind() { return 1; }
};
void Base::registerType(talvi::TypeBuilder<Base>& type) {
    type.name("Base").method("kind", &Base::kind);
}
class Derived : public Base {
    TALVI_REFLECT(Derived, Base)
  public:
    int kind() override { return 2; }
};
void Derived::registerType(talvi::TypeBuilder<Derived>& type) {
    type.name("Derived").method("kind", &Derived::kind);
}
// Kept out of line so that each type is built in a call of its own from the same place in the
// test. Inlining could give the two builds different frames and lose the condition described
// above.
template <class T> __attribute__((noinline)) const talvi::TypeInfo* buildType() {
    return &talvi::typeOf<T>();
}

TEST(ReflectOverride, AChildRegistersItsParentsMethodAgainAsAnOverride) {
    ASSERT_TRUE(buildType<Base>());
    ASSERT_NO_THROW(buildType<Derived>());
    auto d = std::make_shared<Derived>();
    // The pointer is passed as a plain Reflectable, so the type must be found from the object
    // itself.
    EXPECT_EQ(talvi::callMethod(Dynamic(std::static_pointer_cast<talvi::Reflectable>(d)), "kind", {}), 2);
}

} // namespace
