#include "engine/core/ActiveList.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct Item {
    std::string name;
};
using List = talvi::ActiveList<Item>;
using Ptr = std::shared_ptr<Item>;

std::string walk(const List& list, const std::function<void(Item&)>& during = {}) {
    std::string seen;
    list.forEach([&](const Ptr& p) {
        seen += p->name;
        if (during) during(*p);
    });
    return seen;
}
} // namespace

// Members join, leave and come back from inside a walk without breaking it.
TEST(ActiveList, ChangesDuringAWalk) {
    auto a = std::make_shared<Item>(Item{"a"}), b = std::make_shared<Item>(Item{"b"}),
         c = std::make_shared<Item>(Item{"c"}), d = std::make_shared<Item>(Item{"d"});
    List list;
    EXPECT_TRUE(list.add(a));
    EXPECT_TRUE(list.add(b));
    EXPECT_TRUE(list.add(c));
    EXPECT_FALSE(list.add(a)); // keeps its place
    EXPECT_FALSE(list.add(nullptr));
    EXPECT_EQ(walk(list), "abc");

    // a removes c (not reached) and adds d (walked next time).
    EXPECT_EQ(walk(list,
                   [&](Item& i) {
                       if (i.name == "a") {
                           list.remove(*c);
                           list.add(d);
                       }
                   }),
              "ab");
    EXPECT_EQ(walk(list), "abd");

    // b removes itself and puts a back at the end; a was walked already, b is not walked again.
    EXPECT_EQ(walk(list,
                   [&](Item& i) {
                       if (i.name == "b") {
                           EXPECT_TRUE(list.remove(i));
                           EXPECT_FALSE(list.remove(i));
                           list.remove(*a);
                           list.add(a);
                       }
                   }),
              "abd");
    EXPECT_EQ(walk(list), "da");

    // A member cancelled and restarted before its turn is still walked in that walk.
    EXPECT_EQ(walk(list,
                   [&](Item& i) {
                       if (i.name == "d") {
                           list.remove(*a);
                           list.add(a);
                       }
                   }),
              "da");

    // Emptied from inside a walk: nobody after is walked.
    EXPECT_EQ(walk(list, [&](Item&) { EXPECT_EQ(list.takeAll().size(), 2u); }), "d");
    EXPECT_EQ(list.size(), 0u);
    EXPECT_FALSE(list.contains(*a));
}
