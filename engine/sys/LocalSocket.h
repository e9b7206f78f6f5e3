#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace talvi {

// A client end of a Unix-domain stream socket (a local service's endpoint). Nothing here blocks
// longer than the timeouts given: connecting to a path that has no listener fails at once.
class LocalSocket {
  public:
    LocalSocket() = default;
    ~LocalSocket();
    LocalSocket(const LocalSocket&) = delete;
    LocalSocket& operator=(const LocalSocket&) = delete;

    // Connects to the socket file at `path`; false when nothing listens there.
    bool connect(const std::string& path);
    bool isOpen() const { return fd_ >= 0; }
    void close();

    // Writes all of `data`; false (and closed) when the peer has gone.
    bool sendAll(std::string_view data);

    enum class ReadResult { Data, Timeout, Closed };
    // Waits up to `timeoutMs` for data (or for `wakeFd` to become readable, reported as Timeout) and
    // appends what arrived to `out`.
    ReadResult readSome(std::string& out, int timeoutMs, int wakeFd = -1);

    int fd() const { return fd_; }

  private:
    int fd_ = -1;
};

// A pipe another thread writes to, to wake a thread waiting in LocalSocket::readSome.
class WakePipe {
  public:
    WakePipe();
    ~WakePipe();
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;
    void wake();
    // Empties the pipe after a wake.
    void drain();
    int readFd() const { return fds_[0]; }
    // Waits up to `timeoutMs` for a wake.
    void wait(int timeoutMs);

  private:
    int fds_[2] = {-1, -1};
};

} // namespace talvi
