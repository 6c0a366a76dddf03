#include "StepMap.h"

#include <algorithm>
#include <utility>

#include "NumberReader.h"
#include "ShiftJis.h"

namespace blinkcheck {

namespace {

// Step counts of blocks that keep nothing may pass any bound; they are held below this.
constexpr std::int64_t kSaturated = std::int64_t{1} << 50;

[[noreturn]] void FailAt(const LineSource& lines, int index, ErrorInfo info)
{
    info.line = index;
    info.lineText = Cp932ToUtf8(lines.Line(index));
    throw PatternError(std::move(info));
}

[[noreturn]] void TooManyStepsAt(const LineSource& lines, int index)
{
    ErrorInfo info;
    info.kind = ErrorKind::TooManySteps;
    info.value = kMaxPatternSteps;
    info.limit = kMaxPatternSteps;
    FailAt(lines, index, std::move(info));
}

bool ReadNumberOn(const LineSource& lines, int index, const std::string& processed,
                  std::int32_t pos, std::int32_t& value)
{
    try {
        return ReadNumber(processed, pos, value);
    } catch (const ConvertError& e) {
        FailAt(lines, index, e.Info());
    }
}

}  // namespace

std::optional<StepMap> StepMap::Build(const LineSource& lines, int startLine)
{
    const int count = lines.Count();
    int title = std::max(startLine, 0);
    std::string buffer;
    while (title < count && !IsTitleLine(lines.LineView(title, buffer))) ++title;
    if (title >= count - 1) return std::nullopt;  // none, or a title on the last line

    StepMap map;
    // A line each at most, up to the next title: made at their size, never grown (growing a
    // vector of millions of items holds the old and the new at once).
    int nextTitle = title + 1;
    for (; nextTitle < count; ++nextTitle) {
        const std::string_view raw = lines.LineView(nextTitle, buffer);
        const auto first = std::find_if(raw.begin(), raw.end(),
                                        [](char c) { return static_cast<unsigned char>(c) > 32; });
        if (first != raw.end() && *first == '*') break;
    }
    const auto lineCount = static_cast<std::size_t>(nextTitle - title);
    map.text_.reserve(lineCount);
    map.itemAtLine_.reserve(lineCount);
    map.items_.reserve(lineCount);
    std::string processed = ProcessLine(lines.LineView(title, buffer));
    if (processed.size() < 2 || processed[1] < '0' || processed[1] > '9') {
        ErrorInfo info;
        info.kind = ErrorKind::LampDigit;
        FailAt(lines, title, std::move(info));
    }
    map.lampCount_ = processed[1] - '0';
    map.text_.emplace_back(lines.LineView(title, buffer));
    map.itemAtLine_.push_back(0);
    StepItem body;
    body.kind = StepItem::Kind::Body;
    body.line = title;
    map.items_.push_back(std::move(body));

    // The open blocks, innermost last, as the compiler keeps them: Discard for those inside
    // a LOOP that keeps nothing; Held counts the steps all open blocks hold now.
    struct Open {
        int item;
        bool discard;
    };
    std::vector<Open> open{{0, false}};
    std::int64_t held = 0;
    auto& items = map.items_;

    // Adds item (complete) to the innermost block.
    auto addToBlock = [&](int index) {
        StepItem& parent = items[static_cast<std::size_t>(open.back().item)];
        const StepItem& child = items[static_cast<std::size_t>(index)];
        parent.children.push_back(index);
        parent.childStarts.push_back(parent.length);
        parent.length = std::min(parent.length + child.total, kSaturated);
        parent.stepLines += child.stepLines;
    };
    // Closes the innermost LOOP at lastLine, its END on endLine (-1: none).
    auto closeInner = [&](int endLine, int lastLine) {
        const Open inner = open.back();
        open.pop_back();
        StepItem& loop = items[static_cast<std::size_t>(inner.item)];
        loop.endLine = endLine;
        loop.lastLine = lastLine;
        loop.total = loop.count > 0 ? std::min(loop.length * loop.count, kSaturated) : 0;
        if (loop.length > 0 && loop.count > 0 && kSaturated / loop.count < loop.length) {
            loop.total = kSaturated;
        }
        if (!inner.discard && loop.length > 0) {
            const std::int64_t after = held + loop.length * (loop.count - 1);
            if (after > kMaxPatternSteps) TooManyStepsAt(lines, loop.line);
            held = after;
        }
        addToBlock(inner.item);
    };

    int index = title + 1;
    for (; index < count; ++index) {
        const std::string_view raw = lines.LineView(index, buffer);
        ProcessLineInto(raw, processed);
        if (processed.starts_with("*")) break;
        if (processed.starts_with("END")) {
            if (open.size() == 1) break;  // an END that closes no LOOP ends the pattern
            map.text_.emplace_back(raw);
            map.itemAtLine_.push_back(-1);
            closeInner(index, index);
            continue;
        }
        map.text_.emplace_back(raw);
        StepItem item;
        item.line = index;
        item.lastLine = index;
        item.parent = open.back().item;
        const int itemIndex = static_cast<int>(items.size());
        map.itemAtLine_.push_back(itemIndex);
        if (processed.starts_with("LOOP")) {
            std::int32_t passes = 1;  // a missing or unreadable count repeats once
            ReadNumberOn(lines, index, processed, 5, passes);
            item.kind = StepItem::Kind::Loop;
            item.count = passes;
            items.push_back(std::move(item));
            open.push_back({itemIndex, open.back().discard || passes <= 0});
            continue;
        }
        std::int32_t value = 0;
        if (ReadNumberOn(lines, index, processed, 1, value)) {
            const Open& block = open.back();
            if (!block.discard) {
                if (items[static_cast<std::size_t>(block.item)].length >= kMaxPatternSteps) {
                    TooManyStepsAt(lines, index);
                }
                ++held;
            }
            item.kind = StepItem::Kind::Step;
            item.value = static_cast<std::uint32_t>(value);
            item.length = 1;
            item.total = 1;
            item.stepLines = 1;
        }
        items.push_back(std::move(item));
        addToBlock(itemIndex);
    }
    map.bodyEnd_ = index;
    // A title or the end of the text closes the blocks still open.
    while (open.size() > 1) closeInner(-1, index - 1);
    StepItem& root = items[0];
    root.total = root.length;
    root.lastLine = index - 1;
    return map;
}

int StepMap::ItemAtLine(int line) const
{
    const int offset = line - TitleLine();
    if (offset <= 0 || line >= bodyEnd_) return -1;
    return itemAtLine_[static_cast<std::size_t>(offset)];
}

std::int64_t StepMap::Descend(int& item, std::int64_t offset, std::vector<LoopPass>* loops) const
{
    for (;;) {
        const StepItem& it = items_[static_cast<std::size_t>(item)];
        if (it.kind == StepItem::Kind::Step) return offset;
        if (it.kind == StepItem::Kind::Loop) {
            const std::int64_t pass = offset / it.length;
            if (loops != nullptr) {
                loops->push_back({item, static_cast<std::int32_t>(pass), it.count});
            }
            offset -= pass * it.length;
        }
        // The last child starting at or before Offset holds it: a child without steps
        // never ends a block's run of starts.
        const auto found = std::upper_bound(it.childStarts.begin(), it.childStarts.end(), offset);
        const auto k = static_cast<std::size_t>(found - it.childStarts.begin()) - 1;
        offset -= it.childStarts[k];
        item = it.children[k];
    }
}

int StepMap::LineOfStep(std::int64_t step) const
{
    int item = 0;
    Descend(item, step, nullptr);
    return items_[static_cast<std::size_t>(item)].line;
}

std::uint8_t StepMap::StepAt(std::int64_t step) const
{
    int item = 0;
    Descend(item, step, nullptr);
    return static_cast<std::uint8_t>(items_[static_cast<std::size_t>(item)].value);
}

StepSource StepMap::Source(std::int64_t step) const
{
    StepSource source;
    Descend(source.item, step, &source.loops);
    source.line = items_[static_cast<std::size_t>(source.item)].line;
    return source;
}

StepBytes StepMap::Steps() const
{
    StepBytes steps;
    steps.reserve(static_cast<std::size_t>(StepCount()));
    // Post-order over the blocks: each block's steps are written once and then repeated
    // where they stand, as the compiler does.
    struct Frame {
        int item;
        std::size_t next;
        std::size_t start;
    };
    std::vector<Frame> stack{{0, 0, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        const StepItem& it = items_[static_cast<std::size_t>(f.item)];
        if (f.next < it.children.size()) {
            const int child = it.children[f.next++];
            const StepItem& c = items_[static_cast<std::size_t>(child)];
            if (c.kind == StepItem::Kind::Step) {
                steps.push_back(static_cast<std::uint8_t>(c.value));
            } else if (c.kind == StepItem::Kind::Loop && c.total > 0) {
                stack.push_back({child, 0, steps.size()});
            }
            continue;
        }
        if (it.kind == StepItem::Kind::Loop) {
            const std::size_t start = f.start;
            const std::size_t size = steps.size() - start;
            steps.resize(start + size * static_cast<std::size_t>(it.count));
            for (std::int32_t p = 1; p < it.count; ++p) {
                std::copy_n(steps.begin() + static_cast<std::ptrdiff_t>(start), size,
                            steps.begin() + static_cast<std::ptrdiff_t>(start + size * p));
            }
        }
        stack.pop_back();
    }
    return steps;
}

}  // namespace blinkcheck
