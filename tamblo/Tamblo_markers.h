// The faults of an expansion as the output pane shows them: the preprocessor's markers, text that
// begins with "<-" and one of its fault openings, so that "a <- b" in a macro's own text is no
// marker; and the text a key nobody knows expands to, "***undefined-KEY***", which counts only
// where the preprocessor wrote it for a key, not where the macro has it as text of its own.
#pragma once

#include <set>
#include <string>
#include <string_view>

// The number of markers in text.
int CountMarkers(std::string_view text);

class TFaults {
  public:
    // Told by the preprocessor (its error handler) each text it wrote for a key nobody knows.
    void NoteUndefined(const std::string& text) { undefined_.insert(text); }
    void Clear() { undefined_.clear(); }

    // The markers in text, and the texts noted for unknown keys.
    int Count(std::string_view text) const;
    bool Held(std::string_view line) const { return Count(line) > 0; }

  private:
    std::set<std::string, std::less<>> undefined_;
};
