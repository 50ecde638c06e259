#pragma once

#include <QString>

// A file's name as a collection stores it: relative to the collection's folder, with "/" between
// its parts, whatever system wrote it ("sub\a.mp3" becomes "sub/a.mp3"). A name that is absolute
// on another system (a drive "C:\...", a share "\\server\..." or a root "\...") names no file
// inside the collection and is kept as written, so nothing it told is lost.
QString CollectionFileName(const QString& stored);
