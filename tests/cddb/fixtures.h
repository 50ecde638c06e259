#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// MPEG-1 Layer III frames of silence (128 kbit/s, 44.1 kHz, 417 bytes each).
QByteArray Mp3Frames(int count);
// A tiny MP3 file of `frames` frames; returns its path.
QString WriteMp3(const QString& path, int frames);
// A CUE/BIN image of silence with one audio track per entry of `trackSeconds`; returns the CUE.
QString WriteCueImage(const QString& folder, const QList<int>& trackSeconds);
QByteArray ReadAll(const QString& path);
// Whether python3-mutagen, another program's ID3 reader and writer that some checks compare with,
// is installed. When it is not, the running test is marked skipped, saying so, and goes on without
// those checks: they never pass in silence.
bool MutagenInstalled();

// A test of files written into a temporary folder of its own.
class FilesTest : public ::testing::Test {
protected:
    // Writes `bytes` as the file `name` of the folder; returns its path.
    QString write(const QString& name, const QByteArray& bytes);
    QTemporaryDir dir;
};
