// Writes one generated workload to a file: preprocessor_workload quorvex|m4|cpp plain|mixed MB FILE
#include <cstdio>
#include <cstdlib>
#include <string>

#include "workload.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: preprocessor_workload quorvex|m4|cpp plain|mixed MEGABYTES FILE\n",
                   stderr);
        return 2;
    }
    const std::string dialectName = argv[1], workloadName = argv[2];
    // The initial value already serves "quorvex", so the last branch below only has to reject
    // other names.
    bench::Dialect dialect = bench::Dialect::Quorvex;
    if (dialectName == "m4") {
        dialect = bench::Dialect::M4;
    } else if (dialectName == "cpp") {
        dialect = bench::Dialect::Cpp;
    } else if (dialectName != "quorvex") {
        std::fprintf(stderr, "preprocessor_workload: unknown dialect %s\n", argv[1]);
        return 2;
    }
    if (workloadName != "plain" && workloadName != "mixed") {
        std::fprintf(stderr, "preprocessor_workload: unknown workload %s\n", argv[2]);
        return 2;
    }
    const auto workload = workloadName == "plain" ? bench::Workload::Plain : bench::Workload::Mixed;
    // The shift turns megabytes into bytes: 3 becomes 3145728.
    const std::size_t size = std::strtoull(argv[3], nullptr, 10) << 20;
    const std::string text = bench::GenerateWorkload(dialect, workload, size);
    // Binary mode keeps the line ends as generated; a text mode that translates them would change
    // the CR LF of the Quorvex dialect.
    std::FILE* out = std::fopen(argv[4], "wb");
    // The order matters: the file is closed only after a full write, and a failing close counts as
    // an error too, because buffered bytes may reach the disk only then.
    if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out)) {
        std::perror(argv[4]);
        return 1;
    }
    return 0;
}
