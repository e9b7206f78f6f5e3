/*
 * Keeps the chat client informed of the player's activity from one background thread that
 * exchanges JSON frames over a local socket. changePresence builds a record and leaves it in the
 * thread's mailbox; the thread connects, shakes hands, waits for READY and then sends what the
 * mailbox holds. A lost connection is tried again, and the last record taken from the mailbox is
 * sent once more. lifeMutex guards the client's existence, and the client's own mutex guards its
 * records.
 */
#include "shell/DiscordClient.h"

#include "engine/dyn/Dynamic.h"
#include "engine/dyn/Json.h"
#include "engine/script/LuaState.h"
#include "engine/sys/LocalSocket.h"
#include "engine/sys/Trace.h"
#include "menus/MainMenuState.h"
#include "script/KovarLua.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

using talvi::Dynamic;

DiscordClient::Presence DiscordClient::lastPresence;
std::string DiscordClient::applicationId = "1187620094751006720";
int DiscordClient::startRequests_ = 0;

namespace {

// These values go over the socket as they are, so they must not be renumbered.
enum Opcode : uint32_t { HANDSHAKE = 0, FRAME = 1, CLOSE = 2, PING = 3, PONG = 4 };
constexpr uint32_t kMaxFrame = 1u << 20; // a larger length is not the chat client talking
// Both the least time between connection attempts and the longest wait for data; the wake pipe can
// end a wait early.
constexpr int kPumpMs = 2000;

// A frame is an 8-byte header, opcode then payload length, followed by the payload. Both numbers
// are written low byte first whatever the machine's order: a FRAME of 300 bytes starts 01 00 00 00
// 2C 01 00 00.
std::string frame(uint32_t op, const std::string& payload) {
    std::string out(8, '\0');
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
    };
    put(0, op);
    put(4, uint32_t(payload.size()));
    return out + payload;
}

// The caller must make sure that four bytes are there. The uint8_t cast stops a byte above 127
// from being sign-extended over the higher ones.
uint32_t readU32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(s[at + size_t(i)])) << (8 * i);
    return v;
}

// Where the chat client puts its sockets.
std::string socketFolder() {
    for (const char* var : {"XDG_RUNTIME_DIR", "TMPDIR"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return "/tmp";
}

class Client;
// The client running on this thread (set on the client thread only).
thread_local Client* tCurrent = nullptr;

// Owns the socket and its thread. The socket, inbox_, ready_ and nonce_ are used by that thread
// alone; other threads reach it only through the mailbox, stopping_ and the wake pipe.
class Client {
  public:
    explicit Client(std::string folder, std::string appId)
        : folder_(std::move(folder)), appId_(std::move(appId)) {
        // Started in the constructor's body, when all the members that loop uses exist.
        thread_ = std::thread([this] { loop(); });
    }
    ~Client() { stop(); }

    void stop() {
        // The flag is set before the wake; the other way round, the thread could wake, see no stop
        // and go back to waiting. A repeated stop finds nothing to join.
        stopping_ = true;
        wake_.wake();
        if (thread_.joinable()) thread_.join();
    }
    void post(const DiscordClient::Presence& p) {
        {
            std::lock_guard lock(m_);
            // The mailbox holds one record, so a newer one replaces one not yet sent.
            mailbox_ = p;
        }
        wake_.wake();
    }
    // On the client thread while connected: sends at once.
    bool sendNow(const DiscordClient::Presence* p) {
        // The thread test comes first: ready_ is not atomic and may be read only on the client
        // thread.
        if (tCurrent != this || !ready_) return false;
        send(FRAME, DiscordClient::activityCommand(p, int(::getpid()), std::to_string(++nonce_)));
        return true;
    }

  private:
    void send(uint32_t op, const std::string& payload) { sock_.sendAll(frame(op, payload)); }

    bool connect() {
        // Tries the socket names ending in 0 to 9 and keeps the first that accepts.
        for (int i = 0; i < 10; ++i)
            if (sock_.connect(folder_ + "/discord-ipc-" + std::to_string(i))) {
                Dynamic hello = Dynamic::object({{"v", 1}, {"client_id", appId_}});
                send(HANDSHAKE, talvi::toJsonCompact(hello));
                // Bytes left from an earlier connection would be read as the header of a new
                // frame.
                inbox_.clear();
                return sock_.isOpen();
            }
        return false;
    }

    void lost(int code, const std::string& message) {
        sock_.close();
        ready_ = false;
        DiscordClient::onDisconnected(code, message);
    }

    void handle(uint32_t op, const std::string& payload) {
        // A ping is answered with its payload unchanged, so it is handled before any parsing.
        if (op == PING) {
            send(PONG, payload);
            return;
        }
        Dynamic msg;
        try {
            msg = talvi::parseJson(payload);
        } catch (const std::exception&) {
            // A close frame ends the connection even when its payload is not valid JSON; other
            // unreadable frames are dropped.
            if (op == CLOSE) lost(0, "");
            return;
        }
        if (op == CLOSE) {
            lost(msg.get("code").asInt(), msg.get("message").asString());
            return;
        }
        if (op != FRAME) return;
        std::string evt = msg.get("evt").asString();
        if (msg.get("cmd").asString() == "DISPATCH" && evt == "READY") {
            // Set before onReady, because sendNow refuses to send until then. The menu record goes
            // out first and the game's record, if there is one, follows from the mailbox and
            // replaces it.
            ready_ = true;
            DiscordClient::onReady();
            std::lock_guard lock(m_);
            if (!mailbox_ && wanted_) mailbox_ = wanted_; // the game's record again after a reconnect
        } else if (evt == "ERROR") {
            const auto& data = msg.get("data");
            DiscordClient::onError(data.get("code").asInt(), data.get("message").asString());
        }
    }

    void readFrames() {
        // One read can bring part of a frame or several: with 20 bytes waiting and a length of 8,
        // one frame uses 16 and the other 4 stay for the next read. The socket is tested each
        // round because handle may close it.
        while (inbox_.size() >= 8 && sock_.isOpen()) {
            uint32_t op = readU32(inbox_, 0), len = readU32(inbox_, 4);
            // Checked before waiting for the payload; otherwise a huge length would keep the inbox
            // growing.
            if (len > kMaxFrame) {
                lost(0, "frame too large");
                return;
            }
            if (inbox_.size() < 8 + size_t(len)) return;
            std::string payload = inbox_.substr(8, len);
            inbox_.erase(0, 8 + size_t(len));
            handle(op, payload);
        }
    }

    void flushMailbox() {
        if (!ready_) return;
        std::optional<DiscordClient::Presence> p;
        {
            std::lock_guard lock(m_);
            // The record is taken out under the lock and sent after it is released, so post never
            // waits for a socket write.
            p.swap(mailbox_);
            if (p) wanted_ = p;
        }
        if (p) sendNow(&*p);
    }

    void loop() {
        tCurrent = this;
        // Set one interval back, so that the first attempt is made at once.
        auto lastAttempt = std::chrono::steady_clock::now() - std::chrono::milliseconds(kPumpMs);
        while (!stopping_) {
            if (!sock_.isOpen()) {
                auto now = std::chrono::steady_clock::now();
                if (now - lastAttempt >= std::chrono::milliseconds(kPumpMs)) {
                    lastAttempt = now;
                    connect();
                }
                if (!sock_.isOpen()) {
                    // A new record can end this wait early, but the time check above still holds
                    // back the next attempt.
                    wake_.wait(kPumpMs);
                    wake_.drain();
                    continue;
                }
            }
            auto r = sock_.readSome(inbox_, kPumpMs, wake_.readFd());
            // Drained before the mailbox is emptied: a record posted after this leaves its wake
            // for the next round. Draining later could swallow that wake and delay the record by
            // up to 2 seconds.
            wake_.drain();
            if (r == talvi::LocalSocket::ReadResult::Closed) {
                lost(1, "Pipe closed");
                continue;
            }
            readFrames();
            flushMailbox();
        }
        // On a normal stop the activity is cleared while the connection is still open.
        if (sock_.isOpen() && ready_) sendNow(nullptr);
        sock_.close();
    }

    std::string folder_, appId_;
    talvi::LocalSocket sock_;
    talvi::WakePipe wake_;
    std::string inbox_;
    std::mutex m_;
    std::optional<DiscordClient::Presence> mailbox_, wanted_;
    std::atomic<bool> stopping_{false};
    bool ready_ = false;
    uint64_t nonce_ = 0;
    std::thread thread_;
};

// Created on first use, as is the client pointer, so neither depends on the order in which files
// set up their statics.
std::mutex& lifeMutex() {
    static std::mutex m;
    return m;
}
std::unique_ptr<Client>& theClient() {
    static std::unique_ptr<Client> c;
    return c;
}

// Off the client thread a record goes through the mailbox.
void deliver(const DiscordClient::Presence& p) {
    // sendNow returns false on any thread but the client's own, and the record is then posted.
    std::lock_guard lock(lifeMutex());
    if (auto& c = theClient(); c && !c->sendNow(&p)) c->post(p);
}

} // namespace

DiscordClient::Presence DiscordClient::makePresence(const std::string& details, const std::string& state,
                                                    const std::string& smallImageKey, bool hasStartTimestamp,
                                                    double endTimestamp, int64_t nowMs) {
    int64_t start = hasStartTimestamp ? nowMs : 0;
    double end = endTimestamp;
    // With a start time, endTimestamp is a length in milliseconds: now = 1000000 and end = 90000
    // give start 1000 and end 1090 in seconds. Without one, start is 0 and the end stands as
    // given.
    if (end > 0) end += double(start);
    Presence p;
    p.details = details;
    p.state = state;
    p.smallImageKey = smallImageKey;
    p.largeImageText = "Engine Version: " + MainMenuState::talviEngineVersion;
    p.startTimestamp = start / 1000;
    // Converting NaN or infinity to an integer is undefined, so those mean no end.
    p.endTimestamp = std::isfinite(end) ? int64_t(end / 1000) : 0;
    return p;
}

void DiscordClient::changePresence(const std::string& details, const std::string& state,
                                   const std::string& smallImageKey, bool hasStartTimestamp,
                                   double endTimestamp) {
    int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    // The record is kept even when no client is running; it is then not sent.
    lastPresence = makePresence(details, state, smallImageKey, hasStartTimestamp, endTimestamp, now);
    std::lock_guard lock(lifeMutex());
    if (auto& c = theClient()) c->post(lastPresence);
}

void DiscordClient::onReady() {
    Presence first;
    first.details = "In the Menus";
    first.largeImageText = "Talvi Engine";
    // On the client thread this sends directly and takes no lock; elsewhere the record goes
    // through deliver.
    if (tCurrent && tCurrent->sendNow(&first)) return;
    deliver(first);
}

void DiscordClient::onError(int errorCode, const std::string& message) {
    talvi::trace("Error! " + std::to_string(errorCode) + " : " + message);
}

void DiscordClient::onDisconnected(int errorCode, const std::string& message) {
    talvi::trace("Disconnected! " + std::to_string(errorCode) + " : " + message);
}

std::string DiscordClient::activityCommand(const Presence* p, int pid, const std::string& nonce) {
    // A command with only the pid and no activity is the one that clears.
    Dynamic args = Dynamic::object({{"pid", pid}});
    if (p) {
        Dynamic activity = Dynamic::object();
        if (!p->details.empty()) activity.set("details", p->details);
        if (!p->state.empty()) activity.set("state", p->state);
        Dynamic times = Dynamic::object();
        // Seconds since 1970 pass 32 bits in 2038; a double holds them exactly.
        if (p->startTimestamp != 0) times.set("start", double(p->startTimestamp));
        if (p->endTimestamp != 0) times.set("end", double(p->endTimestamp));
        if (!times.empty()) activity.set("timestamps", times);
        Dynamic assets = Dynamic::object();
        if (!p->largeImageKey.empty()) assets.set("large_image", p->largeImageKey);
        if (!p->largeImageText.empty()) assets.set("large_text", p->largeImageText);
        if (!p->smallImageKey.empty()) assets.set("small_image", p->smallImageKey);
        if (!assets.empty()) activity.set("assets", assets);
        args.set("activity", activity);
    }
    return talvi::toJsonCompact(Dynamic::object({{"cmd", "SET_ACTIVITY"}, {"args", args}, {"nonce", nonce}}));
}

void DiscordClient::initialize() {
    // Counts calls, not threads: a call that finds a client running is counted too.
    ++startRequests_;
    {
        std::lock_guard lock(lifeMutex());
        auto& c = theClient();
        if (!c) {
            talvi::trace("Discord Client starting...");
            // The client keeps its own copy of the id, so a changed applicationId takes effect
            // only after a shutdown and a new initialize.
            c = std::make_unique<Client>(socketFolder(), applicationId);
            talvi::trace("Discord Client started.");
        }
    }
    talvi::trace("Discord Client initialized");
}

void DiscordClient::shutdown() {
    std::unique_ptr<Client> c;
    {
        std::lock_guard lock(lifeMutex());
        // Moved out under the lock but joined outside it: a handler on the client thread may want
        // lifeMutex in deliver, and joining while holding it would deadlock.
        c = std::move(theClient());
    }
    if (c) c->stop();
}

bool DiscordClient::running() {
    std::lock_guard lock(lifeMutex());
    return theClient() != nullptr;
}

void DiscordClient::resetToDefaults() {
    shutdown();
    lastPresence = {};
    startRequests_ = 0;
}

namespace {
// "changePresence" as scripts call it: a missing text is sent as none.
Dynamic presenceFromScript(std::span<const Dynamic> args) {
    // Missing and null arguments both become empty text, which activityCommand leaves out.
    auto textAt = [&](size_t i) {
        return i < args.size() && !args[i].isNull() ? args[i].toString() : std::string();
    };
    DiscordClient::changePresence(textAt(0), textAt(1), textAt(2), args.size() > 3 && args[3].asBool(),
                                  args.size() > 4 ? args[4].asFloat() : 0);
    return {};
}
} // namespace

void DiscordClient::addLuaCallbacks(KovarLua& lua) {
    lua.registerFunction("changePresence",
                         [](KovarLua&, std::span<const Dynamic> args) { return presenceFromScript(args); });
}

void DiscordClient::addLuaCallbacks(talvi::LuaState& lua) {
    lua.registerFunction("changePresence", presenceFromScript);
}
