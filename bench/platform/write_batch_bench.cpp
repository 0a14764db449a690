// A project's save through the file seam: per unit a source, a header and a form, then the
// project source and, after a barrier, the project file, into a fresh folder on the real disk
// and on tmpfs, both in each iteration (paired, so that a busy machine weighs on both). In one
// batch the disk's syncs cost one sync of the file system; file by file, as a save did that
// synced each file before the next, they cost a journal commit each. A batch that may list its
// new files, as the IDE's may in the folders it holds, makes most of them under their own
// names; one that may not writes each beside its target and renames it, a name more per file.
// What is left between the disk and tmpfs is the disk's own cost of making files and of the
// one sync. Run it on a disk folder: TMPDIR must not be tmpfs.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/vfs.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/os/disk_file_system.h"
#include "platform/os/write_batch.h"

namespace {

constexpr long kTmpfsMagic = 0x01021994;

class TempFolder {
  public:
    explicit TempFolder(const std::string& under) {
        std::string pattern = under + "/quorvex-bench-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed in " + under);
        path_ = pattern;
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

bool OnTmpfs(const std::string& folder) {
    struct statfs info {};
    return ::statfs(folder.c_str(), &info) == 0 && info.f_type == kTmpfsMagic;
}

std::string DiskFolder() {
    return std::filesystem::temp_directory_path().string();
}
const char kTmpfsFolder[] = "/dev/shm";

// How the files go to disk: in one batch that lists its new files, in one that writes each
// beside its target, or each as a batch of its own, as a save did that synced every file before
// writing the next.
enum class TShape { Batch, BatchBesideTargets, FileByFile };

// Saves a project of units units into a fresh folder under parent; the seconds it took.
double SaveProject(const std::string& parent, std::int64_t units, TShape shape) {
    const TempFolder folder(parent);
    const std::string dir = folder.Path() + "/";
    os::TFileSystem& disk = os::DiskFileSystem();
    const auto start = std::chrono::steady_clock::now();
    os::TWriteBatch batch(disk);
    if (shape == TShape::Batch) batch.ListNewFilesIn(folder.Path());
    const auto save = [&](const std::string& name, std::string text) {
        if (shape == TShape::FileByFile) {
            disk.WriteFile(dir + name, text);
        } else {
            batch.Stage(dir + name, std::move(text));
        }
    };
    std::string uses;
    for (std::int64_t i = 1; i <= units; ++i) {
        const std::string unit = "Unit" + std::to_string(i);
        const std::string form = "Form" + std::to_string(i);
        save(unit + ".cpp", "#include \"" + unit + ".h\"\r\nT" + form + " *" + form + ";\r\n");
        save(unit + ".h", "class T" + form + " : public TForm {};\r\n");
        save(unit + ".dfm", "object " + form + ": T" + form +
                                "\r\n  Left = 0\r\n  Top = 0\r\n  Caption = '" + form +
                                "'\r\nend\r\n");
        uses += "USEFORM(\"" + unit + ".cpp\", " + form + ");\r\n";
    }
    save("Bench.cpp", "#pragma hdrstop\r\n" + uses + "int main() {}\r\n");
    if (shape != TShape::FileByFile) batch.Barrier();
    save("Bench.qvproj", "Source=Bench.cpp\r\n" + uses);
    if (shape != TShape::FileByFile) batch.Commit();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The save on the disk and on tmpfs, one after the other in each iteration; the time is the
// disk's, and "disk/tmpfs" how many times the tmpfs time it is.
void PairedSave(benchmark::State& state, TShape shape) {
    const std::string disk = DiskFolder();
    if (OnTmpfs(disk)) {
        state.SkipWithError("the temporary folder is on tmpfs: set TMPDIR to a disk folder");
        return;
    }
    if (!OnTmpfs(kTmpfsFolder)) {
        state.SkipWithError("/dev/shm is not tmpfs");
        return;
    }
    double onDisk = 0;
    double onTmpfs = 0;
    for (auto _ : state) {
        const double seconds = SaveProject(disk, state.range(0), shape);
        state.SetIterationTime(seconds);
        onDisk += seconds;
        onTmpfs += SaveProject(kTmpfsFolder, state.range(0), shape);
    }
    state.counters["disk/tmpfs"] = onDisk / onTmpfs;
    state.counters["tmpfs_ms"] = 1000 * onTmpfs / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SaveInOneBatch(benchmark::State& state) {
    PairedSave(state, TShape::Batch);
}
void BM_SaveInOneBatchBesideTargets(benchmark::State& state) {
    PairedSave(state, TShape::BatchBesideTargets);
}
void BM_SaveFileByFile(benchmark::State& state) {
    PairedSave(state, TShape::FileByFile);
}

BENCHMARK(BM_SaveInOneBatch)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveInOneBatchBesideTargets)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFileByFile)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
