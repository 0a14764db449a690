// Runs a macro through TMac line by line, the way both callers do, and records what it did.
#pragma once

#include <map>
#include <string>
#include <vector>

struct Expansion {
    std::vector<std::string> lines;
    std::vector<std::string> errors;
};

using Keys = std::map<std::string, std::string>;

// Also checks, with gtest assertions, that ExpandMacro returns the same lines joined with CR LF,
// as AppendLines does when asked for a line at a time, alone or taking turns with NextLine, and
// that NextLine keeps returning false, leaving its argument untouched, once it has.
Expansion ExpandLines(const std::string& macro, const Keys& keys = {});
