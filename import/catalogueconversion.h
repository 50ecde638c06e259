#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
}

// The copy of an older catalogue file into the current, empty catalogue: every row of every
// table, with its own id, in one transaction. The old file is only read.

// True when none of the catalogue's six tables holds a row.
bool CatalogueHoldsNoData(db::Connection& catalogue);

// The old catalogue in a folder: "Roridur3.qvl" before "Zodarer.qvl"; empty when neither is there.
QString FindOldCatalogue(const QString& folder);
QString OldCatalogueInProgramFolder(); // the program folder's "Zodarer.qvl"

// First-generation files hold artists, tracks, titles and placements; third-generation files
// also the MP3 collections and their files. The tables the file holds tell them apart.
enum class OldGeneration { First, Third };
OldGeneration OldCatalogueGeneration(db::Connection& old);

// One table of the copy: the old rows, the insert of one row with the named values bound, and
// the words of the log lines.
struct ConversionStep {
    QString select;
    QString insert;
    QStringList fields;
    QString countSql;
    QString foundWords;  // "Found " + count + foundWords
    QString doneWords;   // percentage + doneWords
    bool mp3 = false;    // third generation only
};
const QList<ConversionStep>& ConversionSteps();

class CatalogueConversion {
public:
    enum class Outcome { Copied, NothingToCopy, Cancelled, Failed };

    // What the window does between the steps: let events through, show the bar (0 to 100) and
    // the log's whole text, and, after the commit, tell the other windows.
    struct Hooks {
        std::function<void()> doEvents;
        std::function<void(double)> bar;
        std::function<void(const QString&)> log;
        std::function<void()> afterCommit;
    };

    CatalogueConversion(db::Connection& catalogue, db::Connection& old, Hooks hooks);

    // Opens the old file, counts its rows and copies them. Any failure, unless a cancel was
    // asked for, is logged ("Fatal error: ...") and rolls the copy back.
    Outcome Run(const QString& oldPath);

    void RequestCancel() { cancelRequested_ = true; }
    bool CancelRequested() const { return cancelRequested_; }
    bool Running() const { return running_; } // the copy's transaction is open
    // Rolls the open copy back at once and logs it; nothing when no copy is open.
    void CancelConversion();

    const QString& LogText() const { return log_; }
    double BarValue() const { return bar_; }
    void AppendLog(const QString& line);

private:
    Outcome copy(const QString& oldPath);
    void logCancelled();
    void setBar(double value);
    void setLog(const QString& text);
    void events();

    db::Connection& catalogue_;
    db::Connection& old_;
    Hooks hooks_;
    QString log_;
    double bar_ = 0;
    bool cancelRequested_ = false;
    bool running_ = false;
};

// The current date and time as the log writes them.
QString LogTimeText();
