#pragma once

class QWidget;

// Places a tag window at a quarter of the main window's inner width and height, over the main
// window (left alone when there is no main window).
void PlaceAtQuarterOfMainWindow(QWidget* window);
