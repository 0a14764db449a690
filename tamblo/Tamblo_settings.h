// The editor's per-user settings: application "Tamblo" of organisation "Brakka". Each value is
// named here once, so that what one run writes is what the next one reads.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/os/settings.h"

// The window's layout as closing leaves it: the outer bounds and the side panes' widths.
struct TEditorLayout {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t keysWidth = 0;
    std::int32_t outputWidth = 0;
};

// Which side panes are shown.
struct TEditorPanes {
    bool keys = true;
    bool output = true;
};

class TEditorSettings : public os::TSettings {
  public:
    TEditorSettings() : os::TSettings(QStringLiteral("Tamblo")) {}

    // The macro file of the last New, Open or Save, and the keys file of the last Open keys or
    // Save keys. A missing one reads as empty; nothing when the value is no string.
    std::optional<QString> MacroFile() const;
    void SetMacroFile(const QString& path);
    std::optional<QString> KeysFile() const;
    void SetKeysFile(const QString& path);

    // Each group is read whole: nothing when any of its values is missing or no integer.
    std::optional<TEditorLayout> Layout() const;
    std::optional<TEditorPanes> Panes() const;
    // Written in the order the values are listed.
    void SetLayout(const TEditorLayout& layout);
    void SetPanes(const TEditorPanes& panes);
};
