#pragma once

#include <QStringList>

// The POSIX locks this process holds on the files at `paths`, as the kernel lists them in
// /proc/locks (another process sees these; the process's own view of its locks is no proof).
int LocksHeldOn(const QStringList& paths);
