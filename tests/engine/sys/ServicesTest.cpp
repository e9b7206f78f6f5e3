/*
 * Checks small system services: opening web addresses, the clipboard, calendar fields and the
 * storage folder. The URL and clipboard tests install a service that keeps its data in memory and
 * put the default back with a null pointer. The others set environment variables and read the
 * results derived from them.
 */
#include "engine/sys/Clipboard.h"
#include "engine/sys/DateTime.h"
#include "engine/sys/StoragePaths.h"
#include "engine/sys/Trace.h"
#include "engine/sys/Url.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace talvi;

// Only http and https with something after the slashes pass, whatever the case of the scheme.
// Spaces and line breaks are refused, as is a text starting with a dash, which a program could
// take for an option.
TEST(Url, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool web;
    } cases[] = {
        {"https://example.org/credits", true},
        {"HTTP://example.org", true},
        {"http://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-n http://x", false},
        {"https://exa mple.org", false},
        {"https://example.org/\n--option", false},
        {"", false},
    };
    auto rec = std::make_shared<RecordingUrlService>();
    UrlService::install(rec);
    std::vector<std::string> lines;
    auto old = setTraceSink([&](const std::string& l) { lines.push_back(l); });
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        EXPECT_EQ(isWebUrl(c.url), c.web) << c.url;
        EXPECT_EQ(openURL(c.url), c.web) << c.url;
        if (c.web) expected.push_back(c.url);
    }
    setTraceSink(old);
    UrlService::install(nullptr);
    EXPECT_EQ(rec->opened, expected);
    // Two of the nine addresses are opened, so seven lines are expected.
    EXPECT_EQ(lines.size(), std::size(cases) - expected.size()); // one line per refusal
}

TEST(Clipboard, ServiceCanBeReplaced) {
    auto mem = std::make_shared<MemoryClipboardService>();
    ClipboardService::install(mem);
    // A clipboard that was never written gives no text at all, not an empty string.
    EXPECT_FALSE(Clipboard::getText());
    EXPECT_TRUE(Clipboard::setText("a\nb"));
    EXPECT_EQ(Clipboard::getText(), "a\nb");
    ClipboardService::install(nullptr);
    // Without video the default keeps text in memory.
    EXPECT_TRUE(Clipboard::setText("local"));
    EXPECT_EQ(Clipboard::getText(), "local");
}

TEST(DateTime, FieldsFollowTheLocalCalendar) {
    // Local time depends on the zone of the machine, so it is fixed to UTC; tzset makes the C
    // library take up the change.
    setenv("TZ", "UTC", 1);
    tzset();
    auto d = localDateTime(951782400); // 2000-02-29 00:00:00 UTC, a Tuesday
    EXPECT_EQ(d.year, 2000);
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.day, 29);
    EXPECT_EQ(d.hour, 0);
    EXPECT_EQ(d.weekday, 2);
    // Days are counted from zero: 31 in January and 28 before the 29th make 59. Weekdays start
    // with Sunday as 0.
    EXPECT_EQ(d.yearDay, 59);
    EXPECT_GT(localDateTime().year, 2000);
}

TEST(StoragePaths, RootFollowsXdgAndIdentity) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv.
    std::string saved = old ? old : "";
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    setStorageIdentity("Co", "Game");
    EXPECT_EQ(storageRoot(), std::filesystem::path("/data/home/Co/Game"));
    // A company name that would climb out of the data folder is not used, and neither is an empty
    // title; both fall back to the defaults.
    setStorageIdentity("../evil", "");
    EXPECT_EQ(storageRoot(), std::filesystem::path("/data/home/Quendel/TalviEngine"));
    setenv("XDG_DATA_HOME", "relative/path", 1); // not absolute: ignored
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(dataHome(), std::filesystem::path("/home/p/.local/share"));
    setenv("HOME", savedHome.c_str(), 1);
    // The identity is global, so the defaults are put back for later tests.
    setStorageIdentity("Quendel", "TalviEngine");
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}
