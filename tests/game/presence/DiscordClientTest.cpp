// The presence client against a fake chat client listening on a socket in a temporary runtime folder.
#include "shell/DiscordClient.h"
#include "GameState.h"
#include "engine/dyn/Json.h"
#include "engine/sys/Trace.h"
#include "menus/MainMenuState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

using talvi::Dynamic;
using namespace std::chrono_literals;

namespace {

// One message as it came off the socket. The payload stays raw text and is parsed only on request,
// since a ping payload such as "ping!" is not JSON.
struct Frame {
    uint32_t op;
    std::string payload;
    Dynamic json() const { return talvi::parseJson(payload); }
};

// Both header numbers are written low byte first: the opcode in bytes 0 to 3, the payload length
// in bytes 4 to 7. Opcode 1 with a 5-byte payload gives 01 00 00 00 05 00 00 00 and then the text.
std::string encode(uint32_t op, const std::string& payload) {
    std::string out(8, '\0');
    for (int i = 0; i < 4; ++i) {
        out[size_t(i)] = char((op >> (8 * i)) & 0xFF);
        out[size_t(4 + i)] = char((payload.size() >> (8 * i)) & 0xFF);
    }
    return out + payload;
}

// Accepts connections one after another and records every frame the client sends.
class FakeChatClient {
  public:
    // The socket is bound and listening before the thread starts, so a client can connect as soon
    // as the constructor returns. With sendReady false the handshake stays unanswered until the
    // test sends READY itself.
    explicit FakeChatClient(const std::string& path, bool sendReady = true) : sendReady_(sendReady) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(::listen(fd_, 4), 0);
        thread_ = std::thread([this] { serve(); });
    }
    // The order matters. stop_ is set before the thread is woken, shutting down the listening
    // socket ends a blocked accept, and dropping the client ends a blocked recv. Only then can
    // join return, and the listening descriptor is closed once the thread no longer uses it.
    ~FakeChatClient() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        dropClient();
        thread_.join();
        ::close(fd_);
    }
    // Waits until `pred` holds over the frames received (at most 5 s).
    template <class P> bool waitFor(P pred) {
        // The predicate runs with m_ held, so it must work on the frames it is handed. Calling
        // frames() or send() from inside it would lock the same mutex twice.
        std::unique_lock lock(m_);
        return cv_.wait_for(lock, 5s, [&] { return pred(frames_); });
    }
    // Returns a copy, so a test can look through it while the server thread goes on appending.
    std::vector<Frame> frames() {
        std::lock_guard lock(m_);
        return frames_;
    }
    int connections() {
        std::lock_guard lock(m_);
        return connections_;
    }
    // Called from the test and from the server thread. The lock keeps the descriptor from being
    // closed between the check and the write. Without a connected client the data is dropped, and
    // MSG_NOSIGNAL turns a vanished peer into an error result where SIGPIPE would end the test
    // program.
    void send(uint32_t op, const std::string& payload) {
        std::lock_guard lock(m_);
        std::string data = encode(op, payload);
        if (client_ >= 0) [[maybe_unused]]
            auto n = ::send(client_, data.data(), data.size(), MSG_NOSIGNAL);
    }
    // Only shuts the connection down. The server thread then sees recv return 0 and does the close
    // itself, so the descriptor is closed in one place.
    void dropClient() {
        std::lock_guard lock(m_);
        if (client_ >= 0) ::shutdown(client_, SHUT_RDWR);
    }

  private:
    void serve() {
        while (!stop_) {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            {
                std::lock_guard lock(m_);
                client_ = c;
                ++connections_;
            }
            // A fresh buffer for each connection, so half a frame left by a dropped client cannot
            // be glued to the next client's handshake.
            std::string buf;
            char chunk[4096];
            for (;;) {
                ssize_t n = ::recv(c, chunk, sizeof chunk, 0);
                if (n <= 0) break;
                buf.append(chunk, size_t(n));
                // Reads on a stream socket do not follow frame borders. If 30 bytes arrive and the
                // first frame takes 8 + 12, the loop records it and keeps the other 10 bytes in
                // buf until the rest of the second frame comes in.
                while (buf.size() >= 8) {
                    uint32_t op = 0, len = 0;
                    for (int i = 0; i < 4; ++i) {
                        // Going through uint8_t prevents sign extension where char is signed: the
                        // byte 0xC8 has to add 200, not 0xFFFFFFC8.
                        op |= uint32_t(uint8_t(buf[size_t(i)])) << (8 * i);
                        len |= uint32_t(uint8_t(buf[size_t(4 + i)])) << (8 * i);
                    }
                    if (buf.size() < 8 + len) break;
                    Frame f{op, buf.substr(8, len)};
                    buf.erase(0, 8 + len);
                    bool hello = f.op == 0;
                    {
                        // The lock ends with this block because the READY reply below goes through
                        // send(), which takes the same non-recursive mutex.
                        std::lock_guard lock(m_);
                        frames_.push_back(f);
                    }
                    cv_.notify_all();
                    if (hello && sendReady_)
                        send(1, R"({"cmd":"DISPATCH","evt":"READY","data":{"v":1},"nonce":null})");
                }
            }
            // Closing the descriptor and resetting client_ under one lock keeps send() and
            // dropClient() from using a number that is already closed.
            std::lock_guard lock(m_);
            ::close(c);
            client_ = -1;
        }
    }
    int fd_ = -1, client_ = -1, connections_ = 0;
    bool sendReady_;
    std::atomic<bool> stop_{false};
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<Frame> frames_;
    std::thread thread_;
};

// Keeps the SET_ACTIVITY commands in order of arrival. The opcode is tested first, so handshakes
// and ping answers, which need not be JSON, are never parsed here.
std::vector<Dynamic> activities(const std::vector<Frame>& frames) {
    std::vector<Dynamic> out;
    for (const auto& f : frames)
        if (f.op == 1 && f.json().get("cmd").asString() == "SET_ACTIVITY") out.push_back(f.json());
    return out;
}

} // namespace

// Gives each test its own runtime folder, so the sockets it creates and the ones the client looks
// for stay apart from those of the user's session.
class PresenceTest : public ::testing::Test {
  public:
    void SetUp() override {
        talvi::test::resetGameState();
        // mkdtemp needs the six trailing X characters and a writable buffer, since it puts the
        // folder's real name into the same string.
        std::string tmpl = (std::filesystem::temp_directory_path() / "talvi-ipc-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) old_ = old;
        setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
        // Lines can be traced from a thread other than the test's, hence the lock here and in
        // traces().
        talvi::setTraceSink([this](const std::string& line) {
            std::lock_guard lock(m_);
            traces_.push_back(line);
        });
    }
    void TearDown() override {
        // The client stops first, while the sink and the folder still exist. The sink captures
        // this fixture, so it has to be removed before the fixture is destroyed.
        DiscordClient::shutdown();
        talvi::setTraceSink(nullptr);
        if (old_.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
        std::filesystem::remove_all(dir_);
        talvi::test::resetGameState();
    }
    std::string socketPath(int i = 0) const { return dir_ + "/discord-ipc-" + std::to_string(i); }
    std::vector<std::string> traces() {
        std::lock_guard lock(m_);
        return traces_;
    }
    bool traced(const std::string& part) {
        for (auto& t : traces())
            if (t.find(part) != std::string::npos) return true;
        return false;
    }

  private:
    std::string dir_, old_;
    std::mutex m_;
    std::vector<std::string> traces_;
};

TEST_F(PresenceTest, HandshakeReadyThenThePresencesAndAClearOnShutdown) {
    FakeChatClient server(socketPath(3)); // the first free number is found
    DiscordClient::applicationId = "4242";
    DiscordClient::initialize();
    // The first activity needs no changePresence call: the fake server answers the handshake with
    // READY, and the client then sends its menu presence.
    ASSERT_TRUE(server.waitFor([](auto& f) { return activities(f).size() == 1; }));
    auto frames = server.frames();
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0].op, 0u);
    EXPECT_EQ(frames[0].payload, R"({"v":1,"client_id":"4242"})");

    Dynamic first = activities(frames)[0];
    EXPECT_EQ(first.get("args").get("pid").asInt(), int(::getpid()));
    EXPECT_FALSE(first.get("nonce").asString().empty());
    EXPECT_EQ(talvi::toJsonCompact(first.get("args").get("activity")),
              R"({"details":"In the Menus","assets":{"large_image":"icon","large_text":"Talvi Engine"}})");

    DiscordClient::changePresence("Freeplay", "Song \"A\"\n(Hard)", "bf");
    ASSERT_TRUE(server.waitFor([](auto& f) { return activities(f).size() == 2; }));
    Dynamic second = activities(server.frames())[1];
    // Each command carries its own nonce, so two activities must never share one.
    EXPECT_NE(second.get("nonce").asString(), first.get("nonce").asString());
    auto activity = second.get("args").get("activity");
    EXPECT_EQ(activity.get("state").asString(), "Song \"A\"\n(Hard)") << "script texts are escaped";
    EXPECT_EQ(activity.get("assets").get("small_image").asString(), "bf");
    EXPECT_EQ(activity.get("assets").get("large_text").asString(),
              "Engine Version: " + MainMenuState::talviEngineVersion);
    EXPECT_FALSE(activity.has("timestamps"));

    DiscordClient::initialize(); // one client however often
    DiscordClient::shutdown();
    DiscordClient::shutdown();
    // The clearing frame is sent before the socket closes; the server reads it on its own thread.
    server.waitFor([](auto& f) { return activities(f).size() >= 3; });
    auto all = activities(server.frames());
    // Exactly three: the menu presence, the Freeplay one and a single clearing command. The second
    // shutdown adds no frame, and the repeated initialize opens no second connection.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_FALSE(all[2].get("args").has("activity")) << "the activity is cleared";
    EXPECT_EQ(server.connections(), 1);
    EXPECT_FALSE(DiscordClient::running());
}

TEST_F(PresenceTest, ARecordBeforeReadyIsSentOnceReady) {
    FakeChatClient server(socketPath(), false);
    DiscordClient::initialize();
    DiscordClient::changePresence("Early", "");
    DiscordClient::changePresence("Latest", "");
    // Any frame will do here. It is the handshake, which shows that the client is connected and
    // now waits for READY.
    ASSERT_TRUE(server.waitFor([](auto& f) { return !f.empty(); }));
    // That nothing was sent cannot be waited for with a predicate, so the client gets a short
    // while in which a premature activity would show up.
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(activities(server.frames()).empty()) << "nothing before the chat client is ready";
    server.send(1, R"({"cmd":"DISPATCH","evt":"READY","data":{}})");
    ASSERT_TRUE(server.waitFor([](auto& f) { return activities(f).size() == 2; }));
    auto all = activities(server.frames());
    // "Early" never reaches the chat client. Only the newest record is kept while waiting, so
    // READY releases the menu presence and then "Latest".
    EXPECT_EQ(all[0].get("args").get("activity").get("details").asString(), "In the Menus");
    EXPECT_EQ(all[1].get("args").get("activity").get("details").asString(), "Latest");
}

TEST_F(PresenceTest, PingIsAnsweredAndErrorsAndClosesAreTraced) {
    FakeChatClient server(socketPath());
    DiscordClient::initialize();
    ASSERT_TRUE(server.waitFor([](auto& f) { return activities(f).size() == 1; }));
    server.send(3, "ping!");
    // A ping has opcode 3 and its answer opcode 4, with the payload sent back unchanged.
    ASSERT_TRUE(server.waitFor([](auto& f) { return !f.empty() && f.back().op == 4; }));
    EXPECT_EQ(server.frames().back().payload, "ping!");
    server.send(1, R"({"cmd":"SET_ACTIVITY","evt":"ERROR","data":{"code":4000,"message":"bad"}})");
    // This second ping serves as a marker. The stream keeps its order, so once "sync" comes back
    // the error frame sent before it has been read as well, and its trace can be checked without a
    // sleep.
    server.send(3, "sync");
    ASSERT_TRUE(server.waitFor([](auto& f) { return f.back().payload == "sync"; }));
    EXPECT_TRUE(traced("Error! 4000 : bad"));
    server.dropClient();
    // The trace has no condition variable to wait on, so it is polled for at most 100 times 20 ms,
    // about 2 seconds.
    for (int i = 0; i < 100 && !traced("Disconnected! "); ++i)
        std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(traced("Disconnected! "));
    // It connects again on its next pump, and the game's record follows the first presence.
    DiscordClient::changePresence("Back", "");
    // Activities from the first connection are still in the list, so the newest one is examined
    // and not a count.
    ASSERT_TRUE(server.waitFor([](auto& f) {
        auto a = activities(f);
        return !a.empty() && a.back().get("args").get("activity").get("details").asString() == "Back";
    }));
    EXPECT_EQ(server.connections(), 2);
}

TEST_F(PresenceTest, WithoutAChatClientNothingWaits) {
    // No fake server is created, so the runtime folder holds no socket. A thousand records and the
    // shutdown must still finish within a second.
    auto t0 = std::chrono::steady_clock::now();
    DiscordClient::initialize();
    for (int i = 0; i < 1000; ++i)
        DiscordClient::changePresence("x", "y");
    DiscordClient::shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 1s);
    auto lines = traces();
    // Exactly the three start-up lines: neither the failed search for a socket nor the unsent
    // records may add a trace.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("Discord Client starting..."), std::string::npos);
    EXPECT_NE(lines[1].find("Discord Client started."), std::string::npos);
    EXPECT_NE(lines[2].find("Discord Client initialized"), std::string::npos);
}

TEST(PresenceRecord, Timestamps) {
    const int64_t T = 1767225600; // seconds
    struct Case {
        const char* what;
        bool hasStart;
        double end;
        int64_t start, endSeconds;
    } cases[] = {
        {"start and duration", true, 90000, T, T + 90},
        {"duration only", false, 90000, 0, 90},
        {"negative end", true, -5000, T, -5},
        {"details only", false, 0, 0, 0},
        {"past 2038", false, 4102444800000.0, 0, 4102444800},
    };
    for (const auto& c : cases) {
        // The current time goes in as milliseconds and comes out as whole seconds, so the extra
        // 250 ms must vanish. With a start, a duration of 90000 ms ends at T + 90; without one it
        // is just 90. A negative end is only divided, giving -5, and the last case needs more than
        // 32 bits.
        auto p = DiscordClient::makePresence("d", "", "", c.hasStart, c.end, T * 1000 + 250);
        EXPECT_EQ(p.startTimestamp, c.start) << c.what;
        EXPECT_EQ(p.endTimestamp, c.endSeconds) << c.what;
    }
}

TEST(PresenceRecord, FieldsThatAreNoneAreLeftOut) {
    DiscordClient::Presence p;
    p.details = "Only details";
    // An empty image key counts as none, so the expected text has no assets object.
    p.largeImageKey = "";
    EXPECT_EQ(DiscordClient::activityCommand(&p, 7, "1"),
              R"({"cmd":"SET_ACTIVITY","args":{"pid":7,"activity":{"details":"Only details"}},"nonce":"1"})");
    // Zero means no timestamp, but a negative end is still written. The start value does not fit
    // in a signed 32-bit integer and must appear in full.
    p.startTimestamp = 4102444800;
    p.endTimestamp = -5;
    EXPECT_EQ(DiscordClient::activityCommand(&p, 7, "2"),
              R"({"cmd":"SET_ACTIVITY","args":{"pid":7,"activity":{"details":"Only details",)"
              R"("timestamps":{"start":4102444800,"end":-5}}},"nonce":"2"})");
    // A null presence leaves the activity key out altogether, which is the form of the clearing
    // command.
    EXPECT_EQ(DiscordClient::activityCommand(nullptr, 7, "3"),
              R"({"cmd":"SET_ACTIVITY","args":{"pid":7},"nonce":"3"})");
}
