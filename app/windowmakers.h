#pragma once

// Tells the shell how to make the windows of the subsystems it cannot link to.
void RegisterWindowMakers();
