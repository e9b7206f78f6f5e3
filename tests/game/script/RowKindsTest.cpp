// The parameter kinds of typed rows read a value exactly as the positional readers did.
#include "script/KovarLuaRows.h"

#include <gtest/gtest.h>

#include <vector>

using talvi::Dynamic;
using namespace kovar;

namespace {

// Starts from a value-initialised K and expects the conversion to report success even for a value
// of the wrong type, so a mismatch shows as a fallback value and not as a failure.
template <class K> K read(const Dynamic& v) {
    K out{};
    EXPECT_TRUE(talvi::DynConvert<K>::from(v, out));
    return out;
}

} // namespace

TEST(RowKinds, TextAndMaybeTextReadNilTheirOwnWay) {
    const std::vector<std::pair<Dynamic, std::string>> texts = {
        {Dynamic(), "null"}, {Dynamic(true), "true"}, {Dynamic(3), "3"}, {Dynamic("a"), "a"}};
    for (const auto& [in, want] : texts) {
        EXPECT_EQ(read<Text>(in).value, want) << in.toString();
        EXPECT_EQ(read<MaybeText>(in).value.value_or("<none>"), in.isNull() ? "<none>" : want);
    }
}

// Whole cuts a fraction toward zero, so 2.9 gives 2 and -2.9 gives -2, while Number keeps it.
// Booleans and texts count as 0, even the text "3".
TEST(RowKinds, NumbersTakeNoBooleansOrTexts) {
    struct Case {
        Dynamic in;
        int whole;
        double number;
    } cases[] = {
        {Dynamic(), 0, 0},         {Dynamic(true), 0, 0}, {Dynamic(2.9), 2, 2.9},
        {Dynamic(-2.9), -2, -2.9}, {Dynamic("3"), 0, 0},  {Dynamic(7), 7, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read<Whole>(c.in).value, c.whole) << c.in.toString();
        EXPECT_EQ(read<Number>(c.in).value, c.number) << c.in.toString();
    }
}

// The default replaces nil alone; a value of the wrong type reads as zero or false. WholeOr<1>
// gives 1 for nil but 0 for "x".
TEST(RowKinds, DefaultsStandOnlyForNil) {
    EXPECT_EQ(read<WholeOr<1>>(Dynamic()).value, 1);
    EXPECT_EQ(read<WholeOr<1>>(Dynamic(0)).value, 0);
    EXPECT_EQ(read<WholeOr<1>>(Dynamic("x")).value, 0);
    EXPECT_EQ(read<NumberOr<1>>(Dynamic()).value, 1.0);
    EXPECT_EQ(read<NumberOr<1>>(Dynamic(false)).value, 0.0);
    EXPECT_TRUE(read<FlagOr<true>>(Dynamic()).value);
    EXPECT_FALSE(read<FlagOr<true>>(Dynamic(0)).value);
    EXPECT_FALSE(read<FlagOr<true>>(Dynamic("yes")).value);
    EXPECT_FALSE(read<bool>(Dynamic(0.5)));
    EXPECT_TRUE(read<bool>(Dynamic(2)));
}

TEST(RowKinds, MissingValuesReadAsNil) {
    // No arguments are passed for the five kinds, so reading past the end of the list has to act
    // like nil for each of them.
    const auto [t, m, w, n, f] = readArgs<Text, MaybeText, Whole, NumberOr<2>, FlagOr<true>>(
        {}, std::index_sequence_for<Text, MaybeText, Whole, NumberOr<2>, FlagOr<true>>{});
    EXPECT_EQ(t.value, "null");
    EXPECT_FALSE(m.value);
    EXPECT_EQ(w.value, 0);
    EXPECT_EQ(n.value, 2.0);
    EXPECT_TRUE(f.value);
}
