// Until the script host lands the screen runs without scripts: every callback lets its step go on.
#if !__has_include("KovarLua.h")
#include "PlayState.h"

talvi::Dynamic PlayState::callOnLuas(const std::string&, const std::vector<talvi::Dynamic>&) {
    return 0;
}
void PlayState::setOnLuas(const std::string&, const talvi::Dynamic&) {}
void PlayState::removeLua(KovarLua*) {}
void PlayState::addTextToDebug(const std::string&) {}
void PlayState::startCharacterLua(const std::string&) {}
#endif
