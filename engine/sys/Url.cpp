/*
 * Web addresses pass a syntax check and then go to one process-wide service, which is created on
 * first use unless another has been installed.
 */
#include "engine/sys/Url.h"

#include "engine/sys/Trace.h"

#include <SDL.h>

namespace talvi {

namespace {
std::shared_ptr<UrlService>& slot() {
    static std::shared_ptr<UrlService> s;
    return s;
}
// Only `s` is folded, and only A to Z, so `prefix` must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}
} // namespace

bool isWebUrl(std::string_view url) {
    size_t rest;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() == rest) return false;
    // Unsigned, so UTF-8 bytes from 0x80 up do not turn negative and fail the blank test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

UrlService& UrlService::current() {
    auto& s = slot();
    // Installing null empties the slot, and the next call makes the SDL service again.
    if (!s) s = std::make_shared<SdlUrlService>();
    return *s;
}

void UrlService::install(std::shared_ptr<UrlService> service) {
    slot() = std::move(service);
}

bool SdlUrlService::open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    trace("could not open " + url + ": " + SDL_GetError());
    return false;
}

bool openURL(const std::string& url) {
    if (!isWebUrl(url)) {
        trace("refused to open a non-web address: " + url);
        return false;
    }
    return UrlService::current().open(url);
}

} // namespace talvi
