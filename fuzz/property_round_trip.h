// What a property pane's editor accepts must be what a saved and reopened form reads: the
// check that the property fuzz target and the property tests share.
#pragma once

#include <string>
#include <string_view>

namespace fuzz_checks {

struct TRoundTrip {
    bool Taken = false;  // the editor took the text
    std::string Fault;   // what went wrong; empty when nothing did
};

// Sets path of a component of className (the form itself for TForm) to text through its
// property editor, on a form that also holds Edit1 and PageControl1 with TabSheet1 to refer to;
// saves the form as a form file and reads it back, in a file system held in memory. Nothing went
// wrong when the editor refused text with a message and left the form as it was, or when the value
// read back is the value set and the reopened form saves the same text.
TRoundTrip PropertyRoundTrip(std::string_view className, std::string_view path,
                             std::string_view text);

}  // namespace fuzz_checks
