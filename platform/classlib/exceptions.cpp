/*
 * Gives the C library's text for an errno value.
 */
#include "platform/classlib/exceptions.h"

#include <cstring>

namespace classlib {

std::string SystemErrorText(int error) {
    return std::strerror(error);
}

}  // namespace classlib
