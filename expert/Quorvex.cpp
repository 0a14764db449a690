#include "expert/Quorvex.h"

#include "engine/zedodir.h"
#include "expert/chooser_entry.h"
#include "expert/package_module.h"
#include "platform/os/loaded_library.h"

TQuorvex::TQuorvex(const ide::TPackageServices& services)
    : Glyph(classlib::LoadIcon(PackageModule(), "QUORVEX")), Services(services) {}

void TQuorvex::Execute() {
    try {
        // The chooser brings Qt: it is loaded only now, by an IDE that shows windows, so that a
        // headless run of the package starts without it.
        const os::TLoadedLibrary chooser(ChooserModulePath());
        const auto showChooser = reinterpret_cast<decltype(&QuorvexShowChooser)>(
            chooser.Symbol(kQuorvexShowChooserEntry));
        std::string macro;
        const int result = showChooser(PackageMacroFolder().c_str(), Services.UI, &macro);
        if (result == mrOk) {
            const TEngineHost host{Services.UI, Services.ToolServices, &PackageModule(),
                                   Services.Files};
            RunMacro(host, macro, macro, nullptr);
        }
    } catch (...) {
        Services.UI->ErrorBox("An exception occurred in the expert", "Error");
    }
}

void Register() {
    ide::RegisterLibraryExpert(new TQuorvex(ide::RegisteringServices()));
}
