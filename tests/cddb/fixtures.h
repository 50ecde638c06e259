#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

// MPEG-1 Layer III frames of silence (128 kbit/s, 44.1 kHz, 417 bytes each).
QByteArray Mp3Frames(int count);
// A tiny MP3 file of `frames` frames; returns its path.
QString WriteMp3(const QString& path, int frames);
// A CUE/BIN image of silence with one audio track per entry of `trackSeconds`; returns the CUE.
QString WriteCueImage(const QString& folder, const QList<int>& trackSeconds);
QByteArray ReadAll(const QString& path);
// Four bytes of `n`: synchsafe (seven bits a byte, as version 2.4 gives sizes) or plain big-endian.
QByteArray Synchsafe(quint32 n);
QByteArray BigEndian(quint32 n);
// A frame of a version 2.2, 2.3 or 2.4 tag (`id` of three or four bytes, a zero byte among them
// where it has one), with its format flags (the second flag byte; version 2.2 has none) and the
// size its header gives, its data's by default.
QByteArray Id3Frame(int version, const char* id, const QByteArray& data, char format = 0, qint64 size = -1);
// Whether python3-mutagen, another program's ID3 reader and writer that some checks compare with,
// is installed. When it is not, the running test is marked skipped, saying so, and goes on without
// those checks: they never pass in silence.
bool MutagenInstalled();
// Runs the Python `script` with mutagen (another program's ID3 reader and writer) on the file at
// `path`, which the script has as `path` (and `sys` imported); what it printed, none where it failed.
std::optional<QString> RunMutagen(const QString& script, const QString& path);
// The ID3v2 frames of the file at `path` as mutagen reads them, one "key repr" a line, in the
// file's order; with `translate`, as mutagen shows a tag of any version as 2.4 (the year and date
// frames of 2.3 joined into one date). Nothing for a file without an ID3v2 tag.
QStringList MutagenFrames(const QString& path, bool translate = true);

// A test of files written into a temporary folder of its own.
class FilesTest : public ::testing::Test {
protected:
    // Writes `bytes` as the file `name` of the folder; returns its path.
    QString write(const QString& name, const QByteArray& bytes);
    QTemporaryDir dir;
};
