// A sample's project, made as a user's first run of the sample makes it.
#pragma once

#include <string>

#include "support/process.h"

namespace host_testing {

// Runs sample, a macro of the samples folder such as "dialog.mac", into a new project in folder.
inline testing_support::ProcessResult RunSample(const std::string& sample,
                                                const std::string& folder) {
    return testing_support::RunProcess(QUORVEX_PATH,
                                       {"run", SAMPLES_DIR "/" + sample, "--project", folder});
}

}  // namespace host_testing
