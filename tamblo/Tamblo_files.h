// The editor's file work: whole files in and out, and the resource scripts that name a macro.
// Every call that fails raises a classlib::EStreamError whose message names the file and the
// reason.
#pragma once

#include <QString>
#include <string>
#include <string_view>

class QIODevice;

class TFileStore {
  public:
    virtual ~TFileStore() = default;

    // Whether path names an existing file (not a folder).
    virtual bool FileExists(const QString& path);
    // The whole file. Raises classlib::EFOpenError or classlib::EReadError.
    virtual std::string ReadFile(const QString& path);
    // Replaces the file at path by bytes through a new file renamed over it, so that a write that
    // fails leaves the old file whole. Raises classlib::EFCreateError or classlib::EWriteError.
    void WriteFile(const QString& path, std::string_view bytes);
    // Sets the last-access and last-write times of an existing file to now, leaving the creation
    // time alone; false when the file cannot be opened for reading and writing.
    virtual bool TouchFile(const QString& path);

  protected:
    // Puts bytes into the new file that will replace the old one; false when not all of them
    // got there. The one place where a test makes a write fail the way a full disk does.
    virtual bool WriteContents(QIODevice& newFile, std::string_view bytes);
};

// Marks as changed every resource script ("*.rc") in the macro's folder whose text holds the
// macro's file name, in any letter case, so that a build sees it newer than its resources.
// A script that cannot be opened for writing is passed over; one that cannot be read raises, and
// the scripts after it are not looked at.
void TouchResourceScripts(TFileStore& files, const QString& macroFileName);
