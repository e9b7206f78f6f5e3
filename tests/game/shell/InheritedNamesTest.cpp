/*
 * Checks through reflection that game classes carry the fields and type marks of their engine
 * parents. Setting a field by name must change the real C++ member.
 */
#include "engine/dyn/Reflect.h"
#include "shell/Alphabet.h"
#include "shell/AttachedSprite.h"
#include "shell/CheckboxThingie.h"
#include "shell/MusicBeatSubstate.h"

#include <gtest/gtest.h>

using talvi::Dynamic;

// Scripts reach the engine's names (position, alpha, overlay flags) on the game's own classes.
TEST(InheritedNames, GameClassesOfferTheirEngineParentsNames) {
    auto sprite = std::make_shared<AttachedSprite>();
    talvi::setField(Dynamic(sprite), "x", Dynamic(12));
    EXPECT_EQ(sprite->x, 12);
    EXPECT_TRUE(talvi::hasField(Dynamic(sprite), "alpha"));
    EXPECT_TRUE(talvi::typeOf<AttachedSprite>().is(talvi::TypeSprite));
    EXPECT_TRUE(talvi::typeOf<CheckboxThingie>().is(talvi::TypeSprite));
    EXPECT_TRUE(talvi::typeOf<AlphaCharacter>().is(talvi::TypeSprite));
    EXPECT_TRUE(talvi::typeOf<Alphabet>().is(talvi::TypeSpriteGroup));
    // A sprite group does not count as a plain group, so the two marks have to be asked for
    // separately.
    EXPECT_FALSE(talvi::typeOf<Alphabet>().is(talvi::TypeGroup));
    auto overlay = std::make_shared<MusicBeatSubstate>();
    EXPECT_TRUE(talvi::hasField(Dynamic(overlay), "persistentUpdate"));
    EXPECT_TRUE(talvi::hasField(Dynamic(overlay), "curBeat"));
}
