/*
 * Opens the terminal and a non-blocking eventfd, then runs serve on its own thread.
 */
#include "sim/PtyService.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace varelo::sim {

bool PtyService::Start(std::string& error, std::function<void()> serve) {
    if (thread_.joinable()) return true;
    if (!pty_.Open(error)) return false;
    stopEvent_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopEvent_ < 0) {
        error = std::string("eventfd: ") + std::strerror(errno);
        pty_.Close();
        return false;
    }
    thread_ = std::thread(std::move(serve));
    return true;
}

void PtyService::Stop() {
    if (thread_.joinable()) {
        uint64_t one = 1;
        (void)!::write(stopEvent_, &one, sizeof one);
        thread_.join();
    }
    if (stopEvent_ >= 0) ::close(stopEvent_);
    stopEvent_ = -1;
    pty_.Close();
}

}  // namespace varelo::sim
