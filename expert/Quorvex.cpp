#include "expert/Quorvex.h"

#include <QComboBox>
#include <QFile>

#include "engine/zedodir.h"
#include "expert/Quorvex_demo.h"
#include "expert/package_module.h"

TQuorvex::TQuorvex(const ide::TPackageServices& services)
    : Glyph(classlib::LoadIcon(PackageModule(), "QUORVEX")), Services(services) {}

void TQuorvex::Execute() {
    try {
        std::string macro;
        int result = 0;
        {
            TQuorvexDemo QuorvexDemo(nullptr, {PackageModule().FileName(), Services.UI,
                                               os::TProgramSearch::BesideThisProgram()});
            result = QuorvexDemo.exec();
            macro = QFile::encodeName(QuorvexDemo.cbCustom->currentText()).toStdString();
        }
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
