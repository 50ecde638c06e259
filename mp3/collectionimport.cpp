/*
 * Turns the selected list rows into one CD title with its disc placements. Every row is read and
 * checked first (artist, title, part-of-set), and nothing is written if any row fails. The user is
 * then asked to confirm an album (every row has the same artist) or a compilation, and to accept
 * an import onto one disc when the rows' disc totals differ. One transaction then checks for a
 * same-named title, inserts the CDTitels row and lets writeTracks add one Compactdiscs row per
 * track. A db::DbError rolls everything back, and afterCommit runs only after a commit.
 */
#include "mp3/collectionimport.h"

#include "platform/catalogue/cataloguerules.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/dialogs/messageservice.h"
#include "shell/errormessages.h"
#include "shell/uitext.h"

#include <QRegularExpression>

namespace mp3 {

namespace {

using dialogs::Answer;
using dialogs::Buttons;
using dialogs::Icon;

struct ImportTrack {
    QString artist;
    QString title;
    QString year;
    QString genre;
    int disc = 1;
};

bool isWholeNumber(const QString& text)
{
    // At most nine digits, so the later toInt always fits an int (999999999 is below 2^31).
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    return digits.match(text).hasMatch();
}

// "disc/discs"; a text without "/" counts as 1/1. False when either side is not a whole number
// from 1.
bool readPartOfSet(const QString& text, int* disc, int* discs)
{
    // Examples: "2/3" gives disc 2 of 3; an empty text or a lone "2" becomes "1/1"; "0/2" fails
    // the final check; "1/2/3" splits at the first slash and fails because "2/3" is not a whole
    // number.
    QString value = text.trimmed();
    if (!value.contains(QLatin1Char('/')))
        value = QStringLiteral("1/1");
    const int slash = int(value.indexOf(QLatin1Char('/')));
    const QString before = value.left(slash);
    const QString after = value.mid(slash + 1);
    if (!isWholeNumber(before) || !isWholeNumber(after))
        return false;
    *disc = before.toInt();
    *discs = after.toInt();
    return *disc >= 1 && *discs >= 1;
}

void rowError(int listRow, const QString& what)
{
    dialogs::MsgBox(UIText(QStringLiteral("ErrorAtRow")) + QString::number(listRow) + what, Icon::Critical);
}

// "1987" gives the int 1987; an empty or non-numeric year such as "87a" gives a null QVariant.
QVariant hitYearValue(const QString& year)
{
    const QString value = year.trimmed();
    return isWholeNumber(value) ? QVariant(value.toInt()) : QVariant();
}

void writeTracks(db::Connection& connection, const QList<ImportTrack>& tracks, qint64 titleId, qint64 albumArtistId)
{
    int counter = 0;
    int previousDisc = 0;
    for (const ImportTrack& track : tracks) {
        ++counter;
        // For an album every placement uses the album artist; for a compilation each track's own
        // artist is looked up or added.
        const qint64 artistId = albumArtistId > 0 ? albumArtistId : FindOrAddArtist(connection, track.artist);
        const QVariant genre = track.genre.isEmpty() ? QVariant() : QVariant(track.genre);
        // The counter is incremented before the disc check, so the first row, whose disc differs
        // from the starting 0, gets track 1.
        const TrackLookup found = FindOrAddTrack(connection, artistId, track.title, genre, hitYearValue(track.year));
        // Numbering restarts whenever the disc differs from the preceding row, not from the first
        // row of that disc: discs 1,1,2 give tracks 1,2,1, and discs 1,2,1 give 1,1,1.
        if (track.disc != previousDisc)
            counter = 1;
        // A new id is drawn for every placement inside the caller's transaction.
        const qint64 placementId = NextFreeId(connection, QStringLiteral("CompactDiscs"));
        connection.Execute(
            QStringLiteral("Insert into Compactdiscs(id,cdtitels_id,diskno,trackno,track_id) values (?, ?, ?, ?, ?)"),
            {placementId, titleId, track.disc, counter, found.id});
        previousDisc = track.disc;
    }
}

} // namespace

ImportResult ImportAsCdTitle(db::Connection& connection, const QList<ImportRow>& rows, const QString& collectionTitle,
                             const std::function<void()>& afterCommit)
{
    if (rows.isEmpty())
        return ImportResult::Nothing;

    // Reading the selection: nothing is written before every row is known to be usable.
    QList<ImportTrack> tracks;
    QList<int> discs;
    bool oneArtist = true;
    bool differentAlbums = false;
    bool sameTotals = true;
    QString previousAlbum;
    QString previousArtist;
    int previousTotal = 0;
    for (const ImportRow& row : rows) {
        const bool first = tracks.isEmpty();
        // A row without an album counts as the collection's title, both for the album comparison
        // and for the final title.
        const QString album = row.album.isEmpty() ? collectionTitle : row.album;
        if (!first && album != previousAlbum)
            differentAlbums = true;
        previousAlbum = album;
        if (row.artist.isEmpty()) {
            rowError(row.listRow, UIText(QStringLiteral("NameArtistAdjustTag")));
            return ImportResult::Refused;
        }
        if (!first && row.artist != previousArtist)
            oneArtist = false;
        previousArtist = row.artist;
        if (row.title.isEmpty()) {
            rowError(row.listRow, UIText(QStringLiteral("TrackAdjustTag")));
            return ImportResult::Refused;
        }
        // Defaults of 1 only matter for the first row's total comparison; readPartOfSet sets both
        // whenever it succeeds.
        int disc = 1;
        int total = 1;
        if (!readPartOfSet(row.partOfSet, &disc, &total)) {
            rowError(row.listRow, QStringLiteral(": ") + UIText(QStringLiteral("PartOfSet")) + QStringLiteral(" '")
                                      + row.partOfSet + QLatin1Char('\''));
            return ImportResult::Refused;
        }
        if (!first && total != previousTotal)
            sameTotals = false;
        previousTotal = total;
        // Every track starts on disc 1; the parsed disc is kept aside in discs and applied only
        // when every row has the same total.
        tracks.append({row.artist, row.title, row.year, row.genre, 1});
        discs.append(disc);
    }

    // Rows from more than one album are imported under the collection's title; otherwise the
    // shared album name is used.
    const QString title = differentAlbums ? collectionTitle : previousAlbum;
    if (dialogs::MsgBox(UIText(oneArtist ? QStringLiteral("AdAlbumToDatabase")
                                         : QStringLiteral("AddCompilationToDatabase")),
                        Icon::Question, Buttons::YesNo)
        != Answer::Yes)
        return ImportResult::Declined;
    // With mixed totals, a Yes keeps every track on disc 1, so writeTracks numbers them 1..n.
    if (!sameTotals) {
        if (dialogs::MsgBox(UIText(QStringLiteral("NotCreateBoxSet")), Icon::Question, Buttons::YesNo) != Answer::Yes)
            return ImportResult::Declined;
    } else {
        for (int i = 0; i < tracks.size(); ++i)
            tracks[i].disc = discs.at(i);
    }

    connection.BeginTrans();
    try {
        qint64 titleId = 0;
        if (oneArtist) {
            const qint64 artistId = FindOrAddArtist(connection, previousArtist);
            // The duplicate check for an album matches on title and artist. Any answer but Yes,
            // Cancel included, abandons the import.
            const db::Recordset duplicate = CdTitlesNamed(connection, title, {}, artistId);
            if (duplicate.RecordCount() > 0
                && dialogs::MsgBox(UIText(QStringLiteral("QuestImpAlbPart1")) + previousArtist
                                       + UIText(QStringLiteral("QuestImpAlbPart2")) + title
                                       + UIText(QStringLiteral("QuestImpAlbPart3")),
                                   Icon::Question, Buttons::YesNoCancel)
                       != Answer::Yes) {
                // The rollback also undoes anything FindOrAddArtist wrote in this transaction.
                connection.RollbackTrans();
                dialogs::MsgBox(UIText(QStringLiteral("MsgImpCancel")), Icon::Information);
                return ImportResult::Cancelled;
            }
            titleId = NextFreeId(connection, QStringLiteral("CDTitels"));
            // "E" marks the title as an album with an artist id. The compilation branch below
            // stores "V" and no artist.
            connection.Execute(InsertCdTitleSql(), {titleId, title, artistId, QStringLiteral("E"), {}, {}});
            writeTracks(connection, tracks, titleId, artistId);
        } else {
            // A compilation is checked by title alone.
            const db::Recordset duplicate = CdTitlesNamed(connection, title);
            if (duplicate.RecordCount() > 0
                && dialogs::MsgBox(UIText(QStringLiteral("QuestImpMainTitlePart1")) + title
                                       + UIText(QStringLiteral("QuestImpMainTitlePart2")),
                                   Icon::Question, Buttons::YesNoCancel)
                       != Answer::Yes) {
                connection.RollbackTrans();
                dialogs::MsgBox(UIText(QStringLiteral("MsgImpCancel")), Icon::Information);
                return ImportResult::Cancelled;
            }
            titleId = NextFreeId(connection, QStringLiteral("CDTitels"));
            connection.Execute(InsertCdTitleSql(), {titleId, title, {}, QStringLiteral("V"), {}, {}});
            writeTracks(connection, tracks, titleId, 0);
        }
        connection.CommitTrans();
    } catch (const db::DbError& error) {
        connection.RollbackTrans();
        ShowSysError(error);
        return ImportResult::Failed;
    }
    // The callback runs only after a successful commit, and before the success message appears.
    if (afterCommit)
        afterCommit();
    dialogs::MsgBox(UIText(QStringLiteral("CDImported")), Icon::Information);
    return ImportResult::Imported;
}

} // namespace mp3
