#pragma once

// Runs the current test again in a child process of this test program, into which the shared
// library `library` is preloaded (one that makes the system behave as some file systems do), and
// checks that the test passes there. Returns false in that child, where the test goes on with its
// body, and true in the test that started it, which has nothing left to do.
bool RanInPreloadedChild(const char* library);
