/*
 * Turns the replacement of whole lines into small splices over the old text, then places those
 * splices in the bytes of a CP932 file or in the UTF-16 columns of an editor. ReplaceLines builds
 * one splice for a run of lines, trims off what old and new text share, and appends the rest to a
 * TextEdit. ByteSplices and EditorChanges each walk that edit in order, and ApplyTextEdit joins
 * the placed bytes with the untouched ones between them. Splices must stand in text order without
 * overlap, so a caller adds its runs from the top of the text down.
 */
#include "TextEdit.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "ShiftJis.h"

namespace blinkcheck {

namespace {

// Bytes that stand for the same character in the text before the edit whatever the editor
// holds: a literal's letters, digits and blanks ('?' may stand for a character CP932 lacks).
bool PlainByte(char c)
{
    // Punctuation such as ';' is not in the set, so a shared run of literal bytes ends there.
    // Leaving a byte out only makes a splice longer; adding one that an editor may hold as another
    // character would keep the wrong character.
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           c == '$' || c == ' ' || c == '\t';
}

// The half-width katakana between the two ranges are single bytes; taking them for lead bytes
// would swallow the character after them.
bool LeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool TrailByte(unsigned char b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Whether column starts a character of line (a double-byte character's second byte does not).
bool CharacterStart(std::string_view line, std::size_t column)
{
    // The second-byte range takes in ASCII letters, so a byte alone does not tell what it is, and
    // the walk has to begin at the line's start. For the bytes 83 41 and column 1 it goes from 0
    // to 2, so the answer is false.
    std::size_t at = 0;
    while (at < column) {
        const auto b = static_cast<unsigned char>(line[at]);
        at += LeadByte(b) && at + 1 < line.size() &&
                      TrailByte(static_cast<unsigned char>(line[at + 1]))
                  ? 2
                  : 1;
    }
    return at == column;
}

// Leaves out of the splice from..to -> insert what the new text shares with the old at its
// start and its end.
void Trim(const OldText& old, TextPlace& from, TextPlace& to, std::vector<TextPiece>& insert)
{
    // from only moves forward and to only backward, each bounded by the other. Take the old line
    // "0FH ;x" and the pieces Bytes "0EH" and Copy 3..6 of that line: the head takes "0", the tail
    // takes the copy and "H", and what remains is columns 1..2 replaced by "E".
    std::size_t head = 0;
    while (head < insert.size() && from < to) {
        TextPiece& p = insert[head];
        const std::string_view line = old.line(from.line);
        const std::size_t limit = from.line == to.line ? to.column : line.size();
        if (p.kind == TextPiece::Kind::Copy) {
            if (p.line != from.line || p.from != from.column) break;
            if (p.to <= limit) {
                from.column = p.to;
                ++head;
                continue;
            }
            // The copy runs past the replaced span: its part up to limit is already in place, and
            // the rest stays as a shorter copy.
            p.from = from.column = limit;
            break;
        }
        if (p.kind == TextPiece::Kind::Bytes) {
            std::size_t k = 0;
            // This direction needs no CharacterStart test: from starts on a character, and a plain
            // byte matched there is a whole character, so the next column starts one too.
            while (k < p.bytes.size() && from.column < limit && PlainByte(p.bytes[k]) &&
                   p.bytes[k] == line[from.column]) {
                ++k;
                ++from.column;
            }
            p.bytes.erase(0, k);
            if (!p.bytes.empty()) break;
            ++head;
            continue;
        }
        if (from.column != line.size() || from.line >= to.line) break;
        from = {from.line + 1, 0};
        ++head;
    }
    std::size_t tail = insert.size();
    while (tail > head && from < to) {
        TextPiece& p = insert[tail - 1];
        const std::string_view line = old.line(to.line);
        const std::size_t limit = from.line == to.line ? from.column : 0;
        if (p.kind == TextPiece::Kind::Copy) {
            if (p.line != to.line || p.to != to.column) break;
            if (p.from >= limit) {
                to.column = p.from;
                --tail;
                continue;
            }
            p.to = to.column = limit;
            break;
        }
        if (p.kind == TextPiece::Kind::Bytes) {
            // Going backwards, a matching letter may be the second byte of a double-byte
            // character: the old bytes 83 41 end in the code of 'A'. Without the CharacterStart
            // test a literal A would match it and the splice would cut that character in half.
            std::size_t k = p.bytes.size();
            while (k > 0 && to.column > limit && PlainByte(p.bytes[k - 1]) &&
                   p.bytes[k - 1] == line[to.column - 1] && CharacterStart(line, to.column - 1)) {
                --k;
                --to.column;
            }
            p.bytes.resize(k);
            if (!p.bytes.empty()) break;
            --tail;
            continue;
        }
        if (to.column != 0 || to.line <= from.line) break;
        to = {to.line - 1, old.line(to.line - 1).size()};
        --tail;
    }
    // The end goes first: erasing the front would shift the pieces and leave tail pointing at the
    // wrong one.
    insert.erase(insert.begin() + static_cast<std::ptrdiff_t>(tail), insert.end());
    insert.erase(insert.begin(), insert.begin() + static_cast<std::ptrdiff_t>(head));
}

// Each line's start, length and line end length, as ForEachLine splits bytes.
struct LineSpan {
    std::size_t start;
    std::size_t length;
    std::size_t endLength;
};

std::vector<LineSpan> LineSpans(std::string_view bytes)
{
    std::vector<LineSpan> spans;
    ForEachLine(bytes, [&](std::string_view line) {
        // The offset is a pointer difference, so the views ForEachLine hands out have to point
        // into bytes itself.
        const auto start = static_cast<std::size_t>(line.data() - bytes.data());
        const std::size_t end = start + line.size();
        std::size_t endLength = 0;
        if (end < bytes.size() && bytes[end] == '\r') ++endLength;
        if (end + endLength < bytes.size() && bytes[end + endLength] == '\n') ++endLength;
        spans.push_back({start, line.size(), endLength});
    });
    return spans;
}

}  // namespace

void ReplaceLines(const OldText& old, int first, int count, std::vector<NewLine> lines,
                  TextEdit& edit)
{
    // The cases below build the widest splice for the run and only settle where line breaks go;
    // Trim narrows it afterwards. An edit that changes nothing adds no splice, so TextEdit::Empty
    // stays true for it.
    if (count == 0 && lines.empty()) return;
    const auto length = [&](int line) { return old.line(line).size(); };
    std::vector<TextPiece> insert;
    const auto join = [&] {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) insert.push_back(TextPiece::Break());
            std::move(lines[i].begin(), lines[i].end(), std::back_inserter(insert));
        }
    };
    TextPlace from{first, 0};
    TextPlace to = from;
    if (count == 0) {
        if (first < old.lineCount) {
            // The new lines stand before line first, so each of them, the last included, needs a
            // break after it.
            join();
            insert.push_back(TextPiece::Break());
        } else {
            // After the last line: a line break first.
            from = to = {first - 1, length(first - 1)};
            insert.push_back(TextPiece::Break());
            join();
        }
    } else {
        const int last = first + count - 1;
        to = {last, length(last)};
        if (!lines.empty()) {
            join();
        } else {
            // The lines go with the line break after them; the last ones up to the end of the
            // text, so the line before them keeps its end.
            to = {last + 1, 0};
        }
    }
    Trim(old, from, to, insert);
    if (from == to && insert.empty()) return;
    edit.splices.push_back({from, to, std::move(insert)});
}

std::vector<ByteSplice> ByteSplices(std::string_view bytes, const TextEdit& edit)
{
    const std::vector<LineSpan> spans = LineSpans(bytes);
    const auto lineCount = static_cast<int>(spans.size());
    const std::size_t textEnd =
        spans.empty() ? 0 : spans.back().start + spans.back().length + spans.back().endLength;
    const auto offset = [&](TextPlace place) {
        if (place.line >= lineCount) return textEnd;
        const LineSpan& s = spans[static_cast<std::size_t>(place.line)];
        return s.start + std::min(place.column, s.length);
    };
    const auto endOf = [&](int line) {
        if (line < 0 || line >= lineCount) return std::string_view();
        const LineSpan& s = spans[static_cast<std::size_t>(line)];
        return bytes.substr(s.start + s.length, s.endLength);
    };
    std::vector<ByteSplice> out;
    out.reserve(edit.splices.size());
    char last = '\0';  // the byte the output holds before the next one written
    std::size_t at = 0;
    for (std::size_t n = 0; n < edit.splices.size(); ++n) {
        const TextSplice& splice = edit.splices[n];
        ByteSplice placed{offset(splice.from), offset(splice.to), {}};
        // When this splice starts where the previous one stopped, no old byte lies between them,
        // and last still tells how the output ends.
        if (placed.from > at) last = bytes[placed.from - 1];
        // The line end a new line break takes where the one it stands for has none.
        std::string_view fallback;
        for (int line = std::min(splice.from.line, lineCount - 1); line >= 0; --line) {
            if (!endOf(line).empty()) {
                fallback = endOf(line);
                break;
            }
        }
        if (fallback.empty()) fallback = "\r\n";
        int breaks = 0;
        for (const TextPiece& p : splice.insert) {
            switch (p.kind) {
                case TextPiece::Kind::Bytes:
                    placed.insert += p.bytes;
                    break;
                case TextPiece::Kind::Copy: {
                    if (p.line < 0 || p.line >= lineCount) break;
                    const LineSpan& s = spans[static_cast<std::size_t>(p.line)];
                    const std::size_t begin = std::min(p.from, s.length);
                    placed.insert += bytes.substr(s.start + begin, std::min(p.to, s.length) - begin);
                    break;
                }
                case TextPiece::Kind::LineBreak: {
                    std::string_view end = endOf(std::min(splice.from.line + breaks, splice.to.line));
                    if (end.empty()) end = fallback;
                    // A lone CR and the LF after it would read as one line end.
                    const char before = placed.insert.empty() ? last : placed.insert.back();
                    // The added LF completes the CR to CR LF, and end then counts as a line end of
                    // its own.
                    if (before == '\r' && end.front() == '\n') placed.insert += '\n';
                    placed.insert += end;
                    ++breaks;
                    break;
                }
            }
        }
        if (!placed.insert.empty()) last = placed.insert.back();
        // If the next splice starts right here, its text follows and not the old byte at
        // placed.to; last carries over and the check falls to that splice.
        const bool touchesNext = n + 1 < edit.splices.size() &&
                                 offset(edit.splices[n + 1].from) == placed.to;
        if (!touchesNext && placed.to < bytes.size() && last == '\r' && bytes[placed.to] == '\n') {
            placed.insert += '\n';
            last = '\n';
        }
        at = placed.to;
        out.push_back(std::move(placed));
    }
    return out;
}

std::string ApplyTextEdit(std::string_view bytes, const TextEdit& edit)
{
    // The length s.from - at is unsigned, so this relies on splices in order and without overlap;
    // otherwise it would wrap to a huge count.
    std::string out;
    std::size_t at = 0;
    for (const ByteSplice& s : ByteSplices(bytes, edit)) {
        out.append(bytes.substr(at, s.from - at));
        out += s.insert;
        at = s.to;
    }
    out.append(bytes.substr(at));
    return out;
}

std::vector<EditorChange> EditorChanges(const TextEdit& edit,
                                        const std::function<std::u16string(int)>& line)
{
    // Each line is asked for at most once. The references lineOf returns stay valid while more
    // lines are added, since unordered_map does not move its elements.
    std::unordered_map<int, std::u16string> lines;
    const auto lineOf = [&](int index) -> const std::u16string& {
        auto found = lines.find(index);
        if (found == lines.end()) found = lines.emplace(index, line(index)).first;
        return found->second;
    };
    // Column 0 of the line after the last is the end of the text: no line is read for it.
    const auto column = [&](int index, std::size_t byteColumn) -> std::size_t {
        return byteColumn == 0 ? 0 : Utf16ColumnOf(lineOf(index), byteColumn);
    };
    std::vector<EditorChange> changes;
    changes.reserve(edit.splices.size());
    for (const TextSplice& splice : edit.splices) {
        EditorChange change;
        change.fromLine = splice.from.line;
        change.fromColumn = column(splice.from.line, splice.from.column);
        change.toLine = splice.to.line;
        change.toColumn = column(splice.to.line, splice.to.column);
        for (const TextPiece& p : splice.insert) {
            switch (p.kind) {
                case TextPiece::Kind::Bytes:
                    // Only new bytes are decoded; a copy takes the editor's own characters, so one
                    // that CP932 lacks does not come back as '?'.
                    change.insert += DecodeCp932(p.bytes);
                    break;
                case TextPiece::Kind::Copy: {
                    const std::size_t begin = column(p.line, p.from);
                    change.insert += std::u16string_view(lineOf(p.line))
                                         .substr(begin, column(p.line, p.to) - begin);
                    break;
                }
                case TextPiece::Kind::LineBreak:
                    change.insert += u'\n';
                    break;
            }
        }
        changes.push_back(std::move(change));
    }
    return changes;
}

}  // namespace blinkcheck
