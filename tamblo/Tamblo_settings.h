// The editor's per-user settings: application "Tamblo" of organisation "Brakka".
#pragma once

#include "platform/os/settings.h"

class TEditorSettings : public os::TSettings {
  public:
    TEditorSettings() : os::TSettings(QStringLiteral("Tamblo")) {}
};
