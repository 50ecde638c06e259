#pragma once

#include <QStringList>

class QWidget;

// What a user would see cut on a shown window: every caption, label or button text wider than
// its control, as "object name: text".
QStringList CutTexts(QWidget* window);
