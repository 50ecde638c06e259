#pragma once

#include <QStringList>

// The POSIX locks this process holds on the files at `paths`, as the kernel lists them in
// /proc/locks (another process sees these; the process's own view of its locks is no proof).
int LocksHeldOn(const QStringList& paths);

// Those of `paths` on which this process holds a lock. Closing any descriptor of a file drops every
// lock of the process on it, so a file missing here that was listed before has lost them; the count
// itself moves with the engine's read marks.
QStringList FilesLocked(const QStringList& paths);
