// TEditDocument, what the editor works on: the macro and the keys, each with the file behind it,
// whether the macro changed since it was loaded or saved, and the expansion the output pane
// shows with the macro line each of its lines came from. It knows no widget: the window hands it
// the panes' texts as they change and shows what it gives back, so that all of it can be
// checked without a window.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "preprocessor/keytable.h"
#include "tamblo/Tamblo_markers.h"
#include "tamblo/Tamblo_text.h"

class TFileStore;

struct TEditState {
    bool MacModified = false;  // changed since last loaded, cleared or saved
    // Full path; empty while untitled. "not" until the window names the untitled macro, so
    // that its first SetMacFileName("") builds the title.
    QString MacFileName = QStringLiteral("not");
    std::int32_t KeysLineCount = 0;  // the keys pane's lines at the last load or save
    QString KeysFileName;            // full path; empty when none
    bool OutputPending = false;      // a change not yet shown in the output pane
};

// The two panes that have files.
enum class TFilePane { Keys, Macro };

class TEditDocument {
  public:
    // files must outlive the document.
    explicit TEditDocument(TFileStore& files) : files_(files) {}

    const TEditState& State() const { return state_; }

    // false when name is the macro's file name already.
    bool SetMacFileName(const QString& name);
    // The macro's file name without folder and extension; "Untitled" while it has none.
    QString MacroTitle() const;
    void SetKeysFileName(const QString& name) { state_.KeysFileName = name; }

    // The pane's text as typed; each is a change that the output has yet to show.
    void MacroChanged();
    void KeysChanged(const QString& text);

    // The text of the file at path for pane, whose encoding and line end pane's saves keep from
    // now on. Raises classlib::EStreamError when it cannot be read.
    QString Read(TFilePane pane, const QString& path);
    // The macro pane holds its file's text again, or is empty and has none (after
    // ForgetMacroFile).
    void ClearMacModified() { state_.MacModified = false; }
    // The keys pane holds the text of the keys file just read.
    void KeysLoaded() { state_.KeysLineCount = PaneLineCount(keysText_); }
    // The macro has no file any more: the next save writes UTF-8 with CR LF line ends.
    void ForgetMacroFile() { macroFile_.Clear(); }

    // Whether saving text keeps the encoding of pane's file.
    bool Holds(TFilePane pane, const QString& text) const;
    // Writes text, the pane's, to the pane's file (MacFileName or KeysFileName): the macro is
    // unmodified after it, the keys count the lines they have. Raises classlib::EStreamError
    // when the file cannot be written, and then changes nothing.
    void Save(TFilePane pane, const QString& text);

    // Whether the keys pane holds anything other than what its file held when last loaded or
    // saved.
    bool KeysDiffer() const { return keysFile_.Differs(keysText_); }
    // The preprocessor's key lookup over the keys pane.
    void FindKey(const std::string& key, bool& found, std::string& value) const;

    // Expands macroText, the macro pane's, with the keys, for the output pane to show: nothing is
    // pending after it.
    void Expand(const QString& macroText);
    // The output of the last Expand, every line followed by CR LF.
    const std::string& Output() const { return output_; }
    // The fault markers in it, counted as the status bar shows them.
    int FaultCount() const { return faultCount_; }
    // The macro line, from 1, that made output line line (from 0); nothing when that line
    // holds no fault.
    std::optional<int> FaultOrigin(int line) const;

  private:
    TFileStore& files_;
    TEditState state_;
    TPaneFile keysFile_;
    TPaneFile macroFile_;
    QString keysText_;
    mutable TKeyTable keyTable_;  // built from the keys text when first asked
    mutable bool keyTableStale_ = true;
    std::string output_;
    std::vector<int> outputOrigins_;  // the macro line each output line began on
    TFaults faults_;
    int faultCount_ = 0;
};
