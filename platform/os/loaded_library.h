// A shared library opened at run time, and where the running program lives.
#pragma once

#include <string>

namespace os {

class TLoadedLibrary {
  public:
    // Opens path and binds all its symbols; raises classlib::Exception naming the file and the
    // loader's reason when it cannot. The library stays mapped until the process ends, so that
    // code it registered to run at exit still exists then.
    explicit TLoadedLibrary(const std::string& path);
    ~TLoadedLibrary();
    TLoadedLibrary(const TLoadedLibrary&) = delete;
    TLoadedLibrary& operator=(const TLoadedLibrary&) = delete;

    // The address of an exported symbol; raises classlib::Exception when there is none by name.
    void* Symbol(const char* name) const;

  private:
    std::string path_;
    void* handle_;
};

// The folder of the running program's file, without a trailing separator.
std::string ProgramFolder();

}  // namespace os
