#pragma once

class QLabel;
class QProgressBar;
class QWidget;

// What the four windows of an import share.

// The main window's Import menu item (and with it the toolbar's import button): off while an
// import is under way. Nothing happens without a main window.
void SetImportEnabled(bool enabled);

// The main window's mouse pointer (forms::vbHourglass or forms::vbDefault), when there is one.
void SetMainPointer(int pointer);

// Unloads a window of the import, with the frame it has inside the main window.
void CloseImportWindow(QWidget* window);

// Places a window at a third of the main window's width and height.
void PlaceAtMainThird(QWidget* window);

// Shows how far the work is: the bar keeps the fraction, the label the rounded percentage
// (halves to even) followed by the text of `key`; then lets pending events through.
void ShowProgress(QProgressBar* bar, QLabel* label, double percent, const char* key);
