// The entry of the IDE window module, libquorvex_window.so, which quorvex loads at run time when
// it is started without a subcommand: so that its other subcommands start without Qt.
#pragma once

extern "C" {

// Runs the IDE window until it closes, the experts of the package at packagePath registered;
// returns the exit status. argc and argv are the program's, for Qt. New projects and units go
// to folder; projectFile, when not empty, is opened at the start.
int QuorvexWindowMain(int argc, char** argv, const char* packagePath, const char* folder,
                      const char* projectFile);

}  // extern "C"

inline constexpr char kQuorvexWindowMainEntry[] = "QuorvexWindowMain";
