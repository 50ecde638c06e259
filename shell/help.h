#pragma once

// Shows the help window frmHelp, not modal, making it on first use; an open one comes to the
// front.
void ShowHelp();
