#include "platform/os/bus_error.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace os {

namespace {

// Filled before the handler is installed, read only by the handler: a signal handler may call
// write and _exit, nothing that allocates.
char busErrorMessage[1024];
std::size_t busErrorLength = 0;

void OnBusError(int) {
    ssize_t ignored = ::write(STDERR_FILENO, busErrorMessage, busErrorLength);
    (void)ignored;
    ::_exit(1);
}

}  // namespace

void ExitOnBusError(const std::string& message) {
    busErrorLength = std::min(message.size(), sizeof busErrorMessage - 1);
    std::memcpy(busErrorMessage, message.data(), busErrorLength);
    busErrorMessage[busErrorLength++] = '\n';
    struct sigaction action {};
    action.sa_handler = OnBusError;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, nullptr);
}

}  // namespace os
