#pragma once
// Exit statuses of blinkcheck-cli, for every command.

namespace blinkcheck {

enum CliExit : int {
    ExitDone = 0,
    ExitPatternError = 1,  // the pattern has an error (message names the line)
    ExitUsage = 2,         // bad arguments, unreadable input or unwritable output
    ExitNothingToCompile = 3,
};

}  // namespace blinkcheck
