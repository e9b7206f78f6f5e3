/*
 * Client stream socket and wake pipe, both built on poll(). A reader sleeps in readSome() on the
 * socket and the pipe's read end together, so wake() ends the wait early. The reader then has to
 * call drain(), because a byte left in the pipe makes the next poll return at once. An fd_ of -1
 * means closed, and a lost peer leads back to it.
 */
#include "engine/sys/LocalSocket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace talvi {

LocalSocket::~LocalSocket() {
    close();
}

bool LocalSocket::connect(const std::string& path) {
    close();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The strict bound keeps one byte for the terminating zero, which the zeroed addr supplies:
    // with a 108-byte sun_path the longest path taken is 107 bytes.
    if (path.empty() || path.size() >= sizeof(addr.sun_path)) return false;
    std::memcpy(addr.sun_path, path.data(), path.size());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void LocalSocket::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool LocalSocket::sendAll(std::string_view data) {
    while (!data.empty() && fd_ >= 0) {
        // Without MSG_NOSIGNAL, sending to a peer that has gone would raise SIGPIPE, which ends
        // the process by default. A short send is normal; the loop goes on with the rest.
        ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            close();
            return false;
        }
        data.remove_prefix(size_t(n));
    }
    return fd_ >= 0;
}

LocalSocket::ReadResult LocalSocket::readSome(std::string& out, int timeoutMs, int wakeFd) {
    if (fd_ < 0) return ReadResult::Closed;
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    int n = ::poll(fds, wakeFd >= 0 ? 2 : 1, timeoutMs);
    // A wake alone also lands here as Timeout. POLLHUP goes on to recv, so bytes sent before the
    // peer hung up are still delivered before Closed.
    if (n <= 0 || !(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) return ReadResult::Timeout;
    char buf[4096];
    ssize_t got = ::recv(fd_, buf, sizeof buf, 0);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return ReadResult::Timeout;
    if (got <= 0) {
        close();
        return ReadResult::Closed;
    }
    out.append(buf, size_t(got));
    return ReadResult::Data;
}

WakePipe::WakePipe() {
    // Non-blocking at both ends: drain() stops when the pipe is empty, and wake() on a full pipe
    // loses its byte harmlessly, as the pipe is readable already.
    if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) fds_[0] = fds_[1] = -1;
}

WakePipe::~WakePipe() {
    for (int fd : fds_)
        if (fd >= 0) ::close(fd);
}

void WakePipe::wake() {
    if (fds_[1] < 0) return;
    char c = 1;
    [[maybe_unused]] ssize_t n = ::write(fds_[1], &c, 1);
}

void WakePipe::drain() {
    if (fds_[0] < 0) return;
    char buf[64];
    while (::read(fds_[0], buf, sizeof buf) > 0) {
    }
}

void WakePipe::wait(int timeoutMs) {
    pollfd p{fds_[0], POLLIN, 0};
    ::poll(&p, fds_[0] >= 0 ? 1 : 0, timeoutMs);
}

} // namespace talvi
