// The line loop of the engine over a generated script of --SetVal lines, each new value also
// read back through a reference: the time per line must not grow with the script's length.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/zedodir.h"
#include "expert/package_module.h"
#include "platform/ide/ide.h"
#include "platform/os/disk_file_system.h"
#include "platform/ui/scripted_ui.h"

namespace {

// lines / 2 distinct keys, each set and then referenced on the next line.
std::string Script(std::int64_t lines) {
    std::string text;
    for (std::int64_t i = 0; i < lines / 2; ++i) {
        const std::string n = std::to_string(i);
        text += "--SetVal=key" + n + ",value " + n + "\r\n";
        text += "--SetVal=copy" + n + ",%key" + n + "%\r\n";
    }
    return text;
}

class ScriptFile {
  public:
    explicit ScriptFile(const std::string& text) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quorvex-bench-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) throw std::runtime_error("mkstemp failed");
        ::close(fd);
        path_ = pattern;
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~ScriptFile() { std::filesystem::remove(path_); }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

void BM_SetValLines(benchmark::State& state) {
    const ScriptFile script(Script(state.range(0)));
    ui::TScriptedUserInterface ui;
    ide::TIde ide(".", os::DiskFileSystem());
    const TEngineHost host{&ui, &ide, &PackageModule(), &os::DiskFileSystem()};
    for (auto _ : state) {
        TZedoDirerator engine(nullptr, host, script.Path(), "bench");
        engine.Run();
        benchmark::DoNotOptimize(engine.GetValueKeys().Count());
    }
    if (!ui.Boxes.empty()) state.SkipWithError("the script reported a fault");
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_SetValLines)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
