/*
 * Builds the shared parts of the CDDB window tests: the texts of recorded messages, import data
 * for album and compilation discs, and a fixture that points the program, through environment
 * variables, at a fake CDDB server, a temporary settings directory and a cue image as the only
 * drive. SetUp installs a user store and a dialog runner that count dialogs and answer them
 * through runDialog. TearDown removes both, deletes the loaded windows and unsets the variables
 * before the base tear-down. serveDisc and ImageEntry make the server answer a query and a read
 * for the image's disc.
 */
#include "tests/discentry_cddb/cddbfixture.h"

#include "discentry/cddbdiscdisplay.h"
#include "platform/cddb/cddbcontrol.h"
#include "platform/cddb/dialogrunner.h"
#include "platform/forms/windowregistry.h"
#include "shell/cddbsetup.h"
#include "shell/uitext.h"
#include "tests/cddb/fixtures.h"

#include <QTimer>

QStringList ShownTexts()
{
    QStringList texts;
    for (const dialogs::Message& m : Messages().shown)
        texts << m.text;
    return texts;
}

namespace {
// Adds one record per row and numbers "Nr" from 1. Row columns map in order onto the field list. A
// null entry, such as a column past the end of a short row (value() returns a null string there),
// leaves that field unset, while an empty non-null string is written.
CddbImportData importData(bool compilation, const QList<QStringList>& rows, const QString& disc, const QString& total)
{
    CddbImportData data;
    data.compilation = compilation;
    data.discNumber = disc;
    data.totalInSet = total;
    data.tracks = *NewTrackRecordset(compilation);
    // Compilation rows begin with the artist, so {"A", "T"} sets Artiest and Titel and leaves
    // Genre and Hitjaar unset.
    const QStringList fields = compilation ? QStringList{"Artiest", "Titel", "Genre", "Hitjaar"}
                                           : QStringList{"Titel", "Genre", "Hitjaar"};
    int number = 0;
    for (const QStringList& row : rows) {
        data.tracks.AddNew();
        data.tracks.SetValue(QStringLiteral("Nr"), QString::number(++number));
        for (int f = 0; f < fields.size(); ++f)
            if (!row.value(f).isNull())
                data.tracks.SetValue(fields[f], row.value(f));
    }
    return data;
}
} // namespace

CddbImportData AlbumData(const QString& artist, const QString& title, const QList<QStringList>& rows,
                         const QString& disc, const QString& total)
{
    CddbImportData data = importData(false, rows, disc, total);
    data.albumArtist = artist;
    data.title = title;
    return data;
}

CddbImportData CompilationData(const QString& title, const QList<QStringList>& rows, const QString& disc,
                               const QString& total)
{
    CddbImportData data = importData(true, rows, disc, total);
    data.title = title;
    return data;
}


void CddbWindowTest::SetUp()
{
    // The base catalogue is set up first, before the language and the CDDB settings are applied on
    // top of it.
    CatalogueTest::SetUp();
    SetLanguageCode(LanguageEnglish);
    qputenv("SONGVAULT_SETTINGS_DIR", settingsDir.path().toUtf8());
    qputenv("SONGVAULT_CDDB_URL", server.url().toUtf8());
    // The image has three tracks of 3, 4 and 5 seconds; its path becomes the only drive listed in
    // SONGVAULT_CD_DEVICES.
    cue = WriteCueImage(discDir.path(), {3, 4, 5});
    qputenv("SONGVAULT_CD_DEVICES", cue.toUtf8());
    // The shell installs its settings-backed user store once, on its first set-up; the test's
    // own store replaces it from then on.
    static bool shellStoreInstalled = false;
    if (!shellStoreInstalled) {
        cddb::CDDBControl first;
        SetUpCddbClient(first, nullptr, CddbClientKind::WithLanguage);
        shellStoreInstalled = true;
    }
    user.EmailAddress = QStringLiteral("jan@example.nl");
    // The store reads and writes the fixture's `user`, so a test can inspect what the component
    // saved.
    cddb::InstallUserInfoStore({[this] { return user; }, [this](const cddb::UserInfo& u) { user = u; }});
    // Every dialog the component runs is counted. With no runDialog set, the answer is Rejected,
    // as if the user cancelled.
    cddb::InstallDialogRunner([this](QDialog& dialog) {
        ++dialogsShown;
        return runDialog ? runDialog(dialog) : int(QDialog::Rejected);
    });
}

void CddbWindowTest::TearDown()
{
    // Both hooks capture `this` and are cleared first, so nothing can call into the fixture once
    // it is gone.
    cddb::InstallDialogRunner({});
    cddb::InstallUserInfoStore({});
    for (QWidget* window : forms::LoadedWindows())
        delete window;
    qunsetenv("SONGVAULT_CD_DEVICES");
    qunsetenv("SONGVAULT_CDDB_URL");
    qunsetenv("SONGVAULT_SETTINGS_DIR");
    CatalogueTest::TearDown();
}

QByteArray ImageEntry(const QString& category, const QString& dtitle, const QStringList& ttitles, const QString& dyear)
{
    // Category, DTITLE and DYEAR come from the arguments, while DGENRE, EXTD, each EXTT and
    // PLAYORDER are left empty. Every line ends in CRLF, and a lone "." ends the entry.
    QString entry = QStringLiteral("210 %1 10000c03 CD database entry follows (until terminating `.')\r\n"
                                   "# xmcd\r\n#\r\n# Track frame offsets:\r\n#\t150\r\n#\t375\r\n#\t675\r\n#\r\n"
                                   "# Disc length: 14 seconds\r\n#\r\n# Revision: 1\r\n# Submitted via: other 1.0\r\n#\r\n"
                                   "DISCID=10000c03\r\nDTITLE=%2\r\nDYEAR=%3\r\nDGENRE=\r\n")
                        .arg(category, dtitle, dyear);
    // One TTITLEn line per given title, numbered from 0. The count is not matched against the
    // image's three tracks.
    for (int i = 0; i < ttitles.size(); ++i)
        entry += QStringLiteral("TTITLE%1=%2\r\n").arg(i).arg(ttitles[i]);
    entry += QStringLiteral("EXTD=\r\n");
    for (int i = 0; i < ttitles.size(); ++i)
        entry += QStringLiteral("EXTT%1=\r\n").arg(i);
    entry += QStringLiteral("PLAYORDER=\r\n.\r\n");
    return entry.toUtf8();
}

void CddbWindowTest::serveDisc(const QString& dtitle, const QStringList& ttitles, const QString& dyear,
                               const QString& category)
{
    // The query answer names the same category that the read command uses, so a client that reads
    // the category from the query gets the prepared entry.
    server.answer(QStringLiteral("cddb query 10000c03"),
                  QStringLiteral("200 %1 10000c03 %2\r\n").arg(category, dtitle).toUtf8());
    server.answer(QStringLiteral("cddb read %1 10000c03").arg(category), ImageEntry(category, dtitle, ttitles, dyear));
}
