// Binding forms: parents named in the class macro, argument names and defaults, constructors by
// name, and the refusal of a name registered twice.
#include "engine/dyn/Reflect.h"

#include <gtest/gtest.h>

using talvi::Dynamic;

namespace {

class Base : public talvi::Reflectable {
    TALVI_REFLECT(Base)
    double x = 0;
    // Not virtual, and Mover declares its own. Which one a call by name reaches is therefore
    // decided by the type's method table, not by C++ dispatch.
    std::string describe() const { return "base"; }
};
void Base::registerType(talvi::TypeBuilder<Base>& type) {
    type.name("Base").field("x", &Base::x).method("describe", &Base::describe);
}

class Mover : public Base {
    // Naming Base here links the two types, so registerType below lists only what Mover adds or
    // replaces.
    TALVI_REFLECT(Mover, Base)
    Mover() = default;
    // x belongs to Base and cannot stand in the initializer list, so it is assigned in the body.
    Mover(double x_, double y_, std::string skin_ = "arrows") : y(y_), skin(std::move(skin_)) { x = x_; }
    explicit Mover(std::string skin_) : skin(std::move(skin_)) {}

    double y = 0;
    std::string skin;
    std::string lastCall;
    std::string describe() const { return "mover"; }
    // Writes all four arguments into one string, so a single comparison shows how each was read.
    // The rate is cut to an int to keep decimals out of it.
    void play(const std::string& name, bool force, int frame, double rate) {
        lastCall = name + "|" + (force ? "force" : "soft") + "|" + std::to_string(frame) + "|" +
                   std::to_string(static_cast<int>(rate));
    }
    // The separator goes before every copy but the first: "a", "-", 3 gives "a-a-a".
    static std::string join(const std::string& a, const std::string& sep, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += (i ? sep : "") + a;
        return out;
    }
};
// Defaults are stated here because a C++ default argument is not part of a function's type and
// cannot be seen through the binding. They belong to the last parameters: for play, false, 0 and
// 24 go to force, frame and rate, and name has none.
void Mover::registerType(talvi::TypeBuilder<Mover>& type) {
    type.name("Mover")
        .constructor<>()
        .constructor<std::string>(talvi::args("skin"))
        .constructor<double, double, std::string>(talvi::args("x", "y", "skin"), talvi::defaults("arrows"))
        .field("y", &Mover::y)
        .field("skin", &Mover::skin)
        .method("describe", &Mover::describe) // overrides the parent's
        .method("play", &Mover::play, talvi::args("name", "force", "frame", "rate"),
                talvi::defaults(false, 0, 24))
        .staticMethod("join", &Mover::join, talvi::args("text", "separator", "times"),
                      talvi::defaults(",", 2));
}

// The static local runs the registration once however many tests call this, so each test works
// alone or in any order.
void registerMover() {
    static const bool done = (talvi::registerClass<Mover>("test.Mover"), true);
    (void)done;
}

TEST(Binding, ParentNamedInTheMacroComesFirstAndMayBeOverridden) {
    const auto& t = talvi::typeOf<Mover>();
    // Types are compared by address, which relies on typeOf returning the same object on each
    // call.
    ASSERT_EQ(t.parent(), &talvi::typeOf<Base>());
    // The parent's fields come before the class's own, so x precedes y and skin.
    EXPECT_EQ(t.fields().front().name, "x");
    auto m = std::make_shared<Mover>();
    EXPECT_EQ(talvi::callMethod(Dynamic(m), "describe", {}).asString(), "mover");
    EXPECT_EQ(talvi::callMethod(Dynamic(std::make_shared<Base>()), "describe", {}).asString(), "base");
}

TEST(Binding, MissingOrNullArgumentsTakeTheStatedDefaults) {
    // Defaults apply by position. In the third case null leaves force at false while the 3 after
    // it still reaches frame. A text given for rate takes the stated 24, not zero.
    struct Case {
        std::vector<Dynamic> args;
        const char* expected;
    } cases[] = {
        {{Dynamic("idle")}, "idle|soft|0|24"},
        {{Dynamic("idle"), Dynamic(true)}, "idle|force|0|24"},
        {{Dynamic("idle"), Dynamic(), Dynamic(3)}, "idle|soft|3|24"},
        {{Dynamic("idle"), Dynamic(true), Dynamic(2), Dynamic(60)}, "idle|force|2|60"},
        {{Dynamic("idle"), Dynamic(true), Dynamic(2), Dynamic("fast")}, "idle|force|2|24"}, // unfitting
        {{}, "|soft|0|24"}, // no default stated: the type's zero
    };
    auto m = std::make_shared<Mover>();
    for (const auto& c : cases) {
        talvi::callMethod(Dynamic(m), "play", c.args);
        EXPECT_EQ(m->lastCall, c.expected) << c.expected;
    }
    const auto* play = talvi::typeOf<Mover>().method("play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->argNames, (std::vector<std::string>{"name", "force", "frame", "rate"}));

    registerMover();
    Dynamic cls = talvi::classValue("test.Mover");
    // Separator and count are both left out, so "," and 2 are used.
    EXPECT_EQ(talvi::callMethod(cls, "join", std::vector<Dynamic>{Dynamic("a")}).asString(), "a,a");
    EXPECT_EQ(talvi::callMethod(cls, "join", std::vector<Dynamic>{Dynamic("a"), Dynamic("-"), Dynamic(3)})
                  .asString(),
              "a-a-a");
}

TEST(Binding, ConstructorsAreChosenByArgumentCount) {
    registerMover();
    // The count of arguments picks the constructor, not their types. Two arguments fit none
    // exactly and go to the three-parameter form, whose skin has a default. Four exceed them all
    // and also go there, with the 9 dropped.
    struct Case {
        std::vector<Dynamic> args;
        double x, y;
        const char* skin;
    } cases[] = {
        {{}, 0, 0, ""},
        {{Dynamic("pixel")}, 0, 0, "pixel"},
        {{Dynamic(10), Dynamic(20)}, 10, 20, "arrows"}, // two of three: the default fills the third
        {{Dynamic(1), Dynamic(2), Dynamic("notes")}, 1, 2, "notes"},
        {{Dynamic(1), Dynamic(2), Dynamic("notes"), Dynamic(9)}, 1, 2, "notes"}, // extra ignored
    };
    for (const auto& c : cases) {
        // construct returns a pointer to a more general type. The cast gives null for a wrong
        // class, and the assertion stops before it is used.
        auto m = std::dynamic_pointer_cast<Mover>(talvi::construct("test.Mover", c.args));
        ASSERT_NE(m, nullptr) << c.skin;
        EXPECT_EQ(m->x, c.x);
        EXPECT_EQ(m->y, c.y);
        EXPECT_EQ(m->skin, c.skin);
    }
    // An unknown class name gives null rather than an exception, so callers must test the result.
    EXPECT_EQ(talvi::construct("test.NoSuchClass", {}), nullptr);
    EXPECT_EQ(talvi::typeOf<Base>().construct({}), nullptr); // registers no constructor
}

class Twice : public talvi::Reflectable {
    TALVI_REFLECT(Twice)
    double a = 0, b = 0;
};
// The two entries point at different members, so it is the repeated name alone that is refused.
void Twice::registerType(talvi::TypeBuilder<Twice>& type) {
    type.name("Twice").field("a", &Twice::a).field("a", &Twice::b);
}

// Covers the same rule for static methods: f is registered once and g twice.
class TwiceMethod : public talvi::Reflectable {
    TALVI_REFLECT(TwiceMethod)
    void f() {}
    static void g() {}
};
void TwiceMethod::registerType(talvi::TypeBuilder<TwiceMethod>& type) {
    type.name("TwiceMethod")
        .method("f", &TwiceMethod::f)
        .staticMethod("g", &TwiceMethod::g)
        .staticMethod("g", &TwiceMethod::g);
}

TEST(Binding, ANameRegisteredTwiceInOneClassIsRefused) {
    // registerType runs when typeOf is first asked for the type, so the error appears here and not
    // where the class is defined. The message names both the class and the repeated entry.
    try {
        (void)talvi::typeOf<Twice>();
        FAIL() << "a duplicate field was accepted";
    } catch (const talvi::RegistrationError& e) {
        EXPECT_STREQ(e.what(), "Twice registers \"a\" twice");
    }
    EXPECT_THROW((void)talvi::typeOf<TwiceMethod>(), talvi::RegistrationError);
}

} // namespace
