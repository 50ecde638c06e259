#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace cddb {

// A file as a tag save sees it: the bytes before `bodyFrom` (the ID3v2 tag), the body up to
// `bodyTo` (the audio, which stays), and the bytes after it (the ID3v1 tag).
struct FileParts {
    QByteArray head;
    qint64 bodyFrom = 0;
    qint64 bodyTo = 0;
    QByteArray tail;
};

// Gives the open file `fd` (opened through `path`, which may be a symbolic link) a new head and
// tail around its body. The file stays the same file, with its owner, group, mode,
// extended attributes and other names:
// - a head and tail of their old sizes are written over the old ones in place;
// - otherwise the new file is first made in full beside the old one (or in the temporary folder
//   when its folder cannot be written) and put on the disk. It then takes the old file's place in
//   one step where it can carry everything the old one had (one name, same owner and group, the
//   attributes copied); else its bytes are written over the old file's.
// A failure while the old file is written puts its old bytes back; when even that fails, the new
// file is kept and named in the error. Raises FileAccessError; FileReplacedError when the path no
// longer leads to the open file (another program put a file in its place or removed it), found
// before anything is written, or after the write, which is then undone: the file written gets its
// old bytes back, and a file another program put at the path is neither overwritten nor a removed
// one made again.
void ReplaceFileParts(int fd, const QString& path, const FileParts& before, const QByteArray& head,
                      const QByteArray& tail);

} // namespace cddb
