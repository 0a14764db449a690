// What quorvex run reports of the files it wrote, read back from its standard output.
#pragma once

#include <string>
#include <vector>

namespace host_testing {

// The report's lines about files below folder, in order, each as what the run made of the file,
// one space, and its name within folder: "create Demo.cpp".
inline std::vector<std::string> WrittenFiles(const std::string& out, const std::string& folder) {
    std::vector<std::string> files;
    std::size_t start = 0;
    for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = out.substr(start, end - start);
        const std::size_t word = line.find(' ');
        const std::size_t path = line.find_first_not_of(' ', word);
        if (word == std::string::npos || path == std::string::npos) continue;
        if (line.compare(path, folder.size() + 1, folder + "/") != 0) continue;
        files.push_back(line.substr(0, word) + " " + line.substr(path + folder.size() + 1));
    }
    return files;
}

}  // namespace host_testing
