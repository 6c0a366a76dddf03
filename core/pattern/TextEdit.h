#pragma once
// An edit of a text as splices, the way CodeMirror makes a change: each splice replaces the
// text between two places by new text, all places refer to the text before the edit, and
// the splices are applied together as one change. What no splice covers stays exactly as it
// was, so a front end applies an edit to its own editor text and never rewrites a line.
//
// The core reads lines as CP932 bytes, so places are byte columns of a line as the core sees
// it. An editor holds Unicode, and a character CP932 lacks reads as one '?' byte there:
// EditorChanges turns an edit into the editor's own columns and characters, and a new piece
// of text may be a copy of a span of the old text, so a moved or re-made line keeps the
// editor's characters.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace blinkcheck {

// A place in a text: a line (0-based) and a byte column of its CP932 text (0 .. its length;
// a column never splits a character). Column 0 of the line after the last is the end of the
// text.
struct TextPlace {
    int line = 0;
    std::size_t column = 0;
    auto operator<=>(const TextPlace&) const = default;
};

// A piece of the text a splice puts in.
struct TextPiece {
    enum class Kind : std::uint8_t {
        Bytes,      // bytes: CP932 text without a line break
        Copy,       // columns from .. to of line `line` of the text before the edit
        LineBreak,  // a line break (the CLI keeps a line end of the file; editors use '\n')
    };
    Kind kind = Kind::Bytes;
    std::string bytes;
    int line = 0;
    std::size_t from = 0;
    std::size_t to = 0;

    static TextPiece Text(std::string bytes) { return {Kind::Bytes, std::move(bytes), 0, 0, 0}; }
    static TextPiece CopyOf(int line, std::size_t from, std::size_t to)
    {
        return {Kind::Copy, {}, line, from, to};
    }
    static TextPiece Break() { return {Kind::LineBreak, {}, 0, 0, 0}; }
};

// The text from `from` to `to` (to excluded, from <= to) replaced by the pieces in order.
struct TextSplice {
    TextPlace from;
    TextPlace to;
    std::vector<TextPiece> insert;
};

// Splices in text order, none overlapping (one may end where the next starts).
struct TextEdit {
    std::vector<TextSplice> splices;
    // Whether applying it changes nothing.
    bool Empty() const { return splices.empty(); }
};

// A new line: its pieces, without line breaks.
using NewLine = std::vector<TextPiece>;

// The text an edit is made on, as the core reads it: Line(i) is line i's CP932 text for the
// lines an edit reads, lineCount the text's line count (or more: a line past the lines read
// that is known to exist).
struct OldText {
    std::function<std::string_view(int)> line;
    int lineCount = 0;
};

// Appends to edit the splices that replace lines first .. first + count - 1 of old by
// lines (count 0 inserts them before line first, or after the last line; no lines deletes
// the lines with the line break after them, the last ones up to the end of the text). Whatever the new lines share with the old text at the
// start and the end of that run (a copy of the same line's same span, equal ASCII bytes)
// is no part of the splice, so only the characters that change are covered.
void ReplaceLines(const OldText& old, int first, int count, std::vector<NewLine> lines,
                  TextEdit& edit);

// An edit placed in bytes: [from, to) replaced by insert.
struct ByteSplice {
    std::size_t from = 0;
    std::size_t to = 0;
    std::string insert;
};

// Edit's splices placed in bytes (a pattern file, lines as ForEachLine splits them): copies
// are the file's bytes, and a line break is a line end of the file, the i-th of a splice
// taking the end of the line i after the splice's first (up to its last), else the nearest
// line end before, else CR LF. Where a lone CR would meet an LF and the two read as one
// line end, the splice puts an LF after the CR. Places past a line's end stand at it.
std::vector<ByteSplice> ByteSplices(std::string_view bytes, const TextEdit& edit);

// Bytes with edit applied: every byte outside its splices stays, each line keeps its end,
// and whatever follows the text (a zero byte and the rest) is kept.
std::string ApplyTextEdit(std::string_view bytes, const TextEdit& edit);

// A splice in an editor's own terms: UTF-16 columns of its lines, and the text to put in
// with '\n' for a line break.
struct EditorChange {
    int fromLine = 0;
    std::size_t fromColumn = 0;
    int toLine = 0;
    std::size_t toColumn = 0;
    std::u16string insert;
};

// Edit's splices in an editor whose line i is line(i) (UTF-16, as the editor holds it; the
// core read it as its CP932 encoding, with '?' for a character CP932 lacks): byte columns
// become the editor's columns, copies its own characters, and new bytes are decoded. In
// text order; places refer to the text before the edit.
std::vector<EditorChange> EditorChanges(const TextEdit& edit,
                                        const std::function<std::u16string(int)>& line);

}  // namespace blinkcheck
