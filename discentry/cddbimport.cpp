#include "discentry/cddbimport.h"

#include "platform/catalogue/cataloguerules.h"
#include "platform/db/connection.h"
#include "platform/dialogs/errortext.h"
#include "platform/dialogs/messageservice.h"
#include "platform/text/numbertext.h"
#include "shell/errormessages.h"
#include "shell/uitext.h"

#include <optional>

namespace {

// Jet's number for a value its column cannot take.
constexpr int TypeMismatchError = int(0x80040E07u);

bool blank(const QString& text) { return text.trimmed().isEmpty(); }

std::optional<int> wholeNumber(const QString& text)
{
    int value = 0;
    if (!text::ToInt32(text, &value))
        return std::nullopt;
    return value;
}

void critical(const char* key) { dialogs::MsgBox(UIText(key), dialogs::Icon::Critical); }

bool askYesNo(const QString& text, const QString& title = {})
{
    return dialogs::MsgBox(text, dialogs::Icon::Question, dialogs::Buttons::YesNo, title) == dialogs::Answer::Yes;
}

// Blank texts are stored as NULL, others as typed.
QVariant textOrNull(const QString& text) { return blank(text) ? QVariant() : QVariant(text); }

// Years are numbers in the catalogue; a text that is no whole number cannot be stored.
QVariant yearOrNull(const QString& text)
{
    if (blank(text))
        return {};
    if (const std::optional<int> year = wholeNumber(text))
        return *year;
    throw db::DbError(TypeMismatchError, QStringLiteral("Data type mismatch in criteria expression. (%1)").arg(text));
}

QString placeholderIfBlank(const QString& text) { return blank(text) ? QStringLiteral("?") : text; }

// An import's work with its transaction: a failure rolls back what it began and is shown.
class ImportRun {
public:
    ImportRun(db::Connection& connection, const CddbImportData& data)
        : conn(connection), data(data), discNo(wholeNumber(data.discNumber).value_or(0)),
          total(wholeNumber(data.totalInSet).value_or(0)), startLevel_(connection.TransactionLevel())
    {
    }

    CddbImportResult run(const std::function<CddbImportResult()>& work)
    {
        try {
            return work();
        } catch (const db::DbError& e) {
            try {
                while (conn.TransactionLevel() > startLevel_)
                    conn.RollbackTrans();
            } catch (const db::DbError&) {
                // The failure shown below is the one the user needs to see.
            }
            if (!ReportDeletedElsewhere(e) && !ReportLockWaitEnded(e))
                dialogs::MsgBox(NumberHyphenText(e.number(), e.description()), dialogs::Icon::Critical,
                                dialogs::Buttons::OK, UIText("MsgSysErr"));
            return CddbImportResult::Stopped;
        }
    }

    // The title of a later disc: the one title of the type (and of the album's artist, when it is
    // valid) with this title, else the user's choice; no id when there is none.
    LoadedTitle laterDiscTitle(const QString& cdType, const QVariant& artistId, const ChooseCdTitle& chooseTitle)
    {
        const db::Connection::WriteMark listedAt = conn.OthersWriteMark();
        const db::Recordset sameTitle = CdTitlesNamed(conn, data.title, cdType, artistId);
        if (sameTitle.RecordCount() == 1)
            return LoadedTitle::Listed(cdType == QLatin1String("V") ? LoadedTitle::Of::Compilation
                                                                    : LoadedTitle::Of::Album,
                                       sameTitle.Value(0).toLongLong(), data.title, listedAt);
        return chooseTitle ? chooseTitle(data.title, cdType) : LoadedTitle();
    }

    // Begins the transaction of a later disc of a stored title: the title, chosen while another
    // program could still delete it or give its id to a new title, must still be the one chosen,
    // and the disc must fit. False, with the transaction rolled back, when it does not fit.
    bool beginLaterDisc(const LoadedTitle& title)
    {
        conn.BeginTrans();
        // The disc is added: nothing of the title is replaced, so only whether it is still the
        // title chosen matters.
        CheckStoredTitle(conn, title);
        if (laterDiscNumberFits(title.Id()))
            return true;
        conn.RollbackTrans();
        return false;
    }

    // A later disc must be the next disc of its title and lie within its set. A title without
    // any disc yet takes disc 1 first, so that a set's discs stay numbered without gaps.
    bool laterDiscNumberFits(qint64 titleId)
    {
        const QVariant next = conn.Scalar(
            QStringLiteral("select max(diskno) + 1 as volgnr from CompactDiscs where cdtitels_id = ?"), {titleId});
        const qint64 volgnr = next.isValid() ? next.toLongLong() : 1;
        if (volgnr > total) {
            critical("MsgTotalInSetAlreadyInDatabase");
            return false;
        }
        if (volgnr != discNo) {
            dialogs::MsgBox(UIText("MsgWrongDiscNumberPart1") + QString::number(volgnr) + UIText("MsgWrongDiscNumberPart2"),
                            dialogs::Icon::Critical);
            return false;
        }
        return true;
    }

    // Every track row becomes a track (found or added) and a placement on disc `discNo` of the
    // title; `albumArtistId` is the artist of every track of an album, 0 for a compilation.
    CddbImportResult writeTracks(qint64 titleId, qint64 albumArtistId)
    {
        db::Recordset tracks = data.tracks;
        if (tracks.RecordCount() == 0) {
            critical("MsgNoTracks");
            conn.RollbackTrans();
            return CddbImportResult::Stopped;
        }
        const QString questionTitle = data.compilation ? QStringLiteral("Wijzigen track") : QString();
        for (tracks.MoveFirst(); !tracks.IsEOF(); tracks.MoveNext()) {
            const QString number = tracks.Text(QStringLiteral("Nr"));
            const QString title = placeholderIfBlank(tracks.Text(QStringLiteral("Titel")));
            const QVariant genre = textOrNull(tracks.Text(QStringLiteral("Genre")));
            const QVariant year = yearOrNull(tracks.Text(QStringLiteral("Hitjaar")));
            QString artist = data.albumArtist;
            qint64 artistId = albumArtistId;
            if (data.compilation) {
                artist = placeholderIfBlank(tracks.Text(QStringLiteral("Artiest")));
                artistId = FindOrAddArtist(conn, artist);
            }
            const TrackLookup track = FindOrAddTrack(conn, artistId, title, genre, year);
            if (track.reused)
                UpdateSharedTrack(conn, track.id, titleId, genre, year, track.storedGenre, track.storedHitYear, [&] {
                    return askYesNo(UIText("QuestUpdateTrackPart1") + number + UIText("QuestUpdateTrackPart2") + artist +
                                        UIText("QuestUpdateTrackPart3"),
                                    questionTitle);
                });
            const qint64 placementId = NextFreeId(conn, QStringLiteral("CompactDiscs"));
            conn.Execute(QStringLiteral("insert into CompactDiscs (id, cdtitels_id, diskno, trackno, track_id, opmerking) "
                                        "values (?, ?, ?, ?, ?, NULL)"),
                         {placementId, titleId, discNo, wholeNumber(number).value_or(0), track.id});
        }
        conn.CommitTrans();
        return CddbImportResult::Imported;
    }

    db::Connection& conn;
    const CddbImportData& data;
    const int discNo;
    const int total;

private:
    const int startLevel_;
};

} // namespace

CddbImportCheck CheckCddbImport(const CddbImportData& data)
{
    CddbImportCheck check;
    const auto stop = [&check](const char* key) {
        check.messageKey = QString::fromLatin1(key);
        return check;
    };
    if (data.discNumber.isEmpty())
        return stop("MsgDiscNoEmpty");
    if (data.totalInSet.isEmpty())
        return stop("MsgTotalDiscsEmpty");
    // Numbers that are no whole numbers are as unusable as numbers out of range.
    const std::optional<int> discNo = wholeNumber(data.discNumber);
    if (!discNo || *discNo < 1)
        return stop("MsgInvalidDiscNo");
    const std::optional<int> total = wholeNumber(data.totalInSet);
    if (!total || *total < *discNo)
        return stop("InvalidDiscValues");
    if (data.compilation) {
        if (blank(data.title))
            return stop("MsgCompTitleEmpty");
    } else {
        if (blank(data.albumArtist))
            return stop("MsgArtistEmpty");
        if (blank(data.title))
            return stop("MsgTitleEmpty");
    }
    db::Recordset tracks = data.tracks;
    for (tracks.MoveFirst(); !tracks.IsEOF() && !check.incomplete; tracks.MoveNext())
        check.incomplete = blank(tracks.Text(QStringLiteral("Titel"))) ||
                           (data.compilation && blank(tracks.Text(QStringLiteral("Artiest"))));
    return check;
}

CddbImportResult ImportCddbCompilation(db::Connection& connection, const CddbImportData& data,
                                       const ChooseCdTitle& chooseTitle)
{
    ImportRun import(connection, data);
    return import.run([&] {
        db::Connection& conn = import.conn;
        if (import.discNo > 1) {
            if (conn.Scalar(QStringLiteral("select count(*) as aantal from CDTitels where cd_type = 'V'")).toLongLong() == 0) {
                critical("MsgCDTypeNotInDatabase");
                return CddbImportResult::Stopped;
            }
            const LoadedTitle title = import.laterDiscTitle(QStringLiteral("V"), QVariant(), chooseTitle);
            if (title.Id() == 0 || !import.beginLaterDisc(title))
                return CddbImportResult::Stopped;
            return import.writeTracks(title.Id(), 0);
        }
        if (CdTitlesNamed(conn, data.title, QStringLiteral("V")).RecordCount() > 0 &&
            !askYesNo(UIText("QuestImportSameCompTitle")))
            return CddbImportResult::Stopped;
        const QVariant genre = textOrNull(data.genre);
        const QVariant year = yearOrNull(data.year);
        conn.BeginTrans();
        const qint64 titleId = NextFreeId(conn, QStringLiteral("CDTitels"));
        conn.Execute(InsertCdTitleSql(), {titleId, data.title, {}, QStringLiteral("V"), genre, year});
        return import.writeTracks(titleId, 0);
    });
}

CddbImportResult ImportCddbAlbum(db::Connection& connection, const CddbImportData& data, const ChooseCdTitle& chooseTitle)
{
    ImportRun import(connection, data);
    return import.run([&] {
        db::Connection& conn = import.conn;
        if (import.discNo > 1) {
            const db::Recordset artists =
                ArtistsNamed(conn, data.albumArtist);
            if (artists.RecordCount() != 1) {
                critical("MsgFirstCD");
                return CddbImportResult::Stopped;
            }
            const qint64 artistId = artists.Value(0).toLongLong();
            const LoadedTitle title = import.laterDiscTitle(QStringLiteral("E"), artistId, chooseTitle);
            if (title.Id() == 0 || !import.beginLaterDisc(title))
                return CddbImportResult::Stopped;
            return import.writeTracks(title.Id(), artistId);
        }
        conn.BeginTrans();
        const qint64 artistId = FindOrAddArtist(conn, data.albumArtist);
        if (CdTitlesNamed(conn, data.title, QStringLiteral("E"), artistId).RecordCount() > 0 &&
            !askYesNo(UIText("QuestImportSameAlbum"))) {
            conn.RollbackTrans();
            return CddbImportResult::Stopped;
        }
        const qint64 titleId = NextFreeId(conn, QStringLiteral("CDTitels"));
        conn.Execute(InsertCdTitleSql(),
                     {titleId, data.title, artistId, QStringLiteral("E"), textOrNull(data.genre), yearOrNull(data.year)});
        return import.writeTracks(titleId, artistId);
    });
}
