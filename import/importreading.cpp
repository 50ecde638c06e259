/*
 * The file is read in two passes. Run checks that it exists, opens it once to count its lines,
 * then reopens it and hands the reader to a layout function. The layout function pulls lines,
 * reports progress against that count, checks fields and adds rows whose ids come from two FreeIds
 * sequences. Failures become a Result: Fail throws CheckFailed, which carries its text, a database
 * wait that ended is reported as WaitEnded, and any other std::exception is Failed. A guard closes
 * any open file handle on every way out of Run.
 */
#include "import/importreading.h"

#include "import/importrules.h"
#include "platform/db/connection.h"
#include "platform/files/regularfile.h"
#include "shell/fileservices.h"
#include "shell/uitext.h"

#include <stdexcept>

namespace {
// A check that failed, with its own text: the read ends at that line.
struct CheckFailed {
    QString text;
};

// Keeps the file closed whichever way the read ends.
struct OpenFile {
    // This points at the reader's handle, so the guard sees the handle as it is at the end and
    // resets it to 0.
    int* number;
    ~OpenFile()
    {
        if (*number > 0)
            CloseFile(*number);
        *number = 0;
    }
};
} // namespace

ImportReading::Result ImportReading::Run(db::Connection& connection, const QString& fileName, const Layout& layout,
                                         const Progress& progress)
{
    ImportReading reading(connection, progress);
    Result result;
    OpenFile guard{&reading.file_};
    try {
        // A missing file returns NoFile before any progress is reported.
        if (!FileExists(fileName)) {
            result.outcome = Outcome::NoFile;
            return result;
        }
        reading.report(0);

        // Refused only when the open fails and the file is not a regular file. A regular file that
        // fails to open goes on with file_ at 0, counts no lines and ends as NoLines.
        if (!OpenFileForInput(fileName, &reading.file_) && !IsRegularFile(fileName)) {
            // The refusal said what the file is: there is nothing to review.
            result.outcome = Outcome::Refused;
            return result;
        }
        if (reading.file_ > 0) {
            while (!EndOfFile(reading.file_)) {
                ReadTextLine(reading.file_);
                ++reading.lineCount_;
            }
            CloseFile(reading.file_);
        }
        // Zeroed so the guard does not close the same handle again.
        reading.file_ = 0;
        // The bar is shown full before NoLines is returned.
        if (reading.lineCount_ < 1) {
            reading.report(100);
            result.outcome = Outcome::NoLines;
            return result;
        }

        // The rows are created only after at least one line was counted.
        reading.rows_ = MakeImportRecordset();
        // A failed reopen is a run-time failure with line number 0.
        if (!OpenFileForInput(fileName, &reading.file_)) {
            reading.file_ = 0;
            throw std::runtime_error("The file can no longer be opened");
        }
        reading.lineNumber_ = 0;
        // lineCount_ is at least 1 here, so ProgressStep never divides by zero.
        layout(reading);
        CloseFile(reading.file_);
        reading.file_ = 0;
        // A read that added no rows ends as Failed at its last line number.
        if (reading.rows_->RecordCount() == 0)
            throw std::runtime_error("No rows");
        reading.rows_->MoveFirst();
        result.outcome = Outcome::Read;
        result.rows = reading.rows_;
        return result;
    } catch (const CheckFailed& check) {
        result.checkText = check.text;
    } catch (const db::DbError& error) {
        // The file is not at fault: the window tells the wait in the program's words.
        if (db::IsWaitEnded(error)) {
            result.outcome = Outcome::WaitEnded;
            result.waitEnded = error;
            return result;
        }
    } catch (const std::exception&) {
    }
    // A database error other than an ended wait also ends here.
    result.outcome = Outcome::Failed;
    // The number of the last line the layout read.
    result.lineNumber = reading.lineNumber_;
    return result;
}

void ImportReading::report(double percent) const
{
    if (progress_)
        progress_(percent);
}

bool ImportReading::AtEnd() const { return EndOfFile(file_); }

QString ImportReading::ReadLine()
{
    // Counted before reading, so lineNumber_ is the number of the line just returned.
    ++lineNumber_;
    return ReadTextLine(file_);
}

void ImportReading::ProgressStep()
{
    const double percent = lineNumber_ * 100.0 / lineCount_;
    if (percent > 100)
        throw std::runtime_error("Progress past the end of the file");
    report(percent);
}

void ImportReading::Fail(const QString& checkText) { throw CheckFailed{checkText}; }

void ImportReading::CheckYear(const QString& year)
{
    if (!IsValidImportYear(year))
        Fail(UIText("InvalidYearFound"));
}

int ImportReading::Count(const QString& line)
{
    int count = 0;
    if (!ImportCount(line, &count))
        Fail(UIText("NumberNotFound"));
    return count;
}

void ImportReading::AddRow(const QString& artist, const QString& title, const QString& genre, const QString& year,
                           const QString& mainTitle, qint64 titleId, int discNumber, int trackNumber)
{
    rows_->AddNew();
    // Each row takes the next free id from the "CompactDiscs" sequence.
    rows_->SetValue(QStringLiteral("ListIndex"), rowIds_.Next());
    rows_->SetValue(QStringLiteral("Artist"), CleanImportText(artist));
    rows_->SetValue(QStringLiteral("TrackTitle"), CleanImportText(title));
    rows_->SetValue(QStringLiteral("Genre"), CleanImportText(genre));
    // The year is stored as given, without the cleaning applied to the text fields.
    rows_->SetValue(QStringLiteral("Hitjaar"), year);
    rows_->SetValue(QStringLiteral("MainTitle"), CleanImportText(mainTitle));
    // The ids and numbers are stored as their decimal text.
    rows_->SetValue(QStringLiteral("MainTitleIndex"), QString::number(titleId));
    rows_->SetValue(QStringLiteral("DiskIndex"), QString::number(discNumber));
    rows_->SetValue(QStringLiteral("TrackIndex"), QString::number(trackNumber));
}
