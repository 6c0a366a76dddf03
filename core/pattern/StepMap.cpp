#include "StepMap.h"

#include <algorithm>
#include <utility>

#include "PatternWalk.h"

namespace blinkcheck {

namespace {

// Step counts of blocks that keep nothing may pass any bound; they are held below this.
constexpr std::int64_t kSaturated = std::int64_t{1} << 50;

}  // namespace

// The step map's sink: an item for every body line but an END, each in the block it
// stands in.
class StepMap::Builder {
public:
    explicit Builder(StepMap& map) : map_(map) {}

    void Step(const BodyLine& body, bool /*Kept*/)
    {
        StepItem& item = AddItem(body);
        item.kind = StepItem::Kind::Step;
        item.value = static_cast<std::uint32_t>(body.line.number.value);
        item.length = 1;
        item.total = 1;
        item.stepLines = 1;
        AddToBlock(static_cast<int>(map_.items_.size()) - 1);
    }
    void Open(const BodyLine& body, const OpenBlock& block)
    {
        StepItem& item = AddItem(body);
        item.kind = StepItem::Kind::Loop;
        item.count = block.count;
        open_.push_back(static_cast<int>(map_.items_.size()) - 1);
    }
    void Close(const OpenBlock& /*Block*/, std::int64_t /*Held*/, const BodyLine* end,
               int lastLine)
    {
        if (end != nullptr) {
            map_.text_.emplace_back(end->raw);
            map_.itemAtLine_.push_back(-1);
        }
        const int index = open_.back();
        open_.pop_back();
        StepItem& loop = map_.items_[static_cast<std::size_t>(index)];
        loop.endLine = end != nullptr ? end->index : -1;
        loop.lastLine = lastLine;
        loop.total = loop.count > 0 ? std::min(loop.length * loop.count, kSaturated) : 0;
        if (loop.length > 0 && loop.count > 0 && kSaturated / loop.count < loop.length) {
            loop.total = kSaturated;
        }
        AddToBlock(index);
    }
    void Other(const BodyLine& body)
    {
        AddItem(body);
        AddToBlock(static_cast<int>(map_.items_.size()) - 1);
    }

private:
    // A new item for the body line, in the innermost block.
    StepItem& AddItem(const BodyLine& body)
    {
        map_.text_.emplace_back(body.raw);
        map_.itemAtLine_.push_back(static_cast<int>(map_.items_.size()));
        StepItem& item = map_.items_.emplace_back();
        item.line = body.index;
        item.lastLine = body.index;
        item.parent = open_.back();
        return item;
    }
    // Adds the item (complete) to the innermost block.
    void AddToBlock(int index)
    {
        StepItem& parent = map_.items_[static_cast<std::size_t>(open_.back())];
        const StepItem& child = map_.items_[static_cast<std::size_t>(index)];
        parent.children.push_back(index);
        parent.childStarts.push_back(parent.length);
        parent.length = std::min(parent.length + child.total, kSaturated);
        parent.stepLines += child.stepLines;
    }

    StepMap& map_;
    std::vector<int> open_{0};  // the items of the open blocks, innermost last
};

std::optional<StepMap> StepMap::Build(const LineSource& lines, int startLine)
{
    const auto head = OpenPattern(lines, startLine);
    if (!head) return std::nullopt;
    StepMap map;
    map.lampCount_ = head->lampCount;
    std::string buffer;
    // A line each at most, up to the next title: made at their size, never grown (growing a
    // vector of millions of items holds the old and the new at once).
    const int count = lines.Count();
    int nextTitle = head->titleLine + 1;
    for (; nextTitle < count; ++nextTitle) {
        const std::string_view raw = lines.LineView(nextTitle, buffer);
        const auto first = std::find_if(raw.begin(), raw.end(),
                                        [](char c) { return static_cast<unsigned char>(c) > 32; });
        if (first != raw.end() && *first == '*') break;
    }
    const auto lineCount = static_cast<std::size_t>(nextTitle - head->titleLine);
    map.text_.reserve(lineCount);
    map.itemAtLine_.reserve(lineCount);
    map.items_.reserve(lineCount);
    map.text_.emplace_back(lines.LineView(head->titleLine, buffer));
    map.itemAtLine_.push_back(0);
    StepItem body;
    body.kind = StepItem::Kind::Body;
    body.line = head->titleLine;
    map.items_.push_back(std::move(body));

    Builder builder(map);
    const WalkedBody end = WalkBody(lines, head->titleLine + 1, kMaxPatternSteps, builder);
    map.bodyEnd_ = end.line;
    map.endsText_ = end.line >= lines.Count();
    StepItem& root = map.items_[0];
    root.total = root.length;
    root.lastLine = end.line - 1;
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
