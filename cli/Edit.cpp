/*
 * Carries out one pattern edit from the command line on the bytes of a file and writes the whole
 * edited text to a file or a stream. RunEdit builds a StepMap of the pattern, MakeEdit checks the
 * command's argument against that map and turns it into a TextEdit, and the edit is then applied
 * to the original bytes. The result is counted as a pattern before it is written, so an edit that
 * breaks the pattern yields no output. Failures below RunEdit travel as exceptions, and it turns
 * them into one message and an exit status.
 */
#include "Edit.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

#include "Compaction.h"
#include "EnglishMessages.h"
#include "ExitCodes.h"
#include "PatternCompiler.h"
#include "PatternEdits.h"
#include "PatternLine.h"
#include "SafeFile.h"
#include "StepMap.h"

namespace blinkcheck {

namespace {

// Carries the exit status and the finished message to the handler at the end of RunEdit. It has no
// std::exception base, so only a handler naming this type, or a catch-all, stops it.
struct EditFailure {
    int status;
    std::string message;
};

// Throws in every case, which lets callers go on as if the checked value were good and lets
// MakeEdit end without a return. The argument is echoed with its control characters escaped.
[[noreturn]] void Usage(const EditCommand& c, const std::string& problem)
{
    throw EditFailure{ExitUsage, EscapeControls(c.option + " " + c.argument) + ": " + problem};
}

// The whole text must be digits with an optional minus: "12x" stops from_chars before the end,
// while "", "+3" and " 3" fail at the start. A number too large for 64 bits is refused too.
std::int64_t WholeNumber(const EditCommand& c, std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        Usage(c, "\"" + std::string(text) + "\" is not a whole number");
    }
    return value;
}

// S of "S" or "S:REST", 1-based, checked against the pattern (0-based on return).
std::int64_t StepOf(const EditCommand& c, const StepMap& map, std::string_view text)
{
    // With 8 steps, "1" returns 0 and "8" returns 7, while "0" and "9" are refused.
    const std::int64_t step = WholeNumber(c, text);
    if (step < 1 || step > map.StepCount()) {
        ErrorInfo info;
        info.kind = ErrorKind::StepOutOfRange;
        info.value = step;
        info.limit = map.StepCount();
        Usage(c, ErrorProblem(info));
    }
    return step - 1;
}

// "S:X" split at its colon.
std::pair<std::string_view, std::string_view> Pair(const EditCommand& c, const char* second)
{
    const std::string_view text = c.argument;
    // Only the first colon splits, so "3:1:2" gives "3" and "1:2", and the second part then fails
    // as a number. Both views point into the command's argument and own nothing.
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) Usage(c, std::string("needs S:") + second);
    return {text.substr(0, colon), text.substr(colon + 1)};
}

TextEdit MakeEdit(const EditCommand& c, const StepMap& map)
{
    switch (c.operation) {
        case EditOperation::Toggle:
        case EditOperation::ToggleOnce: {
            const auto [stepText, circuitText] = Pair(c, "C");
            const std::int64_t step = StepOf(c, map, stepText);
            const std::int64_t circuit = WholeNumber(c, circuitText);
            if (circuit < 1 || circuit > map.Circuits()) {
                ErrorInfo info;
                info.kind = ErrorKind::CircuitOutOfRange;
                info.value = circuit;
                info.limit = map.Circuits();
                Usage(c, ErrorProblem(info));
            }
            // The range check above makes the cast lossless; circuit 1 becomes index 0.
            const int index = static_cast<int>(circuit - 1);
            return c.operation == EditOperation::Toggle ? ToggleCircuit(map, step, index)
                                                        : ToggleCircuitOnce(map, step, index);
        }
        case EditOperation::Set: {
            const auto [stepText, valueText] = Pair(c, "VALUE");
            const std::int64_t step = StepOf(c, map, stepText);
            // The value in any notation of the language, read as the language reads it.
            const std::optional<std::int32_t> value = ReadWholeNumber(valueText);
            // The bound must come before the cast to 8 bits, where 256 would turn into 0.
            if (!value || *value < 0 || *value > 255) {
                Usage(c, "VALUE needs a number in 0..255 (1110B, 0EH, $0E, 0x0E, 0b1110 or 14)");
            }
            return SetStep(map, step, static_cast<std::uint8_t>(*value));
        }
        case EditOperation::InsertAfter:
            return InsertStepAfter(map, StepOf(c, map, c.argument));
        case EditOperation::Delete:
            return DeleteStep(map, StepOf(c, map, c.argument));
        case EditOperation::Mirror:
            return MirrorCircuits(map);
        case EditOperation::Rotate: {
            const std::int64_t by = WholeNumber(c, c.argument);
            // Bounded so that the 64-bit number fits the int that RotateCircuits takes; negative
            // counts are allowed.
            if (by < -1000000 || by > 1000000)
                Usage(c, "N needs a whole number in -1000000..1000000");
            return RotateCircuits(map, static_cast<int>(by));
        }
        case EditOperation::Invert:
            return InvertCircuits(map);
        case EditOperation::Reverse:
            return ReverseTime(map);
        case EditOperation::Compact:
            return CompactPattern(map).edit;
        case EditOperation::None:
            break;
    }
    // Reached for None; no other listed operation leaves the switch by break.
    Usage(c, "no edit given");
}

}  // namespace

int RunEdit(const EditCommand& command, const std::string& bytes, std::FILE* out, std::FILE* err)
{
    const std::string shown = EscapeControls(ShownFileName(command.file));
    try {
        // Declared outside the block below because both must outlive the map: the edit is applied,
        // and the title line is used for the count, after the map is destroyed.
        TextEdit edit;
        int titleLine = 0;
        {
            std::optional<StepMap> map;
            try {
                // The map holds the pattern's lines: the file's lines go once it is made.
                const ByteLines lines(bytes);
                // Build takes a 0-based line, so a start line of 1 becomes 0.
                map = StepMap::Build(lines, command.startLine - 1);
            } catch (const PatternError& e) {
                throw EditFailure{ExitPatternError, shown + ": " + EnglishErrorMessage(e.Info())};
            }
            if (!map) {
                throw EditFailure{ExitNothingToCompile,
                                  shown + ": no pattern with steps to edit at or after line " +
                                      std::to_string(command.startLine)};
            }
            try {
                edit = MakeEdit(command, *map);
            } catch (const EditError& e) {
                // A literal that can't be rewritten is a matter of the pattern's text, so it gets
                // the pattern status; other edit errors count as a wrong command.
                const int status =
                    e.Kind() == ErrorKind::LiteralUnwritable ? ExitPatternError : ExitUsage;
                throw EditFailure{status, shown + ": " + EnglishErrorMessage(e.Info())};
            }
            titleLine = map->TitleLine();
        }
        // Applied once the map is gone: of the memory an edit takes, it is the most.
        std::string edited = ApplyTextEdit(bytes, edit);
        edit = TextEdit();
        // The edited pattern must still compile (an inserted step can pass the limit): it is
        // counted, not expanded, once the map of the old text is gone.
        {
            const ByteLines after(edited);
            PatternCount count;
            try {
                // Run for its exceptions alone; the count itself is not used.
                CountPattern(after, titleLine, count);
            } catch (const PatternError& e) {
                throw EditFailure{ExitPatternError,
                                  shown + ": after the edit: " + EnglishErrorMessage(e.Info())};
            }
        }
        // Comes after the count, so a rejected edit never touches the output file.
        if (!command.output.empty()) {
            SaveFile(command.output, edited);
            return ExitDone;
        }
        // The flush is part of the check, since buffered output may fail only when it is really
        // written, as on a full disk.
        if (std::fwrite(edited.data(), 1, edited.size(), out) != edited.size() ||
            std::fflush(out) != 0) {
            throw EditFailure{ExitUsage,
                              std::string("cannot write the output: ") + std::strerror(errno)};
        }
        return ExitDone;
    } catch (const EditFailure& f) {
        std::fprintf(err, "blinkcheck-cli: %s\n", f.message.c_str());
        return f.status;
    } catch (const FileError& e) {
        std::fprintf(err, "blinkcheck-cli: %s\n", EnglishErrorMessage(e.Info()).c_str());
        return ExitUsage;
    }
}

}  // namespace blinkcheck
