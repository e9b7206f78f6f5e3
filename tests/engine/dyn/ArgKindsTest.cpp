// Methods bound with stated parameter kinds: each kind's reading rule, refusals by name, defaults for
// null, an object passed to a reference parameter, and free functions as statics or as methods.
#include "engine/dyn/ArgKinds.h"
#include "engine/dyn/Reflect.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using talvi::Dynamic;
namespace kind = talvi::argkind;

namespace {

// Forms the middle of the refusal text: "not " + this + ": " + the value given. It is an array at
// namespace scope because a string literal cannot be a template argument.
constexpr char aList[] = "a list of numbers";
constexpr int kNoCount = -1;

// Keeps what a bound method received, in total or last, so the tests can compare arguments after
// conversion.
class Tally : public talvi::Reflectable {
    TALVI_REFLECT(Tally)
    int total = 0;
    std::string last;

    void add(const std::vector<int>& values, int times) {
        for (int v : values)
            total += v * times;
    }
    void count(std::optional<int> n) { last = n ? std::to_string(*n) : "none"; }
    void name(const std::string& n, bool loud) { last = loud ? n + "!" : n; }
    // A reference cannot stand for null, so the binding takes a shared_ptr and a null argument is
    // refused before this runs.
    int totalOf(const Tally& other) const { return other.total; }
    void limit(int n) { total = n; }
    static std::string word(const std::string& w) { return "<" + w + ">"; }
};
// "word" is bound twice, once for objects and once for the class, without a clash. The two forms
// read differently: kind::Text turns a non-text into "", std::string converts it.
void Tally::registerType(talvi::TypeBuilder<Tally>& type) {
    using talvi::kinds;
    type.name("test.Tally")
        .method("add", kinds<kind::Strict<std::vector<int>, aList>, kind::Int>(&Tally::add))
        .method("count", kinds<kind::Maybe<kind::Int>>(&Tally::count))
        .method("name", kinds<kind::Text, kind::Flag>(&Tally::name))
        .method("limit", kinds<kind::NullOr<kind::Int, kNoCount>>(&Tally::limit))
        .method("totalOf", kinds<std::shared_ptr<Tally>>(&Tally::totalOf))
        .method("word", kinds<kind::Text>(&Tally::word))
        .staticMethod("word", kinds<std::string>(&Tally::word));
}

// Taking the vector by value lets the tests write arguments as a plain braced list.
Dynamic call(const Dynamic& target, const char* name, std::vector<Dynamic> args) {
    return talvi::callMethod(target, name, args);
}

TEST(ArgKinds, EachKindReadsByItsOwnRule) {
    auto t = std::make_shared<Tally>();
    Dynamic d(t);
    // A value that does not fit is replaced quietly instead of throwing. Maybe gives "none" only
    // for a missing or null argument; an unfitting one still counts as present and reads as 0.
    // Fractions are cut, 2.9 to 2.
    struct Case {
        const char* method;
        std::vector<Dynamic> args;
        const char* last;
    } cases[] = {
        {"count", {}, "none"},
        {"count", {nullptr}, "none"},
        {"count", {2.9}, "2"},
        {"count", {true}, "0"}, // a boolean is no number
        {"count", {"7"}, "0"},  // nor is a text
        {"name", {"a", true}, "a!"},
        {"name", {"a", 2}, "a!"},
        {"name", {"a", "yes"}, "a"},
        {"name", {4, false}, ""}, // only a text reads as text
        {"name", {}, ""},
    };
    for (const auto& c : cases) {
        call(d, c.method, c.args);
        EXPECT_EQ(t->last, c.last) << c.method << " " << Dynamic::array(c.args).toString();
    }
}

TEST(ArgKinds, StrictKindsRefuseByNameAndNullTakesTheDefault) {
    auto t = std::make_shared<Tally>();
    Dynamic d(t);
    call(d, "add", {Dynamic::array({1, 2}), 3});
    // (1 + 2) * 3 = 9.
    EXPECT_EQ(t->total, 9);
    try {
        call(d, "add", {"many", 1});
        ADD_FAILURE() << "a text was taken for a list";
    } catch (const talvi::ReflectError& e) {
        EXPECT_STREQ(e.what(), "not a list of numbers: many");
    }
    // The total is unchanged, so the refusal came before the method body was entered.
    EXPECT_EQ(t->total, 9);
    call(d, "limit", {});
    EXPECT_EQ(t->total, kNoCount);
    call(d, "limit", {nullptr});
    EXPECT_EQ(t->total, kNoCount);
    call(d, "limit", {5});
    EXPECT_EQ(t->total, 5);
}

TEST(ArgKinds, ObjectsGoToReferencesAndFreeFunctionsBindBothWays) {
    // classValue finds the class by this name, so registration must come before the static call
    // below.
    talvi::registerClass<Tally>("test.Tally");
    auto a = std::make_shared<Tally>();
    auto b = std::make_shared<Tally>();
    b->total = 12;
    EXPECT_EQ(call(Dynamic(a), "totalOf", {Dynamic(b)}), Dynamic(12));
    EXPECT_THROW(call(Dynamic(a), "totalOf", {nullptr}), talvi::ReflectError);
    EXPECT_EQ(call(Dynamic(a), "word", {nullptr}), Dynamic("<>"));
    // The number 3 becomes the text "3" here; the method form above would read it as "".
    EXPECT_EQ(call(talvi::classValue("test.Tally"), "word", {3}), Dynamic("<3>"));
}

} // namespace
