// The package's entry for a run without a window: the host loads the package, finds this entry
// by its name and hands it the run's options. A plain C shape, so that nothing of the host's
// and the package's C++ objects crosses between the two.
#pragma once

extern "C" {

struct QuorvexHeadlessRequest {
    const char* macro;          // a macro file, or "*" and a resource name
    const char* const* values;  // "key=value" entries the run starts with
    int valueCount;
    int silent;               // non-zero: error boxes stay hidden, as under a held Shift key
    const char* answersFile;  // null: answers from the terminal, or none when there is none
};

// Runs the macro with message boxes on standard output and error boxes on standard error.
// Returns 0 when the run ran, 1 when it could not (an exception ended it, or the answers file
// could not be read), after saying why on standard error.
int QuorvexHeadlessRun(const QuorvexHeadlessRequest* request);

}  // extern "C"

inline constexpr char kQuorvexHeadlessRunEntry[] = "QuorvexHeadlessRun";
