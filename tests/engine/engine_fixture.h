// An engine over the real package and IDE stand-in, with the scripted user interface, and
// macros written into a temporary folder.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/zedodir.h"
#include "expert/package_module.h"
#include "platform/classlib/exceptions.h"
#include "platform/ide/ide.h"
#include "platform/os/disk_file_system.h"
#include "platform/os/failing_file_system.h"
#include "platform/ui/scripted_ui.h"
#include "support/process.h"

class EngineTest : public ::testing::Test {
  protected:
    // A fresh engine, not yet run.
    std::unique_ptr<TZedoDirerator> NewEngine(const std::string& macroName,
                                              const std::string& callPath);
    // Writes text as the macro file name, runs it and hands back the engine, values and all.
    std::unique_ptr<TZedoDirerator> RunText(std::string_view text,
                                            const std::string& name = "test.mac");
    std::string MacroPath(const std::string& name) const { return Dir.Path() + "/" + name; }

    // What the engine's key look-up gives for key, or "<undefined>" when nothing knows it.
    static std::string Value(TZedoDirerator& engine, const std::string& key);
    // The texts of the message boxes shown, error boxes left out.
    std::vector<std::string> BoxTexts() const;

    // Every run gives back every interface it took.
    void TearDown() override { EXPECT_EQ(Ide.LiveInterfaces(), 0); }

    ui::TScriptedUserInterface UI;
    testing_support::TempDir Dir;
    os::TFailingFileSystem Files{os::DiskFileSystem()};
    ide::TIde Ide{Dir.Path(), Files};
    TEngineHost Host{&UI, &Ide, &PackageModule(), &Files};
};
