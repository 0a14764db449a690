// Runs that make and save a project of many form units, and a form of many components: the
// cost of each must not grow with their number, and saving writes each file once.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/zedodir.h"
#include "expert/package_module.h"
#include "platform/ide/ide.h"
#include "platform/os/disk_file_system.h"
#include "platform/os/recording_file_system.h"
#include "platform/ui/scripted_ui.h"

namespace {

// The macros of a run, the first one run; "{dir}" in a text stands for the folder they lie in.
using TMacros = std::vector<std::pair<std::string, std::string>>;

// A project of units form units. Each is made by a called macro of its own, as a macro that
// makes many units would be written: the source the IDE asks for is then the short unit macro
// expanded again, not the whole script. One macro that held all the creations itself would
// grow with the square of their number by design, since every source request expands the whole
// macro again: that form is left so on purpose. The goal: 10,000 units within 12 times the time
// of 1,000 (TMPDIR=/dev/shm), measured paired by compare_units.py beside this file; the project
// source takes the lines of all new units in one pass, and --EnsureUniqueName asks the IDE's
// index of names about each candidate instead of visiting every unit. unitLines, when given,
// follow each creation, as lines that give the new form a name of its own.
TMacros ProjectMacros(std::int64_t units, std::string_view unitLines = {}) {
    std::string project =
        "%%define bProject\r\n"
        "%%ifdefS xScript\r\n"
        "--CreateProject=Bench.cpp,Bench.bpr,bProject+,cpApplication\r\n";
    for (std::int64_t i = 0; i < units; ++i) project += "--Call={dir}/unit.mac\r\n";
    project +=
        "%%endifS\r\n"
        "%%ifdef bProject\r\n"
        "#pragma hdrstop\r\nint main()\r\n{\r\n    Application->Run();\r\n}\r\n"
        "%%endif\r\n";
    const std::string unit =
        "%%define bUnit\r\n"
        "%%ifdefS xScript\r\n"
        "--EnsureUniqueName=nForm,nUnit,nDir\r\n"
        "--CreateForm=Form,%nForm%,%nUnit%,%nDir%,bUnit+,cmAddToProject\r\n" +
        std::string(unitLines) +
        "%%endifS\r\n"
        "%%ifdef bUnit\r\n"
        "%%ifndef xHeader\r\n#include \"%xCreatedUnit%.h\"\r\nT%xCreatedForm% *%xCreatedForm%;\r\n"
        "%%endif\r\n"
        "%%ifdef xHeader\r\nclass T%xCreatedForm% : public T%xCreatedAncestor% {};\r\n%%endif\r\n"
        "%%endif\r\n";
    return {{"project.mac", project}, {"unit.mac", unit}};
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

// Runs the macros in a fresh folder and saves what it made, once per iteration, timing the run
// and the save; check looks at the IDE and its files afterwards, and says what is wrong.
void RunAndSave(
    benchmark::State& state, const TMacros& macros,
    const std::function<const char*(const ide::TIde&, const os::TRecordingFileSystem&)>& check) {
    const TempFolder macroFolder;
    for (const auto& [name, text] : macros) {
        std::string placed = text;
        // Searched on from the last one replaced: from the start each time, the setup of a
        // project of many units would grow with the square of their number.
        for (std::size_t at = 0; (at = placed.find("{dir}", at)) != std::string::npos;
             at += macroFolder.Path().size()) {
            placed.replace(at, 5, macroFolder.Path());
        }
        std::ofstream(macroFolder.Path() + "/" + name, std::ios::binary) << placed;
    }
    const std::string macro = macroFolder.Path() + "/" + macros.front().first;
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
        if (const char* fault = check(ide, files)) state.SkipWithError(fault);
        folder.reset();
        state.ResumeTiming();
    }
    if (!ui.Errors().empty()) state.SkipWithError(ui.Errors().front().c_str());
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Units run as the state's range; the time is per unit made and saved.
void BM_ProjectOfFormUnits(benchmark::State& state) {
    int writesPerRun = 0;
    RunAndSave(state, ProjectMacros(state.range(0)),
               [&writesPerRun](const ide::TIde&, const os::TRecordingFileSystem& files) {
                   writesPerRun = files.WriteCount();
                   return files.WriteCount() == static_cast<int>(files.Written().size())
                              ? nullptr
                              : "a file was written more than once";
               });
    // The project source, the options, the project file, and per unit its source, header, form.
    state.counters["files"] = writesPerRun;
}

// The same units, each form renamed once made: the project source must not be gone through
// again for each rename either.
void BM_ProjectOfRenamedFormUnits(benchmark::State& state) {
    const std::string last = "MainForm" + std::to_string(state.range(0));
    RunAndSave(state, ProjectMacros(state.range(0), "Name=Main%nForm%\r\n"),
               [&last](const ide::TIde& ide, const os::TRecordingFileSystem&) {
                   return ide.Project()->Units.back()->Form->Name() == last
                              ? nullptr
                              : "the forms were not renamed";
               });
}

// A form of components components, each placed by script and given a caption and a colour:
// the time per component must not grow with their number, as names are found through an index.
std::string FormMacro(std::int64_t components) {
    std::string text =
        "--CreateProject=Bench.cpp,,,cpApplication\r\n"
        "--CreateForm=Form,Form1,Unit1,,,cmAddToProject\r\n"
        "--CreateComponent=TPanel,,0,0,800,600\r\n";
    for (std::int64_t i = 0; i < components; ++i) {
        text +=
            "--CreateComponent=TButton,Panel1,8,8,75,25\r\n"
            "Caption=Button %xCreatedForm%\r\n"
            "Font.Style=[fsBold]\r\n";
    }
    return text;
}

void BM_FormOfComponents(benchmark::State& state) {
    const std::size_t components = static_cast<std::size_t>(state.range(0));
    RunAndSave(state, {{"form.mac", FormMacro(state.range(0))}},
               [components](const ide::TIde& ide, const os::TRecordingFileSystem&) {
                   return ide.Project()->Units.at(0)->Form->Owned().size() == components + 1
                              ? nullptr
                              : "not every component was made";
               });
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
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK(BM_ProjectOfRenamedFormUnits)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
