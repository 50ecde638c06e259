#pragma once

#include <QString>

// Catalogue files of the older generations, made by the tests: first generation with the four
// disc tables, third generation with the MP3 tables as well. The rows hold NULLs, accented names
// and a compilation without an artist.
enum class Generation { First, Third, Empty };
void MakeOldCatalogue(const QString& path, Generation generation);
// Runs statements separated by ';' on a catalogue file.
void ExecOn(const QString& path, const QString& statements);
QByteArray FileBytes(const QString& path);
