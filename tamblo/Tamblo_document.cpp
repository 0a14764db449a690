/*
 * Holds the editor's macro and keys state; an edit marks the output as pending, and the expansion
 * waits for Expand. Expand runs the text through ExpandMacro, which asks FindKey for key values,
 * and stores the output, its line origins and its faults. FaultOrigin reads those three together,
 * so its answers belong to the last Expand, not to later edits.
 */
#include "tamblo/Tamblo_document.h"

#include <QFileInfo>

#include "platform/classlib/streams.h"
#include "preprocessor/mac.h"
#include "tamblo/Tamblo_files.h"

bool TEditDocument::SetMacFileName(const QString& name) {
    if (name == state_.MacFileName) return false;
    state_.MacFileName = name;
    return true;
}

QString TEditDocument::MacroTitle() const {
    return state_.MacFileName.isEmpty() ? QStringLiteral("Untitled")
                                        : QFileInfo(state_.MacFileName).completeBaseName();
}

void TEditDocument::MacroChanged() {
    state_.MacModified = true;
    state_.OutputPending = true;
}

void TEditDocument::KeysChanged(const QString& text) {
    keysText_ = text;
    keyTableStale_ = true;
    state_.OutputPending = true;
}

QString TEditDocument::Read(TFilePane pane, const QString& path) {
    std::string bytes = files_.ReadFile(path);
    return (pane == TFilePane::Macro ? macroFile_ : keysFile_).Load(std::move(bytes));
}

bool TEditDocument::Holds(TFilePane pane, const QString& text) const {
    return (pane == TFilePane::Macro ? macroFile_ : keysFile_).Holds(text);
}

void TEditDocument::Save(TFilePane pane, const QString& text) {
    const bool macro = pane == TFilePane::Macro;
    TPaneFile& file = macro ? macroFile_ : keysFile_;
    std::string bytes = file.Encode(text);
    files_.WriteFile(macro ? state_.MacFileName : state_.KeysFileName, bytes);
    // Follows the write, so that if WriteFile throws, the file's record and the modified flag stay
    // as they were.
    file.Saved(text, std::move(bytes));
    if (macro)
        state_.MacModified = false;
    else
        state_.KeysLineCount = PaneLineCount(text);
}

void TEditDocument::FindKey(const std::string& key, bool& found, std::string& value) const {
    // The table is rebuilt at the first lookup after an edit, so a run of edits costs one rebuild.
    if (keyTableStale_) {
        keyTable_.Assign(PaneTextForExpansion(keysText_));
        keyTableStale_ = false;
    }
    keyTable_.Find(key, found, value);
}

void TEditDocument::Expand(const QString& macroText) {
    state_.OutputPending = false;
    faults_.Clear();
    classlib::TMemoryStream source(PaneTextForExpansion(macroText));
    output_ = ExpandMacro(
        &source,
        [this](const std::string& key, bool& found, std::string& value) {
            FindKey(key, found, value);
        },
        [this](const std::string& undefined) { faults_.NoteUndefined(undefined); },
        &outputOrigins_);
    faultCount_ = faults_.Count(output_);
}

std::optional<int> TEditDocument::FaultOrigin(int line) const {
    if (line < 0 || static_cast<std::size_t>(line) >= outputOrigins_.size()) return std::nullopt;
    std::size_t begin = 0;
    for (int i = 0; i < line; ++i) begin = output_.find('\n', begin) + 1;
    const std::size_t end = output_.find("\r\n", begin);
    if (!faults_.Held(std::string_view(output_).substr(begin, end - begin))) return std::nullopt;
    return outputOrigins_[static_cast<std::size_t>(line)];
}
