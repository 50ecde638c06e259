#pragma once

#include <QStyle>

class QMdiSubWindow;

// Presses and lets go of the left button on a part of an MDI frame's title bar (its close button,
// its system menu), after the moves that tell the frame what is under the mouse: as a user does.
void ClickFrameTitleBar(QMdiSubWindow* frame, QStyle::SubControl part);
