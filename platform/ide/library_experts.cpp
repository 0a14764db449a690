/*
 * Loads package libraries and gathers the experts they register. While a package's procedure runs,
 * one file-wide pointer names the object that RegisterFrom was called on, and the two free
 * functions find their target through it, raising when it is null.
 */
#include "platform/ide/library_experts.h"

#include "platform/classlib/exceptions.h"

namespace ide {

namespace {

// The IDE whose RegisterFrom runs: packages register from one thread, one at a time.
TLibraryExperts* registering = nullptr;

}  // namespace

TLibraryExperts::~TLibraryExperts() {
    // Released in the destructor's body, while the members still stand, so the libraries in
    // packages_ are loaded when an expert's code runs its own destruction.
    for (TIExpert* expert : experts_) expert->Release();
}

const os::TLoadedLibrary& TLibraryExperts::LoadPackage(const std::string& path) {
    auto package = std::make_unique<os::TLoadedLibrary>(path);
    const auto registerProc = reinterpret_cast<TRegisterProc>(package->Symbol(kRegisterEntry));
    // Kept before Register runs: if that raises, the experts already handed over still have their
    // code loaded.
    packages_.push_back(std::move(package));
    RegisterFrom(registerProc);
    return *packages_.back();
}

void TLibraryExperts::RegisterFrom(TRegisterProc registerProc) {
    // Restores the earlier pointer on return or exception alike, so a nested call gives the outer
    // one its target back.
    struct TRegistering {
        TLibraryExperts* saved;
        explicit TRegistering(TLibraryExperts* now) : saved(registering) { registering = now; }
        ~TRegistering() { registering = saved; }
    } scope(this);
    registerProc();
}

void RegisterLibraryExpert(TIExpert* expert) {
    if (!registering) {
        expert->Release();
        throw classlib::Exception("An expert can only be registered while its package registers");
    }
    registering->experts_.push_back(expert);
}

const TPackageServices& RegisteringServices() {
    if (!registering) throw classlib::Exception("No package registers now");
    return registering->Services();
}

}  // namespace ide
