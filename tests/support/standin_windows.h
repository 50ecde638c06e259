#pragma once

// Registers a plain stand-in maker for each window the program opens by name, so that a test
// executable without that window's subsystem still runs the shell end to end. A test that needs
// the real window (or a double of its own) registers its maker over the stand-in.
void RegisterStandInWindows();
