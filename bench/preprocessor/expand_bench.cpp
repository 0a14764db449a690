// Throughput of in-process expansion on generated macros of 1, 10 and 100 MB.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/classlib/mapped_file.h"
#include "preprocessor/mac.h"
#include "workload.h"

namespace {

const std::string& Macro(bench::Workload workload, std::size_t megabytes) {
    static std::map<std::pair<bench::Workload, std::size_t>, std::string> cache;
    auto& text = cache[{workload, megabytes}];
    if (text.empty()) {
        text = bench::GenerateWorkload(bench::Dialect::Quorvex, workload, megabytes << 20);
    }
    return text;
}

// The keys the workloads expect.
void WorkloadLookup(const std::string& key, bool& found, std::string& value) {
    if (key == "on") {
        found = true;
        value = "1";
    } else if (key == "name") {
        found = true;
        value = "World";
    }
}

void Expand(benchmark::State& state, bench::Workload workload) {
    const std::string& macro = Macro(workload, static_cast<std::size_t>(state.range(0)));
    classlib::TMemoryStream stream(macro);
    std::size_t outputSize = 0;
    for (auto _ : state) {
        const std::string out = ExpandMacro(&stream, WorkloadLookup, nullptr);
        outputSize = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(macro.size()));
    state.counters["output_MB"] = static_cast<double>(outputSize) / (1 << 20);
}

void BM_ExpandPlain(benchmark::State& state) {
    Expand(state, bench::Workload::Plain);
}
void BM_ExpandMixed(benchmark::State& state) {
    Expand(state, bench::Workload::Mixed);
}

void BM_ExpandPathology(benchmark::State& state, bench::Pathology shape) {
    const std::string macro =
        bench::GeneratePathology(shape, static_cast<std::size_t>(state.range(0)) << 20);
    classlib::TMemoryStream stream(macro);
    auto lookup = [](const std::string&, bool& found, std::string& value) {
        found = true;
        value = "1";
    };
    for (auto _ : state) benchmark::DoNotOptimize(ExpandMacro(&stream, lookup, nullptr));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(macro.size()));
}

// A file holding text and then, up to length, nothing but a hole. Unlinked at once and reached
// through its descriptor, so that nothing is left behind however the run ends.
std::string UnlinkedFile(const std::string& text, off_t length) {
    std::string name = (std::filesystem::temp_directory_path() / "quorvex-bench-XXXXXX").string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0 || ::unlink(name.c_str()) != 0 ||
        ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        ::ftruncate(fd, length) != 0) {
        std::abort();
    }
    return "/proc/self/fd/" + std::to_string(fd);
}

// A 4 GB file whose text, "hello", is followed by nothing but a hole.
const std::string& SparseFile() {
    static const std::string path = UnlinkedFile("hello", off_t{4} << 30);
    return path;
}

// A NUL ends the text: a file that goes on past one, for ever or for gigabytes, costs what its
// text costs, as quorvex expand opens it.
void BM_ExpandEndingAtNul(benchmark::State& state, const char* which) {
    const std::string path = std::string(which) == "sparse" ? SparseFile() : which;
    for (auto _ : state) {
        classlib::TMappedFileStream stream(path);
        benchmark::DoNotOptimize(ExpandMacro(&stream, nullptr, nullptr));
    }
}

// The first line of a large macro file costs what that line costs, not a pass over the file: what
// the script engine acts on as soon as it is delivered.
void BM_FirstLineOfLargeFile(benchmark::State& state) {
    const std::string& macro =
        Macro(bench::Workload::Mixed, static_cast<std::size_t>(state.range(0)));
    const std::string path = UnlinkedFile(macro, static_cast<off_t>(macro.size()));
    std::string line;
    for (auto _ : state) {
        classlib::TMappedFileStream stream(path);
        TMac mac(&stream, WorkloadLookup, nullptr);
        benchmark::DoNotOptimize(mac.NextLine(line));
    }
}

BENCHMARK(BM_FirstLineOfLargeFile)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ExpandEndingAtNul, DevZero, "/dev/zero")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ExpandEndingAtNul, Sparse4GB, "sparse")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ExpandPathology, OneLongLine, bench::Pathology::OneLongLine)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExpandPathology, PercentSigns, bench::Pathology::PercentSigns)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExpandPathology, NestedSections, bench::Pathology::NestedSections)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExpandPathology, OpenCapture, bench::Pathology::OpenCapture)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandPlain)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandMixed)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

// Freed buffers stay with the allocator, so that each iteration measures the expansion rather than
// the kernel handing out fresh pages (about 3 us a page on a virtual machine); quorvex expand's
// figures in compare.py include that first-touch cost.
int main(int argc, char** argv) {
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
