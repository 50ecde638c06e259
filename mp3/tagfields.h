#pragma once

#include "platform/cddb/cddberror.h"
#include "platform/tags/id3tagobject.h"
#include "platform/tags/tagfieldtable.h"

#include <QString>
#include <QStringList>

// The eleven fields of an ID3v2 tag in the order the tag windows show them, which is the order of
// cddb::TagFieldTable: album, lead artist, track title, track position, part of set, year, genre,
// copyright holder, label, comments, unique file id.
using cddb::TagFieldCount;
constexpr int TagFieldComments = cddb::TagFieldIndex(&cddb::Id3TagObject::Comments); // the one field of several lines
constexpr int TagFieldId = cddb::TagFieldIndex(&cddb::Id3TagObject::ID); // the unique file id, never edited by the user

// The fields' names as the collection's file list calls its columns, in the table's order.
const QStringList& TagFieldNames();
QStringList TagFieldValues(const cddb::Id3TagObject& tag);
void SetTagFieldValues(cddb::Id3TagObject& tag, const QStringList& values);

// The message of a save (or read) refused with the file left as it was, for the errors that have
// one: a tag that cannot be read, a version 2.2 tag holding frames 2.3 cannot carry (`frames`, the
// error's detail, names them), a file another program replaced or removed after it was read, a tag
// too large to read, the open catalogue or a file of it. Empty for other errors.
QString TagRefusedText(int errorNumber, const QString& path, const QString& frames = {});
// The message of a failed read or save of the tag of `path`: TagRefusedText where the error has
// one, else "n - description".
QString TagErrorText(const cddb::CddbError& error, const QString& path);

// A path as the tag editor shows it: a path longer than 75 characters as its first 35
// characters, "..." and its last 35.
QString ShortenedPath(const QString& path);
