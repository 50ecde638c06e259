#pragma once

#include "discentry/cddbimport.h"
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

// Import data as the CDDB disc window hands them over. Album rows: title, genre, year;
// compilation rows: artist, title, genre, year. Track numbers run from 1.
CddbImportData AlbumData(const QString& artist, const QString& title, const QList<QStringList>& rows,
                         const QString& disc = QStringLiteral("1"), const QString& total = QStringLiteral("1"));
CddbImportData CompilationData(const QString& title, const QList<QStringList>& rows,
                               const QString& disc = QStringLiteral("1"), const QString& total = QStringLiteral("1"));


// A catalogue, a fake CDDB server on 127.0.0.1, an audio CD image of three tracks of 3, 4 and
// 5 seconds (disc id 10000c03) as the only drive, the user "jan@example.nl" registered, English
// texts, and the component's dialogs answered by `runDialog` (cancelled when it is not set).
class CddbWindowTest : public CatalogueTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The query answer and read entry of the image's disc.
    void serveDisc(const QString& dtitle, const QStringList& ttitles, const QString& dyear = QStringLiteral("1997"),
                   const QString& category = QStringLiteral("rock"));

    FakeCddbServer server;
    QTemporaryDir settingsDir;
    QTemporaryDir discDir;
    QString cue;
    cddb::UserInfo user;
    std::function<int(QDialog&)> runDialog;
    int dialogsShown = 0;
};

// An xmcd read answer for the image's disc.
QByteArray ImageEntry(const QString& category, const QString& dtitle, const QStringList& ttitles, const QString& dyear);
