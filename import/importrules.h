#pragma once

#include "platform/db/recordset.h"

#include <QString>
#include <memory>

// The rules every import layout applies to the texts of a file.

// An empty record set with the nine fields of an import, in the order the review list shows.
std::shared_ptr<db::Recordset> MakeImportRecordset();

// Artist, title, genre and CD title as stored: cut to 255 characters, each double quote
// replaced by two apostrophes, then every word capitalised and the rest in lower case.
QString CleanImportText(const QString& text);

// A year is none (empty) or four numeric characters of a value above 1900.
bool IsValidImportYear(const QString& year);

// A number of discs or tracks: a numeric line, rounded half to even. False when the line is not
// numeric; throws std::runtime_error when the value does not fit a whole number.
bool ImportCount(const QString& line, int* count);
