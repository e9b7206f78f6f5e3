#pragma once
#include <memory>
#include <optional>
#include <string>

namespace talvi {

// The system clipboard's text, behind a service so tests never touch the desktop's clipboard.
class ClipboardService {
  public:
    virtual ~ClipboardService() = default;
    // Nullopt when the clipboard holds no text.
    virtual std::optional<std::string> getText() = 0;
    virtual bool setText(const std::string& text) = 0;

    static ClipboardService& current();
    // Replaces the service; null restores the default.
    static void install(std::shared_ptr<ClipboardService> service);
};

// Plain text kept in memory (tests, and the default before any video driver is up).
class MemoryClipboardService : public ClipboardService {
  public:
    std::optional<std::string> text;
    std::optional<std::string> getText() override { return text; }
    bool setText(const std::string& t) override {
        text = t;
        return true;
    }
};

// SDL's clipboard once video is initialised; before that, an in-memory one.
class SdlClipboardService : public ClipboardService {
  public:
    std::optional<std::string> getText() override;
    bool setText(const std::string& text) override;

  private:
    MemoryClipboardService local_;
};

// Short form used by game code: Clipboard::getText().
struct Clipboard {
    static std::optional<std::string> getText() { return ClipboardService::current().getText(); }
    static bool setText(const std::string& text) { return ClipboardService::current().setText(text); }
};

} // namespace talvi
