#include "import/catalogueconversion.h"

#include "platform/catalogue/cataloguerules.h"
#include "platform/db/connection.h"
#include "platform/db/rowcopy.h"
#include "shell/collectionpaths.h"
#include "shell/fileservices.h"
#include "shell/programfolder.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <cmath>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
constexpr int kNotACatalogue = 26; // the engine's "file is not a database"
constexpr qint64 kEventInterval = 50; // milliseconds between events at the longest while rows are copied

const QStringList& OldTablesOfEveryGeneration()
{
    static const QStringList tables{QStringLiteral("Artiesten"), QStringLiteral("Tracks"), QStringLiteral("CDTitels"),
                                    QStringLiteral("CompactDiscs")};
    return tables;
}

// The older program ran on a system whose paths use "\": its collections' relative file names
// get this system's "/" (absolute names of that system stay as they were).
void restateFileNames(db::Connection& catalogue)
{
    db::Recordset rows =
        catalogue.OpenRecordset(QStringLiteral("select rowid as r, filename from MP3Files where instr(filename, '\\') > 0"));
    for (; !rows.IsEOF(); rows.MoveNext()) {
        const QString stored = rows.Value(QStringLiteral("filename")).toString();
        const QString name = CollectionFileName(stored);
        if (name != stored)
            catalogue.Execute(QStringLiteral("update MP3Files set filename = ? where rowid = ?"),
                              {name, rows.Value(QStringLiteral("r"))});
    }
}

// One read transaction from the first count to the last row: the counts and the rows copied are
// one state of the old file, whatever another program writes to it meanwhile (in write-ahead-log
// mode the copy reads a snapshot; otherwise the engine keeps that writer out until the copy
// ends). A copy that ends early ends the read with it, not only when the window closes.
class OldFileSnapshot {
public:
    explicit OldFileSnapshot(db::Connection& old) : old_(old) { old_.BeginTrans(); }
    ~OldFileSnapshot()
    {
        if (old_.IsOpen() && old_.TransactionLevel() > 0) {
            try {
                old_.RollbackTrans();
            } catch (const db::DbError&) {
            }
        }
    }
    OldFileSnapshot(const OldFileSnapshot&) = delete;
    OldFileSnapshot& operator=(const OldFileSnapshot&) = delete;

private:
    db::Connection& old_;
};

} // namespace

bool CatalogueHoldsNoData(db::Connection& catalogue)
{
    static const QStringList counts{
        QStringLiteral("select count(*) as aantal from artiesten"),
        QStringLiteral("select count(*) as aantal from tracks"),
        QStringLiteral("select count(*) as aantal from cdtitels"),
        QStringLiteral("select count(*) as aantal from compactdiscs"),
        QStringLiteral("select count(*) as aantal from MP3Collections"),
        QStringLiteral("select count(*) as aantal from MP3Files"),
    };
    for (const QString& sql : counts)
        if (catalogue.OpenRecordset(sql).Value(QStringLiteral("Aantal")).toLongLong() != 0)
            return false;
    return true;
}

QString FindOldCatalogue(const QString& folder)
{
    for (const char* name : {"Roridur3.qvl", "Zodarer.qvl"}) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(name));
        if (FileExists(path))
            return path;
    }
    return {};
}

QString OldCatalogueInProgramFolder() { return QDir(ProgramFolder()).filePath(QStringLiteral("Zodarer.qvl")); }

OldGeneration OldCatalogueGeneration(db::Connection& old)
{
    db::Recordset tables = old.OpenRecordset(QStringLiteral("select name from sqlite_master where type = 'table'"));
    QStringList present;
    for (tables.MoveFirst(); !tables.IsEOF(); tables.MoveNext())
        present << tables.Text(QStringLiteral("name"));
    const bool collections = present.contains(QStringLiteral("MP3Collections"), Qt::CaseInsensitive);
    const bool files = present.contains(QStringLiteral("MP3Files"), Qt::CaseInsensitive);
    if (collections && files)
        return OldGeneration::Third;
    if (!collections && !files)
        return OldGeneration::First;
    // Half the MP3 tables: copying the other half would lose rows without a word.
    throw db::DbError(kNotACatalogue, QStringLiteral("The file '%1' is not a catalogue: table %2 is missing.")
                                          .arg(old.Path(), collections ? QStringLiteral("MP3Files")
                                                                       : QStringLiteral("MP3Collections")));
}

const QList<ConversionStep>& ConversionSteps()
{
    // Parents before children: artists before tracks and titles, those before their placements,
    // collections before their files.
    static const QList<ConversionStep> steps{
        {QStringLiteral("select * from artiesten order by naam collate UNICASE"),
         InsertArtistSql(),
         {QStringLiteral("id"), QStringLiteral("naam")},
         QStringLiteral("select count(*) as aantal from artiesten"),
         QStringLiteral(" artists...."),
         QStringLiteral("% of artists conversion completed"),
         false},
        {QStringLiteral("select * from tracks order by titel collate UNICASE"),
         InsertTrackSql(),
         {QStringLiteral("id"), QStringLiteral("artiest_id"), QStringLiteral("titel"), QStringLiteral("genre"),
          QStringLiteral("hitjaar")},
         QStringLiteral("select count(*) as aantal from tracks"),
         QStringLiteral(" tracks...."),
         QStringLiteral("% of tracks conversion completed"),
         false},
        {QStringLiteral("select * from cdtitels order by titel collate UNICASE"),
         InsertCdTitleSql(),
         {QStringLiteral("id"), QStringLiteral("titel"), QStringLiteral("artiest_id"), QStringLiteral("cd_type"),
          QStringLiteral("genre"), QStringLiteral("hitjaar")},
         QStringLiteral("select count(*) as aantal from cdtitels"),
         QStringLiteral(" titles of albums and compilations...."),
         QStringLiteral("% of cd titles completed"),
         false},
        {QStringLiteral("select * from compactdiscs"),
         QStringLiteral("insert into compactdiscs(id,cdtitels_id,diskno,trackno,track_id,Opmerking) values "
                        "(?,?,?,?,?,NULL)"),
         {QStringLiteral("id"), QStringLiteral("cdtitels_id"), QStringLiteral("diskno"), QStringLiteral("trackno"),
          QStringLiteral("track_id")},
         QStringLiteral("select count(*) as aantal from compactdiscs"),
         QStringLiteral(" tracks on these albums and compilations...."),
         QStringLiteral("% of discs conversion completed"),
         false},
        {QStringLiteral("select * from MP3Collections"),
         QStringLiteral("insert into MP3Collections(id,map,album) values (?,?,?)"),
         {QStringLiteral("id"), QStringLiteral("map"), QStringLiteral("album")},
         QStringLiteral("select count(*) as aantal from MP3Collections"),
         QStringLiteral("  MP3 collections...."),
         QStringLiteral("% of MP3 collection conversion completed"),
         true},
        {QStringLiteral("select * from MP3Files"),
         QStringLiteral("insert into MP3Files(id,volgnummer,filename,collectionid) values (?,?,?,?)"),
         {QStringLiteral("id"), QStringLiteral("volgnummer"), QStringLiteral("filename"), QStringLiteral("collectionid")},
         QStringLiteral("select count(*) as aantal from MP3Files"),
         QStringLiteral("  MP3 files...."),
         QStringLiteral("% of MP3 filenames conversion completed"),
         true},
    };
    return steps;
}

QString LogTimeText() { return QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat); }

CatalogueConversion::CatalogueConversion(db::Connection& catalogue, db::Connection& old, Hooks hooks)
    : catalogue_(catalogue), old_(old), hooks_(std::move(hooks))
{
}

void CatalogueConversion::setBar(double value)
{
    bar_ = value;
    if (hooks_.bar)
        hooks_.bar(bar_);
}

void CatalogueConversion::setLog(const QString& text)
{
    // Rows whose percentage rounds alike leave the log as it was: no redraw for them.
    if (text == log_)
        return;
    log_ = text;
    if (hooks_.log)
        hooks_.log(log_);
}

void CatalogueConversion::AppendLog(const QString& line) { setLog(log_ + line + kLineEnd); }

void CatalogueConversion::events()
{
    if (hooks_.doEvents)
        hooks_.doEvents();
}

void CatalogueConversion::CancelConversion()
{
    if (!running_)
        return;
    running_ = false; // a second cancel arriving while this one lets events through finds nothing to do
    if (catalogue_.TransactionLevel() > 0)
        catalogue_.RollbackTrans();
    logCancelled();
}

void CatalogueConversion::logCancelled()
{
    AppendLog(QStringLiteral("Conversion cancelled."));
    AppendLog(QStringLiteral("Stopped at ") + LogTimeText());
}

CatalogueConversion::Outcome CatalogueConversion::Run(const QString& oldPath)
{
    QString failure;
    try {
        const Outcome outcome = copy(oldPath);
        if (outcome == Outcome::Cancelled)
            CancelConversion(); // a cancel that came before the rollback could run
        return outcome;
    } catch (const db::DbError& e) {
        // The Cancel pressed while another program held a file the copy waited for stopped
        // that wait; it cancels the copy, which says so even before it began.
        if (e.number() == db::kWaitStopped) {
            RequestCancel();
            if (!running_)
                logCancelled();
        }
        failure = e.description();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    if (cancelRequested_) {
        CancelConversion();
        return Outcome::Cancelled;
    }
    AppendLog(QStringLiteral("Fatal error: ") + failure);
    AppendLog(QStringLiteral("No data were imported."));
    AppendLog(QStringLiteral("Stopped at ") + LogTimeText());
    if (running_) {
        running_ = false;
        try {
            if (catalogue_.TransactionLevel() > 0)
                catalogue_.RollbackTrans();
        } catch (const db::DbError&) {
            // The connection already ended the transaction with the failure.
        }
    }
    return Outcome::Failed;
}

CatalogueConversion::Outcome CatalogueConversion::copy(const QString& oldPath)
{
    AppendLog(QStringLiteral("Opening old database"));
    // Read-only, so that nothing in the copy can change the file it copies from.
    old_.Open(oldPath, OldTablesOfEveryGeneration(), db::Connection::Access::ReadOnly);
    const OldFileSnapshot snapshot(old_);
    const bool third = OldCatalogueGeneration(old_) == OldGeneration::Third;

    setBar(1);
    setLog(QStringLiteral("Start at: ") + LogTimeText() + kLineEnd);
    AppendLog(QStringLiteral("Analyzing data...."));

    const QList<ConversionStep>& steps = ConversionSteps();
    QList<qint64> counts;
    qint64 total = 0;
    int bar = 1;
    for (const ConversionStep& step : steps) {
        if (step.mp3 && !third) {
            counts << 0;
            continue;
        }
        if (cancelRequested_)
            return Outcome::Cancelled;
        const qint64 n = old_.OpenRecordset(step.countSql).Value(QStringLiteral("Aantal")).toLongLong();
        counts << n;
        total += n;
        events();
        setBar(++bar);
        AppendLog(QStringLiteral("Found ") + QString::number(n) + step.foundWords);
    }
    QString base = log_;

    if (total > 0) {
        if (cancelRequested_)
            return Outcome::Cancelled;
        catalogue_.BeginTrans();
        running_ = true;
        for (int s = 0; s < steps.size(); ++s) {
            const ConversionStep& step = steps[s];
            if (step.mp3 && !third)
                continue;
            db::RowCopy rows(old_, step.select, catalogue_, step.insert, step.fields);
            const qint64 n = counts[s];
            qint64 shownPercent = -1;
            QElapsedTimer sinceEvents;
            sinceEvents.start();
            for (qint64 i = 1; i <= n; ++i) {
                rows.Read();
                if (cancelRequested_)
                    return Outcome::Cancelled;
                rows.Insert();
                setBar(bar_ + 95.0 / double(total) < 100 ? bar_ + 95.0 / double(total) : 100);
                const auto percent = qint64(std::nearbyint(double(i) * 100.0 / double(n)));
                // Events go through when the percentage shown moves and otherwise at least every
                // kEventInterval: once a row, they took much of the copy's time.
                const bool moved = percent != shownPercent;
                if (moved) {
                    shownPercent = percent;
                    setLog(base + QString::number(percent) + step.doneWords + kLineEnd);
                }
                if (moved || sinceEvents.hasExpired(kEventInterval)) {
                    events();
                    sinceEvents.restart();
                }
            }
            events();
            base = log_;
        }
        if (third)
            restateFileNames(catalogue_);
        // A cancel while the last table's events went through has rolled everything back.
        if (cancelRequested_)
            return Outcome::Cancelled;
        catalogue_.CommitTrans();
        running_ = false;
        if (hooks_.afterCommit)
            hooks_.afterCommit();
    } else {
        setBar(100);
    }
    old_.Close();
    AppendLog(QStringLiteral("Ready at ") + LogTimeText());
    return total > 0 ? Outcome::Copied : Outcome::NothingToCopy;
}
