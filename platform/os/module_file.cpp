#include "platform/os/module_file.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/classlib/exceptions.h"

namespace os {

std::string ModuleFileName(const void* address) {
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || !info.dli_fname) {
        throw classlib::Exception("The file of a loaded module cannot be found");
    }
    // The loader reports the name the module was opened by, which may be relative.
    std::error_code error;
    const std::filesystem::path path = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::string(info.dli_fname) : path.string();
}

}  // namespace os
