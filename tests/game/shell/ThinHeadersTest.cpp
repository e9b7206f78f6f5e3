// The two screen headers that content classes include stay cheap: after including only them, the
// heavy classes of play are still incomplete.
#include "editors/ChartingState.h"
#include "play/PlayState.h"

#include <gtest/gtest.h>

#include <type_traits>

class Character;
class Boyfriend;
class HealthIcon;
class Note;
class StrumNote;
class NoteSplash;
class BGSprite;
class StageData;
class KovarLua;

namespace {

template <class T, class = void> struct IsComplete : std::false_type {};
template <class T> struct IsComplete<T, std::void_t<decltype(sizeof(T))>> : std::true_type {};

static_assert(!IsComplete<Character>::value, "the screen headers must not include Character.h");
static_assert(!IsComplete<Boyfriend>::value, "the screen headers must not include Boyfriend.h");
static_assert(!IsComplete<HealthIcon>::value, "the screen headers must not include HealthIcon.h");
static_assert(!IsComplete<Note>::value, "the screen headers must not include Note.h");
static_assert(!IsComplete<StrumNote>::value, "the screen headers must not include StrumNote.h");
static_assert(!IsComplete<NoteSplash>::value, "the screen headers must not include NoteSplash.h");
static_assert(!IsComplete<BGSprite>::value, "the screen headers must not include stage headers");
static_assert(!IsComplete<StageData>::value, "the screen headers must not include stage headers");
static_assert(!IsComplete<KovarLua>::value, "the screen headers must not include the script host");

TEST(ThinHeaders, ScreenHeadersOfferTheirStaticsAlone) {
    // Compiling this file is the check; the statics are usable from it.
    EXPECT_EQ(ChartingState::GRID_SIZE, 40);
    EXPECT_EQ(PlayState::STRUM_X, 42);
}

} // namespace
