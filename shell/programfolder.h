#pragma once

#include <QString>

// The folder of the program: the executable's folder, where the catalogue file lies. Tests
// move it to a temporary folder.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);
