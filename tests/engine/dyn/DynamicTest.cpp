/*
 * Exercises the Dynamic value type and the DynArray container behind its lists. Tables of values
 * check text, equality and reads with defaults; later tests edit a record or list through one
 * handle and read it through another. Copying a Dynamic that holds a list or record shares the
 * contents, while clone makes separate ones, so each sharing check depends on how its second
 * handle was made. The DynArray tests work on the container directly and compare its text, size
 * and end elements as it is edited.
 */
#include "engine/dyn/Dynamic.h"

#include <gtest/gtest.h>

#include <limits>

using talvi::Dynamic;

namespace {

// This is display text, not JSON: strings carry no quotes, and a whole float such as 3.0 loses its
// fraction.
TEST(Dynamic, TextForms) {
    struct Case {
        Dynamic value;
        const char* text;
    } cases[] = {
        {nullptr, "null"},
        {true, "true"},
        {-12, "-12"},
        {3.0, "3"},
        {0.35, "0.35"},
        {"plain", "plain"},
        {Dynamic::array({1, "a", 2.5, nullptr}), "[1,a,2.5,null]"},
        {Dynamic::array(), "[]"},
        {Dynamic::array({Dynamic::array({1, 2}), Dynamic::array()}), "[[1,2],[]]"},
        {Dynamic::object({{"x", 1}, {"y", "b"}}), "{x: 1, y: b}"},
        {Dynamic::object(), "{}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.toString(), c.text) << c.text;
}

TEST(Dynamic, WholeNumbersKeepTheirKind) {
    EXPECT_TRUE(Dynamic(5).isInt());
    EXPECT_TRUE(Dynamic(5.0).isFloat());
    EXPECT_TRUE(Dynamic(int64_t{1} << 40).isFloat()); // outside 32 bits
    EXPECT_TRUE(Dynamic(std::numeric_limits<int32_t>::min()).isInt());
    // The value is above the int32 maximum of 2147483647, so it is held as a float instead of
    // wrapping to a negative int.
    EXPECT_TRUE(Dynamic(4000000000u).isFloat());
    EXPECT_TRUE(Dynamic('a').isInt());
}

// Numbers compare across int and float, but other kinds are not converted: true is not 1, "1" is
// not 1, and null is neither 0 nor false.
TEST(Dynamic, Equality) {
    struct Case {
        Dynamic a, b;
        bool equal;
    } cases[] = {
        {1, 1.0, true},
        {1, 1.5, false},
        {nullptr, nullptr, true},
        {"a", "a", true},
        {"1", 1, false},
        {true, 1, false},
        {false, nullptr, false},
        {0, nullptr, false},
        {Dynamic::array({1}), Dynamic::array({1}), false}, // lists compare by identity
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.toString() << " vs " << c.b.toString();
    Dynamic l = Dynamic::array({1});
    Dynamic same = l;
    EXPECT_EQ(l, same);
    EXPECT_TRUE(l.sameRef(same));
    EXPECT_NE(l.clone(), l);
}

// Each row lists the results of asBool(false), asInt(-1) and asFloat(-1). The default comes back
// for a kind that does not fit, so "7" is not parsed and true is no number. Ints are cut toward
// zero, 2.9 to 2 and -0.5 to 0, and -0.5 also reads as false although it is not zero.
TEST(Dynamic, ReadersWithDefaults) {
    struct Case {
        Dynamic v;
        bool b;
        int32_t i;
        double f;
    } cases[] = {
        {nullptr, false, -1, -1}, {true, true, -1, -1}, {2.9, true, 2, 2.9}, {-0.5, false, 0, -0.5},
        {7, true, 7, 7},          {"7", false, -1, -1}, {0, false, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.asBool(false), c.b) << c.v.toString();
        EXPECT_EQ(c.v.asInt(-1), c.i) << c.v.toString();
        EXPECT_EQ(c.v.asFloat(-1), c.f) << c.v.toString();
    }
    Dynamic rec = Dynamic::object({{"bpm", 150}});
    EXPECT_EQ(rec.get("bpm"), 150);
    EXPECT_TRUE(rec.get("speed").isNull());
    EXPECT_EQ(rec.get("speed", 1.0), 1.0);
    EXPECT_EQ(rec["song"].asString("none"), "none");
    EXPECT_EQ(Dynamic(5).asString("x"), "x");
}

TEST(Dynamic, RecordsAreSharedAndOrdered) {
    Dynamic rec; // null becomes a record on the first member write
    rec["b"] = 1;
    rec["a"] = 2;
    rec["b"] = 3;
    Dynamic alias = rec;
    alias["c"] = Dynamic::array();
    alias["c"].push(4);
    // Keys stay in order of first insertion; the second write to b replaced its value without
    // moving it.
    EXPECT_EQ(rec.keys(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(rec["b"], 3);
    EXPECT_EQ(rec["c"][0], 4);
    EXPECT_TRUE(rec.remove("a"));
    EXPECT_FALSE(rec.remove("a"));
    std::string walked;
    for (const auto& [k, v] : rec.members())
        walked += k + "=" + v.toString() + ";";
    EXPECT_EQ(walked, "b=3;c=[4];");
    EXPECT_THROW(Dynamic(5)["x"] = 1, std::logic_error);
}

TEST(Dynamic, LargeRecordsFindEveryKeyAfterEdits) {
    Dynamic rec = Dynamic::object();
    for (int i = 0; i < 200; ++i)
        rec["k" + std::to_string(i)] = i;
    // Removes 67 keys, k0 to k198 in steps of three, so the lookups below run on a record with
    // gaps cut throughout.
    for (int i = 0; i < 200; i += 3)
        rec.remove("k" + std::to_string(i));
    rec["k0"] = -1; // re-added at the end
    for (int i = 1; i < 200; ++i) {
        const Dynamic& v = rec.get("k" + std::to_string(i));
        if (i % 3 == 0)
            EXPECT_TRUE(v.isNull()) << i;
        else
            EXPECT_EQ(v, i) << i;
    }
    EXPECT_EQ(rec.members().back().first, "k0");
    EXPECT_EQ(rec.get("k0"), -1);
}

TEST(Dynamic, ListsGrowOnWritePastTheEnd) {
    Dynamic l = Dynamic::array({1});
    EXPECT_TRUE(l[5].isNull() && l.size() == 6u); // non-const access grows
    // The const reference picks the reading operator, which answers null outside the list and
    // leaves the size alone. The writing one must return a real slot, so it grows the list or, for
    // a negative index, throws.
    const Dynamic& cl = l;
    EXPECT_TRUE(cl[99].isNull());
    EXPECT_TRUE(cl[-1].isNull());
    EXPECT_EQ(l.size(), 6u);
    EXPECT_THROW(l[-1], std::out_of_range);
    int sum = 0;
    for (const auto& e : l.elements())
        sum += e.asInt();
    EXPECT_EQ(sum, 1);
    Dynamic deep = Dynamic::array({Dynamic::array({1})});
    Dynamic copy = deep.clone();
    // The inner list was cloned as well, so this push does not reach deep.
    copy[0].push(2);
    EXPECT_EQ(deep[0].size(), 1u);
}

TEST(Dynamic, FunctionsAreCallable) {
    Dynamic add =
        Dynamic::function([](std::span<const Dynamic> a) { return Dynamic(a[0].asInt() + a[1].asInt()); });
    EXPECT_EQ(add.call({2, 3}), 5);
    EXPECT_TRUE(Dynamic(1).call({}).isNull());
}

} // namespace

namespace {

std::string textOf(const talvi::DynArray& a) {
    return Dynamic::array(a).toString();
}

TEST(DynArray, EditsAcrossTheInlineAndHeapStorage) {
    for (int n : {0, 3, 5, 6, 40}) {
        talvi::DynArray a;
        std::string expected = "[";
        for (int i = 0; i < n; ++i) {
            a.push_back(Dynamic(std::to_string(i) + "-long-enough-to-need-a-box"));
            expected += (i ? "," : "") + std::to_string(i) + "-long-enough-to-need-a-box";
        }
        expected += "]";
        talvi::DynArray copy = a;
        talvi::DynArray moved = std::move(copy);
        EXPECT_EQ(textOf(moved), expected) << n;
        // A moved-from array must be empty, not just valid, and must accept the assignment that
        // follows.
        EXPECT_TRUE(copy.empty());
        copy = moved;
        EXPECT_EQ(textOf(copy), expected) << n;
        // For n = 3 the insert gives 4 elements, the erase of the old first leaves 3, and the
        // append makes 4 again, hence n + 1. For n = 0 there is nothing to erase, so the two
        // inserted values remain.
        moved.insert(moved.begin(), Dynamic("first"));
        if (n > 0) moved.erase(moved.begin() + 1);
        moved.insert(moved.end(), Dynamic(7));
        EXPECT_EQ(moved.size(), static_cast<size_t>(n > 0 ? n + 1 : 2)) << n;
        EXPECT_EQ(moved.front(), "first");
        EXPECT_EQ(moved.back(), 7);
        moved.resize(2);
        EXPECT_EQ(moved.size(), 2u);
        moved.resize(4);
        EXPECT_TRUE(moved[3].isNull());
        a = std::move(moved);
        EXPECT_EQ(a.size(), 4u);
        a.erase(a.begin(), a.end());
        EXPECT_TRUE(a.empty());
    }
}

TEST(DynArray, SharedListsSeeEachOthersEdits) {
    Dynamic list = Dynamic::array({1, 2, 3});
    Dynamic alias = list;
    // The erase acts on the storage that both handles share: 3 - 1 + 10 gives the 12 elements seen
    // through list, with 2 now in front.
    alias.arrayPtr()->erase(alias.arrayPtr()->begin());
    for (int i = 0; i < 10; ++i)
        alias.push(i);
    EXPECT_EQ(list.size(), 12u);
    EXPECT_EQ(list[0], 2);
    EXPECT_EQ(list[11], 9);
}

} // namespace
