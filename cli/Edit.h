#pragma once
// The command line's `edit`: one change to a pattern made through its steps (a cell, a
// step, a transform or compaction), written back as the whole file with only that
// pattern's lines changed.

#include <cstdint>
#include <cstdio>
#include <string>

namespace blinkcheck {

enum class EditOperation {
    None,
    Toggle,       // --toggle S:C
    ToggleOnce,   // --toggle-once S:C
    Set,          // --set S:VALUE
    InsertAfter,  // --insert-after S
    Delete,       // --delete S
    Mirror,       // --mirror
    Rotate,       // --rotate N
    Invert,       // --invert
    Reverse,      // --reverse
    Compact,      // --compact
};

struct EditCommand {
    std::string file;    // as given ("-" standard input)
    std::string output;  // -o OUT; "" standard output
    int startLine = 1;   // 1-based
    EditOperation operation = EditOperation::None;
    std::string option;    // the operation's option as given, for messages
    std::string argument;  // its value as given ("S:C", "S", "N"), checked against the pattern
};

// Runs command on the file's bytes. Messages go to err, the edited file to out when there is
// no OUT. Returns an exit status of RunCli: 0 done, 1 the pattern has an error (or the edit
// would give it one), 2 usage error (a step or circuit out of range names the range) or an
// unwritable output, 3 nothing to edit (no title at or after the start line).
int RunEdit(const EditCommand& command, const std::string& bytes, std::FILE* out, std::FILE* err);

}  // namespace blinkcheck
