#pragma once
// Edits of a pattern through its steps, each the smallest change to its text: a literal
// rewritten in its own notation, a LOOP split around one pass, a line copied or deleted,
// the items of blocks reordered. Indentation, comments and LOOPs stay as the author wrote
// them, and every character the edit does not change stays as it is.
//
// Steps and circuits are 0-based here; errors (EditError) name them 1-based, as the chart
// counts them. An edit is a TextEdit: splices covering only the characters that change, a
// moved or re-made line a copy of the old text's own, so a front end applies it to its
// editor's text as one undoable change (EditorChanges) and rebuilds the StepMap from the
// new text; the CLI applies it to the file's bytes (ApplyTextEdit).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "StepMap.h"
#include "TextEdit.h"

namespace blinkcheck {

// The pattern's lines as ReplaceLines reads them (valid while map lives).
OldText TextOf(const StepMap& map);

// A run of body lines, first to last inclusive (0-based, the whole text's lines).
struct LineRange {
    int first = 0;
    int last = 0;
};

// Flips circuit of step in every pass: the step's literal rewritten, on its line alone.
// Throws EditError: StepOutOfRange, CircuitOutOfRange, LiteralUnwritable.
TextEdit ToggleCircuit(const StepMap& map, std::int64_t step, int circuit);

// Flips circuit of this step alone: each LOOP around it that repeats is split into the
// passes before, this pass written out and the passes after (a part of one pass is written
// out, a part of none left out), from the outermost such LOOP in. With one LOOP around the
// step only that LOOP is split. The comment of a LOOP split goes with the first part that is
// a LOOP, its END's with the last; where no part is one, each stays on a line of its own.
// Throws as ToggleCircuit.
TextEdit ToggleCircuitOnce(const StepMap& map, std::int64_t step, int circuit);

// Sets step's whole value (every pass), in its literal's notation. Throws as ToggleCircuit.
TextEdit SetStep(const StepMap& map, std::int64_t step, std::uint8_t value);

// Inserts a copy of step's line (without its comment) after it: a new step after every pass
// of it. Throws EditError StepOutOfRange.
TextEdit InsertStepAfter(const StepMap& map, std::int64_t step);

// Deletes step's line (every pass); a LOOP left with no step line goes with its END (the
// other lines inside it stay). Throws EditError StepOutOfRange.
TextEdit DeleteStep(const StepMap& map, std::int64_t step);

// Transforms of the body, or of range in it. Each keeps every line and comment;
// bits from the pattern's circuit count up stay as they were. The first three rewrite the
// literals in their notations; reverse moves lines. Throws EditError: NotWholeItems for a
// range outside the body (reverse: one that is not whole items of one block),
// LiteralUnwritable.
// Circuit i becomes circuit Circuits() - 1 - i.
TextEdit MirrorCircuits(const StepMap& map, std::optional<LineRange> range = std::nullopt);
// Circuit i becomes circuit (i + by) mod Circuits(); by may be negative.
TextEdit RotateCircuits(const StepMap& map, int by, std::optional<LineRange> range = std::nullopt);
// Every circuit flipped.
TextEdit InvertCircuits(const StepMap& map, std::optional<LineRange> range = std::nullopt);
// Time reversed: the items of every block in reverse order, LOOP counts kept. Lines that
// are no step and no LOOP (comments, blanks) go with the item after them; those at a
// block's end stay there. A LOOP that the pattern's end closed stays without an END, unless
// it comes to stand before other items of its block: there alone it gets an END, a line more.
TextEdit ReverseTime(const StepMap& map, std::optional<LineRange> range = std::nullopt);

}  // namespace blinkcheck
