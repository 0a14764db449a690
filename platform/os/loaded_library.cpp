/*
 * Wraps dlopen, dlsym and dlclose in an object that turns failures into exceptions, and finds the
 * running program's folder through /proc.
 */
#include "platform/os/loaded_library.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/classlib/exceptions.h"

namespace os {

TLoadedLibrary::TLoadedLibrary(const std::string& path)
    : path_(path), handle_(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {
    if (!handle_) {
        // dlerror clears its message when read and may give null, so it is called once and its
        // result kept.
        const char* reason = ::dlerror();
        throw classlib::Exception("Cannot load " + path + ": " +
                                  (reason ? reason : "unknown reason"));
    }
}

// Gives back the handle only; RTLD_NODELETE keeps addresses got from Symbol mapped.
TLoadedLibrary::~TLoadedLibrary() {
    ::dlclose(handle_);
}

void* TLoadedLibrary::Symbol(const char* name) const {
    ::dlerror();
    void* address = ::dlsym(handle_, name);
    if (!address) throw classlib::Exception(path_ + " has no entry " + name);
    return address;
}

std::string ProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw classlib::Exception("The program's own file cannot be found: " + error.message());
    return program.parent_path().string();
}

}  // namespace os
