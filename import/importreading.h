#pragma once

#include "platform/catalogue/cataloguerules.h"
#include "platform/db/dberror.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace db {
class Connection;
class Recordset;
} // namespace db

// The frame that every import layout reads on: the file read twice (once to count its lines,
// once to parse them), the ids the rows will get, the progress, the rows, the checks' failures.
// It has no window: the reading window hands in what to do with the progress.
class ImportReading {
public:
    using Progress = std::function<void(double percent)>;

    // The layout's own loop. It reads with ReadLine until AtEnd, adds rows, and calls Fail when
    // a check fails; any other exception is a run-time failure of the read.
    using Layout = std::function<void(ImportReading&)>;

    enum class Outcome {
        Read,    // rows made, positioned on the first
        NoFile,  // the file does not exist: nothing read, nothing said
        NoLines, // the file could not be opened or has no lines
        Refused, // not a regular file (a FIFO, a device, a folder): refused with a message
        Failed,  // a check or a run-time failure stopped the read
        WaitEnded // the catalogue's ids waited for another program, and that wait ended
    };
    struct Result {
        Outcome outcome = Outcome::NoFile;
        int lineNumber = 0;  // of the line that failed
        QString checkText;   // the failed check's text; empty for a run-time failure
        std::shared_ptr<db::Recordset> rows; // only for Read
        std::optional<db::DbError> waitEnded; // only for WaitEnded: the failure to tell
    };

    // Reads the file in one layout. The ids come from the catalogue, nothing is written to it.
    static Result Run(db::Connection& connection, const QString& fileName, const Layout& layout,
                      const Progress& progress = {});

    // For the layouts.
    bool AtEnd() const;
    QString ReadLine();              // the next line; past the end the line service's message and ""
    void ProgressStep();             // for the line read last; past 100 % a run-time failure
    [[noreturn]] void Fail(const QString& checkText);
    void CheckYear(const QString& year); // "InvalidYearFound" unless a valid year or none
    int Count(const QString& line);       // the count rule: "NumberNotFound" unless numeric
    qint64 NewTitleId() { return titleIds_.Next(); } // the id of the next title, one after another
    void AddRow(const QString& artist, const QString& title, const QString& genre, const QString& year,
                const QString& mainTitle, qint64 titleId, int discNumber, int trackNumber);

private:
    ImportReading(db::Connection& connection, const Progress& progress)
        : progress_(progress), rowIds_(connection, QStringLiteral("CompactDiscs")),
          titleIds_(connection, QStringLiteral("CDTitels"))
    {
    }
    void report(double percent) const;

    Progress progress_;
    int file_ = 0;
    int lineCount_ = 0;
    int lineNumber_ = 0;
    FreeIds rowIds_;
    FreeIds titleIds_;
    std::shared_ptr<db::Recordset> rows_;
};

// The four layouts, one reader each.
void ReadVerzamelGenest(ImportReading& reading); // compilations, one field per line
void ReadEnkelGenest(ImportReading& reading);    // albums, one field per line
void ReadVerzamelPlat(ImportReading& reading);   // compilations, one line per track
void ReadEnkelPlat(ImportReading& reading);      // albums, one line per track
