#pragma once

#include <QByteArray>
#include <QString>

// The text of a text file. A file that starts with a UTF-16 byte order mark (either byte order)
// is UTF-16; otherwise each line is UTF-8 when its bytes are valid UTF-8 (a leading UTF-8 byte
// order mark is skipped), else Windows-1252, the code page of files written on the program's
// older platform. NUL characters are left out.
QString DecodeTextFile(const QByteArray& bytes);

// Windows-1252: Latin-1 apart from 0x80-0x9F; the five bytes the code page leaves undefined
// stand for the control characters of the same number.
QString DecodeWindows1252(const QByteArray& bytes);
