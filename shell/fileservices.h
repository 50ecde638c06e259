#pragma once

#include <QString>
#include <QStringList>

// The file and folder services the windows use. They show their own message boxes where a
// failure is worth telling, so that callers only test the result.

// True when the path names an existing file or folder; a link counts as what it leads to, so one
// that leads nowhere is not there. * ? and [ ] are letters of the name like any other, so a name
// that holds them is found only when that very name exists. False for the empty text.
bool FileExists(const QString& path);

// True when the file system holds an entry of exactly this name, a link counted as itself (also
// one that leads nowhere): what a move to this name would replace. False for the empty text.
bool EntryExists(const QString& path);

// True when the path, blanks around it and one trailing "/" left out, names an existing folder.
// False for an empty or blank path.
bool FolderExists(const QString& path);

// Text files by number. A file is read as DecodeTextFile reads it (UTF-16 after its byte order
// mark, else UTF-8 or Windows-1252 line by line, NULs left out); a line ends at CR LF, at LF or
// at CR. A written line is UTF-8 ended by CR LF. Each open file has its own number (from 1)
// until it is closed.

// Opens a file for reading from its start. A failure shows "number : description" (critical,
// the program's title) and gives False; the number is then not usable. A file that is not a
// regular file (a FIFO, a device), one larger than 256 MB, and one that memory cannot hold are
// refused with a message naming the file instead.
bool OpenFileForInput(const QString& fileName, int* fileNumber);
// Opens a file for writing: an existing file is emptied, a missing one created. Failures as
// OpenFileForInput.
bool OpenFileForOutput(const QString& fileName, int* fileNumber);
// The next line without its end. Reading past the end or from a number that is not open for
// reading shows "number : description" (critical, titled "File Error") and gives the empty text.
QString ReadTextLine(int fileNumber);
// True when no line is left to read (also for a number that is not open).
bool EndOfFile(int fileNumber);
// Writes the text and CR LF, through to the file. A failure shows the message of ReadTextLine
// and gives False.
bool WriteTextLine(int fileNumber, const QString& text);
// Closes the file; always True.
bool CloseFile(int fileNumber);

// What a move does with an entry that already holds the target name.
enum class ExistingTarget {
    Keep,    // the move fails and both stay
    Replace, // the moved file takes its place (only when the user chose so)
};

// Why a move failed.
enum class MoveFailure {
    NameTaken,   // an entry of the target name is kept
    NameTooLong, // the file system takes no name this long
    NotAllowed,  // the folder or the file system does not allow it
    Other,       // the source is gone, the target folder is missing, or another error
};

// Moves or renames a file and returns once the move is on the disk. An entry of the target name
// is kept unless `existing` says Replace; where the file system can, the test and the move are
// one step, so a file that appears meanwhile is kept too. The result is True when the file was
// moved; a failed move leaves both files as they were, shows nothing and sets `why` when given.
bool MoveFile(const QString& source, const QString& target, ExistingTarget existing = ExistingTarget::Keep,
              MoveFailure* why = nullptr);

// The full path of every regular file matching the pattern (letter case ignored, "*" and "?")
// in the folder and its subfolders, depth first: a folder's own files, in name order, before
// those of its subfolders. A subfolder whose full path holds "Processed" is not searched and a
// file whose full path holds "SYSTEM FILES" is not taken (both with case). Every real folder is
// searched once, so a link that leads back up the tree ends there. A folder that does not exist,
// or cannot be read, gives nothing. Only regular files are taken (also through links): a FIFO or
// a device of a matching name is passed over. Entries whose names are not valid UTF-8 cannot be
// taken either; `namesNotText`, when given, gets the full paths of those that match the pattern
// or are folders, shown with replacement characters.
QStringList ScanFolder(const QString& folder, const QString& pattern, QStringList* namesNotText = nullptr);

// The folder picker (through the dialog service), starting in `startFolder`: the chosen folder
// without a trailing "/" (the root keeps its own), or the empty text when the user cancels.
QString BrowseForFolder(const QString& title, const QString& startFolder);
