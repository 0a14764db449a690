// Packages and the experts they register. The IDE loads a package library and calls its
// exported Register, which hands each expert to RegisterLibraryExpert; from then on the IDE
// holds the expert. What the IDE lends the experts of a package (its tool services, its user
// interface, its file system) is theirs to keep for as long as they live.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ide/expert.h"
#include "platform/ide/tool_services.h"
#include "platform/os/file_system.h"
#include "platform/os/loaded_library.h"
#include "platform/ui/user_interface.h"

namespace ide {

// The IDE's, all outliving the experts it lends them to.
struct TPackageServices {
    TIToolServices* ToolServices;
    ui::TUserInterface* UI;
    os::TFileSystem* Files;
};

// The name of the procedure every package exports: extern "C" void Register().
inline constexpr char kRegisterEntry[] = "Register";
using TRegisterProc = void (*)();

class TLibraryExperts {
  public:
    explicit TLibraryExperts(const TPackageServices& services) : services_(services) {}
    // Gives back the one reference held on each expert.
    ~TLibraryExperts();
    TLibraryExperts(const TLibraryExperts&) = delete;
    TLibraryExperts& operator=(const TLibraryExperts&) = delete;

    // Loads the package library at path and runs its Register. Raises classlib::Exception naming
    // the file when it cannot be loaded or has no Register; whatever Register raises passes on, and
    // the experts it registered before that are kept. The library stays loaded as long as this
    // object lives, and is returned for its other entries.
    const os::TLoadedLibrary& LoadPackage(const std::string& path);
    // Runs registerProc as a package's Register: its RegisterLibraryExpert calls come here.
    void RegisterFrom(TRegisterProc registerProc);

    // In the order registered.
    const std::vector<TIExpert*>& Experts() const { return experts_; }
    const TPackageServices& Services() const { return services_; }

  private:
    friend void RegisterLibraryExpert(TIExpert* expert);
    TPackageServices services_;
    std::vector<std::unique_ptr<os::TLoadedLibrary>> packages_;
    std::vector<TIExpert*> experts_;  // one reference held on each
};

// Called from a package's Register: hands expert, with its one reference, to the IDE whose
// RegisterFrom runs. Raises classlib::Exception, having released expert, when none runs.
void RegisterLibraryExpert(TIExpert* expert);

// What the IDE whose RegisterFrom runs lends the experts it registers. Raises classlib::Exception
// when none runs.
const TPackageServices& RegisteringServices();

}  // namespace ide
