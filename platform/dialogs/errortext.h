#pragma once

#include <QString>

// "n - description": the error format of the program's system-error boxes, shared by the
// program and its component libraries.
QString NumberDashText(int number, const QString& description);
