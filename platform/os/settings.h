// Per-user settings of one application of organisation "Brakka", kept where the desktop keeps
// them (on Linux under the XDG configuration folder). Values keep the names and types they have
// always had: file names and choices are strings, layout values 32-bit integers.
#pragma once

#include <QSettings>
#include <QString>
#include <cstdint>
#include <optional>

namespace os {

class TSettings {
  public:
    // application: "Tamblo" for the editor, "Zedodir" for the macro chooser, "Quorvex" for the
    // IDE window.
    explicit TSettings(const QString& application);

    // A missing string reads as empty; nothing when the stored value is no string.
    std::optional<QString> ReadString(const QString& name) const;
    // Nothing when the value is missing or is no 32-bit integer.
    std::optional<std::int32_t> ReadInteger(const QString& name) const;

    // Each write stores the one value at once. Raise classlib::Exception when the store refuses it.
    void WriteString(const QString& name, const QString& value);
    void WriteInteger(const QString& name, std::int32_t value);

  private:
    void Store(const QString& name, const QVariant& value);
    QSettings settings_;
};

}  // namespace os
