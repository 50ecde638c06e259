#pragma once

#include "platform/tags/id3tagobject.h"
#include "platform/cddb/userinfo.h"
#include "tests/cddb/fakecddbserver.h"
#include "tests/support/catalogue_fixture.h"
#include "tests/support/message_recorder.h"
#include "tests/support/window_answer.h"

#include <QDialog>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* out) { *out << '{' << list.join(", ").toStdString() << '}'; }

// The texts of the recorded message boxes.
QStringList ShownTexts();


// The read answer of a four-track disc (rock 1f02e004: "The Björk Band / Homogenic", 1997).
QByteArray HomogenicEntry();

// A catalogue, a fake CDDB server on 127.0.0.1, English texts, the user "jan@example.nl"
// registered, the component's dialogs answered by `runDialog` (cancelled when it is not set),
// and a folder for tiny MP3 files.
class TagWindowTest : public CatalogueTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A tiny MP3 file in the folder, with `tag` written into it unless it is empty.
    QString mp3(const QString& name, const cddb::Id3TagObject& tag = {});
    // A tiny MP3 file whose ID3v2.3 tag (a title) has an extended header, of which TagLib reads
    // no frames.
    QString unreadableMp3(const QString& name);
    static cddb::Id3TagObject tagOf(const QString& path);
    // A tag with every field set from `prefix`.
    static cddb::Id3TagObject fullTag(const QString& prefix);

    // Catalogue titles: album 40 "Heroes" by David Bowie (disc 1: 2 tracks, disc 2: 3 tracks,
    // the last without genre and year); compilation 41 "Hits of '98" (1 disc, 2 tracks).
    void addCatalogue();

    FakeCddbServer server;
    QTemporaryDir settingsDir;
    QTemporaryDir files;
    cddb::UserInfo user;
    std::function<int(QDialog&)> runDialog;
    int dialogsShown = 0;
};
