#pragma once

#include <QString>

// "n - description": the error format of the program's system-error boxes, shared by the
// program and its component libraries.
QString NumberDashText(int number, const QString& description);

// "n-description": the same without blanks, the format of the disc entry windows' boxes.
QString NumberHyphenText(int number, const QString& description);
