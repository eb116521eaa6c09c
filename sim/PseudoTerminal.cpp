/*
 * Opens a pseudo-terminal pair, makes the master non-blocking and close-on-exec, opens a slave
 * descriptor of its own and puts the line into raw mode. Close releases both descriptors; Open
 * calls it first and on every failure, so a failed Open leaves the object closed. WriteAll writes
 * to the master in a loop and polls the stop descriptor whenever the master cannot take more.
 */
#include "sim/PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace varelo::sim {

namespace {

// Reads errno when it is called, so it must come before Close or any other call that may change
// errno.
std::string Failure(const char* what) {
    return std::string("pseudo-terminal: ") + what + ": " + std::strerror(errno);
}

}  // namespace

bool PseudoTerminal::Open(std::string& error) {
    // Closing first keeps a repeated Open from leaking the earlier descriptors.
    Close();
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) {
        error = Failure("posix_openpt");
        return false;
    }
    char name[128];
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::ptsname_r(master_, name, sizeof name) != 0) {
        error = Failure("grantpt/unlockpt/ptsname");
        Close();
        return false;
    }
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);

    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        error = Failure(name);
        Close();
        return false;
    }
    termios tio{};
    if (::tcgetattr(slave_, &tio) != 0) {
        error = Failure("tcgetattr");
        Close();
        return false;
    }
    // A PC that never configures the line must still see the Logger's bytes unchanged.
    ::cfmakeraw(&tio);
    // CLOCAL makes the line ignore modem control signals, and CREAD enables reception.
    tio.c_cflag |= CLOCAL | CREAD;
    if (::tcsetattr(slave_, TCSANOW, &tio) != 0) {
        error = Failure("tcsetattr");
        Close();
        return false;
    }
    slavePath_ = name;
    return true;
}

void PseudoTerminal::Close() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
    slave_ = master_ = -1;
    slavePath_.clear();
}

// A partial write advances the offset and retries the rest. A would-block, an interrupt or a
// zero-byte write falls through to poll, which waits for room on the master or for the stop
// descriptor. If poll fails, the loop simply tries again.
bool PseudoTerminal::WriteAll(std::span<const uint8_t> bytes, int stopFd) {
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(master_, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += size_t(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            std::perror("logger-sim: write");
            return false;
        }
        pollfd fds[2] = {{master_, POLLOUT, 0}, {stopFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) > 0 && fds[1].revents) return false;
    }
    return true;
}

}  // namespace varelo::sim
