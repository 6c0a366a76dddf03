#pragma once
// How the program ends: the settings are written whenever the process exits
// normally, and a termination signal closes the windows through the event loop.

namespace blinkcheck {

// Hooks FinalizeSettings to the process's normal exit (std::atexit), so that an exit
// the GUI toolkit makes by itself, as when the X connection is lost, still writes the
// settings. Call once, early in main.
void SaveSettingsAtExit();

// Makes SIGTERM, SIGINT and SIGHUP close every window through the event loop, so the
// program ends in the same order as when its window is closed; QApplication::exec
// then returns 128 + the signal's number. A second such signal ends the program at
// once; one ignored when the program starts (nohup) stays ignored. Call once, after
// the QApplication exists.
void CloseWindowsOnSignals();

// 128 + the number of the termination signal that asked the program to end, or 0.
// A signal taken in a dialog's event loop before the main one runs (a start-up error
// box) ends that loop, which cannot pass the request on: main checks this before it
// runs its own loop.
int ExitRequested();

}  // namespace blinkcheck
