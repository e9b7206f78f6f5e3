// Sorting a group keeps equal members in their order and puts empty slots last, whether the members
// are nearly in order (the notes sorted every beat) or far from it.
#include "engine/core/FlxGroup.h"
#include "engine/core/FlxObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {
using Ptr = std::shared_ptr<FlxObject>;

// What the sort must give: the library's stable sort over the same order, empty slots last.
std::vector<Ptr> expected(std::vector<Ptr> members, int order) {
    std::stable_sort(members.begin(), members.end(), [&](const Ptr& a, const Ptr& b) {
        if (!a || !b) return bool(a) && !b;
        return FlxSort::byY(order, a, b) < 0;
    });
    return members;
}

TEST(GroupSort, StableWithEmptySlotsLastNearlyInOrderOrNot) {
    std::mt19937 rng(11);
    struct Row {
        const char* name;
        int size;
        int order;
        double step; // y of member i is (i / 3) * step: ties by threes
        int swaps;   // neighbours swapped after; -1: shuffled throughout
    };
    for (const auto& row :
         {Row{"nearly ascending", 200, FlxSort::ASCENDING, 1, 3},
          Row{"nearly descending", 200, FlxSort::DESCENDING, -1, 5},
          Row{"shuffled", 500, FlxSort::ASCENDING, 1, -1}, Row{"reversed", 400, FlxSort::DESCENDING, 1, 0}}) {
        FlxTypedGroup<FlxObject> group;
        for (int i = 0; i < row.size; ++i) {
            auto o = std::make_shared<FlxObject>();
            o->y = double(i / 3) * row.step;
            group.members.push_back(i % 17 == 5 ? nullptr : o);
        }
        if (row.swaps < 0) std::shuffle(group.members.begin(), group.members.end(), rng);
        std::uniform_int_distribution<int> at(0, row.size - 2);
        for (int s = 0; s < row.swaps; ++s) {
            const int i = at(rng);
            std::swap(group.members[size_t(i)], group.members[size_t(i + 1)]);
        }
        const auto want = expected(group.members, row.order);
        group.sort(FlxSort::byY<Ptr>, row.order);
        EXPECT_TRUE(group.members == want) << row.name;
    }
}
} // namespace
