/*
 * Turns an errno value into the C library's message for it.
 */
#include "platform/vcl/exceptions.h"

#include <cstring>

namespace vcl {

std::string SystemErrorText(int error) {
    return std::strerror(error);
}

}  // namespace vcl
