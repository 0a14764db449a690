/*
 * Maps the editor's file paths, window layout and pane visibility to named values in the settings
 * store that the base class reads and writes. The setters write value by value, while the layout
 * and the pane flags are read back as groups that count only when complete. Both directions share
 * the names below, so a changed name leaves the value stored under the old one unread.
 */
#include "tamblo/Tamblo_settings.h"

namespace {

const QString kMacroFile = QStringLiteral("fnmac");
const QString kKeysFile = QStringLiteral("fnkeys");
const QString kLeft = QStringLiteral("left");
const QString kTop = QStringLiteral("top");
const QString kWidth = QStringLiteral("width");
const QString kHeight = QStringLiteral("height");
const QString kKeysWidth = QStringLiteral("keyswidth");
const QString kOutputWidth = QStringLiteral("outwidth");
const QString kKeysShown = QStringLiteral("vkeys");
const QString kOutputShown = QStringLiteral("voutp");

}  // namespace

std::optional<QString> TEditorSettings::MacroFile() const {
    return ReadString(kMacroFile);
}

void TEditorSettings::SetMacroFile(const QString& path) {
    WriteString(kMacroFile, path);
}

std::optional<QString> TEditorSettings::KeysFile() const {
    return ReadString(kKeysFile);
}

void TEditorSettings::SetKeysFile(const QString& path) {
    WriteString(kKeysFile, path);
}

std::optional<TEditorLayout> TEditorSettings::Layout() const {
    TEditorLayout layout;
    // Pairs of pointers let the loop fill the fields of layout directly. A field added here must
    // also be written by SetLayout, or the whole layout reads as nothing.
    for (const auto& [name, value] :
         {std::pair{&kLeft, &layout.left}, std::pair{&kTop, &layout.top},
          std::pair{&kWidth, &layout.width}, std::pair{&kHeight, &layout.height},
          std::pair{&kKeysWidth, &layout.keysWidth},
          std::pair{&kOutputWidth, &layout.outputWidth}}) {
        const std::optional<std::int32_t> read = ReadInteger(*name);
        if (!read) return std::nullopt;
        *value = *read;
    }
    return layout;
}

std::optional<TEditorPanes> TEditorSettings::Panes() const {
    const std::optional<std::int32_t> keys = ReadInteger(kKeysShown);
    const std::optional<std::int32_t> output = ReadInteger(kOutputShown);
    if (!keys || !output) return std::nullopt;
    // Any value but 0 means shown: stored 0 and 5 give hidden keys and shown output, which
    // SetPanes writes back as 0 and 1.
    return TEditorPanes{*keys != 0, *output != 0};
}

void TEditorSettings::SetLayout(const TEditorLayout& layout) {
    WriteInteger(kLeft, layout.left);
    WriteInteger(kTop, layout.top);
    WriteInteger(kWidth, layout.width);
    WriteInteger(kHeight, layout.height);
    WriteInteger(kKeysWidth, layout.keysWidth);
    WriteInteger(kOutputWidth, layout.outputWidth);
}

void TEditorSettings::SetPanes(const TEditorPanes& panes) {
    WriteInteger(kKeysShown, panes.keys ? 1 : 0);
    WriteInteger(kOutputShown, panes.output ? 1 : 0);
}
