// Runs that make and save a project of many form units, and a form of many components: the
// cost of each must not grow with their number, and saving writes each file once.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/zedodir.h"
#include "expert/package_module.h"
#include "platform/ide/ide.h"
#include "platform/ui/scripted_ui.h"

namespace {

// A project and units form units, each with a unit and a header section of a few lines.
std::string Macro(std::int64_t units) {
    std::string text =
        "%%define bProject\r\n%%define bUnit\r\n"
        "%%ifdefS xScript\r\n"
        "--CreateProject=Bench.cpp,Bench.bpr,bProject+,cpApplication\r\n";
    for (std::int64_t i = 0; i < units; ++i) {
        text +=
            "--EnsureUniqueName=nForm,nUnit,nDir\r\n"
            "--CreateForm=Form,%nForm%,%nUnit%,%nDir%,bUnit+,cmAddToProject\r\n";
    }
    text +=
        "%%endifS\r\n"
        "%%ifdef bProject\r\n"
        "#pragma hdrstop\r\nint main()\r\n{\r\n    Application->Run();\r\n}\r\n"
        "%%endif\r\n"
        "%%ifdef bUnit\r\n"
        "%%ifndef xHeader\r\n#include \"%xCreatedUnit%.h\"\r\nT%xCreatedForm% *%xCreatedForm%;\r\n"
        "%%endif\r\n"
        "%%ifdef xHeader\r\nclass T%xCreatedForm% : public T%xCreatedAncestor% {};\r\n%%endif\r\n"
        "%%endif\r\n";
    return text;
}

class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quorvex-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// Units run as the state's range; the time is per unit made and saved.
void BM_ProjectOfFormUnits(benchmark::State& state) {
    const std::int64_t units = state.range(0);
    const TempFolder macroFolder;
    const std::string macro = macroFolder.Path() + "/bench.mac";
    std::ofstream(macro, std::ios::binary) << Macro(units);
    ui::TScriptedUserInterface ui;
    int writesPerRun = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<TempFolder>();
        os::TRecordingFileSystem files(os::DiskFileSystem());
        ide::TIde ide(folder->Path(), files);
        const TEngineHost host{&ui, &ide, &PackageModule(), &files};
        state.ResumeTiming();

        RunMacro(host, macro, "bench", nullptr);
        if (!ide.SaveAll().empty()) state.SkipWithError("a file could not be saved");

        state.PauseTiming();
        writesPerRun = files.WriteCount();
        if (files.WriteCount() != static_cast<int>(files.Written().size())) {
            state.SkipWithError("a file was written more than once");
        }
        folder.reset();
        state.ResumeTiming();
    }
    if (!ui.Errors().empty()) state.SkipWithError(ui.Errors().front().c_str());
    // The project source, the options, the project file, and per unit its source, header, form.
    state.counters["files"] = writesPerRun;
    state.SetComplexityN(units);
    state.SetItemsProcessed(state.iterations() * units);
}

// A form of components components, each placed by script and given a caption and a colour:
// the time per component must not grow with their number, as names are found through an index.
std::string FormMacro(std::int64_t components) {
    std::string text =
        "--CreateProject=Bench.cpp,,,cpApplication\r\n"
        "--CreateForm=Form,Form1,Unit1,,,cmAddToProject\r\n"
        "--CreateComponent=TPanel,,0,0,800,600\r\n";
    for (std::int64_t i = 0; i < components; ++i) {
        text += "--CreateComponent=TButton,Panel1,8,8,75,25\r\n"
                "Caption=Button %xCreatedForm%\r\n"
                "Font.Style=[fsBold]\r\n";
    }
    return text;
}

void BM_FormOfComponents(benchmark::State& state) {
    const std::int64_t components = state.range(0);
    const TempFolder macroFolder;
    const std::string macro = macroFolder.Path() + "/bench.mac";
    std::ofstream(macro, std::ios::binary) << FormMacro(components);
    ui::TScriptedUserInterface ui;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<TempFolder>();
        os::TRecordingFileSystem files(os::DiskFileSystem());
        ide::TIde ide(folder->Path(), files);
        const TEngineHost host{&ui, &ide, &PackageModule(), &files};
        state.ResumeTiming();

        RunMacro(host, macro, "bench", nullptr);
        if (!ide.SaveAll().empty()) state.SkipWithError("a file could not be saved");

        state.PauseTiming();
        if (ide.Project()->Units.at(0)->Form->Owned().size() !=
            static_cast<std::size_t>(components + 1)) {
            state.SkipWithError("not every component was made");
        }
        folder.reset();
        state.ResumeTiming();
    }
    if (!ui.Errors().empty()) state.SkipWithError(ui.Errors().front().c_str());
    state.SetComplexityN(components);
    state.SetItemsProcessed(state.iterations() * components);
}

BENCHMARK(BM_FormOfComponents)
    ->Arg(1)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK(BM_ProjectOfFormUnits)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
