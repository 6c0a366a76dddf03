#pragma once
// Seams for tests of the real program, active only with BLINKCHECK_TEST=1 set.

namespace blinkcheck {

class MainWindow;

// When BLINKCHECK_TEST_SAVE names a file, runs the save button's handler once the event
// loop starts, with that file as its dialog's answer. Does nothing otherwise.
void RunTestHooks(MainWindow& window);

}  // namespace blinkcheck
