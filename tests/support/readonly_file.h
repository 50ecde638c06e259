#pragma once

#include <QString>

// Makes a file unwritable, also for root (immutable flag); undone on destruction. A folder is
// made read-only the same way; it stays searchable, as chmod 555 leaves it.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    // False when the file system allows neither.
    bool done() const { return done_; }

private:
    bool setImmutable(bool on);
    QString path_;
    bool done_ = false;
};
