#pragma once
// Edits of a pattern through its steps, each the smallest change to its text: a literal
// rewritten in its own notation, a LOOP split around one pass, a line copied or deleted,
// the items of blocks reordered. Indentation, comments and LOOPs stay as the author wrote
// them, and every line the edit does not touch stays byte for byte.
//
// Steps and circuits are 0-based here; errors (EditError) name them 1-based, as the chart
// counts them. An edit is one replacement of a run of lines, so a front end applies it as
// one undoable change and rebuilds the StepMap from the new text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "StepMap.h"

namespace blinkcheck {

// Lines first .. first + count - 1 of the text (0-based, the whole text's lines) replaced by
// lines (CP932, without line ends). count 0 inserts before first; no lines deletes.
struct LineEdit {
    int first = 0;
    int count = 0;
    std::vector<std::string> lines;
    // Whether applying it changes nothing.
    bool Empty() const { return count == 0 && lines.empty(); }
};

// A run of body lines, first to last inclusive (0-based, the whole text's lines).
struct LineRange {
    int first = 0;
    int last = 0;
};

// Flips circuit of step in every pass: the step's literal rewritten, exactly one line.
// Throws EditError: StepOutOfRange, CircuitOutOfRange, LiteralUnwritable.
LineEdit ToggleCircuit(const StepMap& map, std::int64_t step, int circuit);

// Flips circuit of this step alone: each LOOP around it that repeats is split into the
// passes before, this pass written out and the passes after (a part of one pass is written
// out, a part of none left out), from the outermost such LOOP in. With one LOOP around the
// step only that LOOP is split. Throws as ToggleCircuit.
LineEdit ToggleCircuitOnce(const StepMap& map, std::int64_t step, int circuit);

// Sets step's whole value (every pass), in its literal's notation. Throws as ToggleCircuit.
LineEdit SetStep(const StepMap& map, std::int64_t step, std::uint8_t value);

// Inserts a copy of step's line (without its comment) after it: a new step after every pass
// of it. Throws EditError StepOutOfRange.
LineEdit InsertStepAfter(const StepMap& map, std::int64_t step);

// Deletes step's line (every pass); a LOOP left with no step line goes with its END (the
// other lines inside it stay). Throws EditError StepOutOfRange.
LineEdit DeleteStep(const StepMap& map, std::int64_t step);

// Transforms of the body, or of range in it. Each keeps the line count and every comment;
// bits from the pattern's circuit count up stay as they were. The first three rewrite the
// literals in their notations; reverse moves lines. Throws EditError: NotWholeItems for a
// range outside the body (reverse: one that is not whole items of one block),
// LiteralUnwritable.
// Circuit i becomes circuit Circuits() - 1 - i.
LineEdit MirrorCircuits(const StepMap& map, std::optional<LineRange> range = std::nullopt);
// Circuit i becomes circuit (i + by) mod Circuits(); by may be negative.
LineEdit RotateCircuits(const StepMap& map, int by, std::optional<LineRange> range = std::nullopt);
// Every circuit flipped.
LineEdit InvertCircuits(const StepMap& map, std::optional<LineRange> range = std::nullopt);
// Time reversed: the items of every block in reverse order, LOOP counts kept. Lines that
// are no step and no LOOP (comments, blanks) go with the item after them; those at a
// block's end stay there. A LOOP that the pattern's end closed gets an END of its own.
LineEdit ReverseTime(const StepMap& map, std::optional<LineRange> range = std::nullopt);

// Bytes (a pattern file, lines as ByteLines reads them) with edit applied: the lines
// outside it stay byte for byte, each with its own line end; new lines take the line ends
// of the lines they replace, in order (then that of the last of them, or of the line
// before). Whatever follows the text (a zero byte and the rest) is kept.
std::string ApplyLineEdit(std::string_view bytes, const LineEdit& edit);

// edit's new lines joined by separator (a front end's editor text, "\n" between lines).
std::string JoinLines(const LineEdit& edit, std::string_view separator);

}  // namespace blinkcheck
