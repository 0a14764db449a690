// The files a program opened or saved last, newest first, as its File menu lists them. They
// are kept in the program's settings, in the group "recent", as the strings "file1" to
// "file8"; an empty or missing one ends the list.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace os {

class TRecentFiles {
  public:
    static constexpr int kMaxFiles = 8;

    // application names the settings the list is kept in, as os::TSettings takes it.
    explicit TRecentFiles(QString application) : application_(std::move(application)) {}

    const QStringList& Files() const { return files_; }

    // Puts path first, once; the oldest beyond the eighth goes.
    void Add(const QString& path);
    // Drops the files that exists says are gone.
    void Prune(const std::function<bool(const QString&)>& exists);

    // Reads the group: when any of its values is no string, the whole group is skipped and the
    // list stays as it was.
    void Read();
    // Writes the list over the group. Raises classlib::Exception when the store refuses it.
    void Write() const;

  private:
    QString application_;
    QStringList files_;
};

}  // namespace os
