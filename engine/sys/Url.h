#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace talvi {

// True for an http or https address without blanks or control characters: the only kind the
// game hands to the desktop.
bool isWebUrl(std::string_view url);

// Opens web addresses in the system browser; tests install a recorder.
class UrlService {
  public:
    virtual ~UrlService() = default;
    virtual bool open(const std::string& url) = 0;

    static UrlService& current();
    static void install(std::shared_ptr<UrlService> service);
};

// SDL_OpenURL: runs the desktop's opener directly, never through a shell.
class SdlUrlService : public UrlService {
  public:
    bool open(const std::string& url) override;
};

class RecordingUrlService : public UrlService {
  public:
    std::vector<std::string> opened;
    bool open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

// Opens a web address; anything that is not http or https is refused with a trace line.
bool openURL(const std::string& url);

} // namespace talvi
