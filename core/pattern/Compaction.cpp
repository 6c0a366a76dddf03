#include "Compaction.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

namespace blinkcheck {

namespace {

// Symbols 0..255 are steps; each higher one is a LOOP of a sequence of symbols.
constexpr int kFirstLoop = 256;

struct LoopSymbol {
    std::int32_t count;
    std::vector<int> body;
};

class Folder {
public:
    Folder(std::string_view written, Notation notation) : written_(written), notation_(notation) {}

    // The lines of seq at depth: the fewest for it when it is short, else as it stands.
    void Emit(const std::vector<int>& seq, int depth, std::vector<std::string>& out)
    {
        if (seq.size() > kOptimalCompactionSteps) {
            for (const int symbol : seq) EmitSymbol(symbol, depth, out);
            return;
        }
        Optimal(seq, depth, out);
    }

    // seq with its runs folded into LOOP symbols until it is short or nothing more folds.
    std::vector<int> Fold(std::vector<int> seq)
    {
        for (bool changed = true; changed && seq.size() > kOptimalCompactionSteps;) {
            changed = false;
            for (std::size_t p = 1; p <= kFoldPeriods && 2 * p <= seq.size(); ++p) {
                std::vector<int> folded = FoldRuns(seq, p);
                if (folded.size() < seq.size()) {
                    seq = std::move(folded);
                    changed = true;
                }
            }
            if (std::vector<int> folded = FoldLongRuns(seq); folded.size() < seq.size()) {
                seq = std::move(folded);
                changed = true;
            }
            if (const std::size_t p = WholePeriod(seq); p < seq.size()) {
                const auto count = static_cast<std::int32_t>(seq.size() / p);
                seq.resize(p);
                seq = {LoopOf(count, Fold(std::move(seq)))};
                changed = true;
            }
        }
        return seq;
    }

private:
    std::int64_t Weight(int symbol) const
    {
        return symbol < kFirstLoop ? 1 : weights_[static_cast<std::size_t>(symbol - kFirstLoop)];
    }

    // The one symbol for count passes of body, shared by equal LOOPs so they compare equal.
    int LoopOf(std::int32_t count, std::vector<int> body)
    {
        auto key = std::make_pair(count, body);
        if (const auto found = known_.find(key); found != known_.end()) return found->second;
        std::int64_t weight = 2;
        for (const int s : body) weight += Weight(s);
        const int symbol = kFirstLoop + static_cast<int>(loops_.size());
        loops_.push_back({count, std::move(body)});
        weights_.push_back(weight);
        known_.emplace(std::move(key), symbol);
        return symbol;
    }

    // Runs of period p folded, left to right, where folding saves lines. One pass: the end
    // of the match of each position with the one p further on only moves forward.
    std::vector<int> FoldRuns(const std::vector<int>& seq, std::size_t p)
    {
        const std::size_t n = seq.size();
        std::vector<int> out;
        out.reserve(n);
        std::size_t matchEnd = 0;  // seq[k] == seq[k + p] for every k in [i, matchEnd)
        std::size_t i = 0;
        while (i < n) {
            if (i + 2 * p <= n) {
                if (matchEnd < i) matchEnd = i;
                while (matchEnd + p < n && seq[matchEnd] == seq[matchEnd + p]) ++matchEnd;
                const std::size_t passes = 1 + (matchEnd - i) / p;
                if (passes >= 2) {
                    std::int64_t weight = 0;
                    for (std::size_t k = i; k < i + p; ++k) weight += Weight(seq[k]);
                    if (static_cast<std::int64_t>(passes - 1) * weight > 2) {
                        out.push_back(LoopOf(
                            static_cast<std::int32_t>(passes),
                            std::vector<int>(seq.begin() + static_cast<std::ptrdiff_t>(i),
                                             seq.begin() + static_cast<std::ptrdiff_t>(i + p))));
                        i += passes * p;
                        continue;
                    }
                }
            }
            out.push_back(seq[i++]);
        }
        return out;
    }

    // Runs of a period longer than kFoldPeriods, left to right: a run's period is where the
    // next copy of the kGram symbols at its start stands, so only those are tried.
    std::vector<int> FoldLongRuns(const std::vector<int>& seq)
    {
        constexpr std::size_t kGram = 4;
        const std::size_t n = seq.size();
        if (n < 2 * kGram) return seq;
        auto gram = [&](std::size_t i) {
            std::uint64_t h = 1469598103934665603ull;
            for (std::size_t k = 0; k < kGram; ++k) {
                h = (h ^ static_cast<std::uint64_t>(seq[i + k])) * 1099511628211ull;
            }
            return h;
        };
        std::vector<std::size_t> next(n, n);
        // The last position seen of each gram, in an open-addressed table of twice the size.
        std::size_t slots = 1;
        while (slots < 2 * n) slots <<= 1;
        std::vector<std::uint64_t> keys(slots, 0);
        std::vector<std::size_t> positions(slots, n);
        for (std::size_t i = n - kGram + 1; i-- > 0;) {
            const std::uint64_t key = gram(i) | 1;  // 0 marks a free slot
            std::size_t slot = static_cast<std::size_t>(key * 0x9E3779B97F4A7C15ull) & (slots - 1);
            while (keys[slot] != 0 && keys[slot] != key) slot = (slot + 1) & (slots - 1);
            if (keys[slot] == key) next[i] = positions[slot];
            keys[slot] = key;
            positions[slot] = i;
        }
        std::vector<std::int64_t> prefix(n + 1, 0);
        for (std::size_t k = 0; k < n; ++k) prefix[k + 1] = prefix[k] + Weight(seq[k]);
        std::vector<int> out;
        out.reserve(n);
        std::size_t i = 0;
        while (i < n) {
            const std::size_t p = next[i] - i;
            if (next[i] < n && p > kFoldPeriods && i + 2 * p <= n) {
                std::size_t same = 0;
                while (i + p + same < n && seq[i + same] == seq[i + p + same]) ++same;
                const std::size_t passes = 1 + same / p;
                const std::int64_t weight = prefix[i + p] - prefix[i];
                if (passes >= 2 && static_cast<std::int64_t>(passes - 1) * weight > 2) {
                    std::vector<int> body(seq.begin() + static_cast<std::ptrdiff_t>(i),
                                          seq.begin() + static_cast<std::ptrdiff_t>(i + p));
                    out.push_back(LoopOf(static_cast<std::int32_t>(passes), Fold(std::move(body))));
                    i += passes * p;
                    continue;
                }
            }
            out.push_back(seq[i++]);
        }
        return out;
    }

    // The shortest p such that seq is seq[0, p) repeated (seq.size() when none).
    static std::size_t WholePeriod(const std::vector<int>& seq)
    {
        const std::size_t n = seq.size();
        if (n < 2) return n;
        std::vector<std::size_t> border(n, 0);
        for (std::size_t i = 1; i < n; ++i) {
            std::size_t k = border[i - 1];
            while (k > 0 && seq[i] != seq[k]) k = border[k - 1];
            if (seq[i] == seq[k]) ++k;
            border[i] = k;
        }
        const std::size_t p = n - border[n - 1];
        return n % p == 0 ? p : n;
    }

    void Line(int depth, std::string text, std::vector<std::string>& out) const
    {
        out.push_back(std::string(static_cast<std::size_t>(depth) * 4, ' ') + text);
    }

    void EmitSymbol(int symbol, int depth, std::vector<std::string>& out)
    {
        if (symbol < kFirstLoop) {
            Line(depth, FormatLikeLiteral(written_, notation_, static_cast<std::uint32_t>(symbol)),
                 out);
            return;
        }
        const LoopSymbol& loop = loops_[static_cast<std::size_t>(symbol - kFirstLoop)];
        Line(depth, "LOOP " + std::to_string(loop.count), out);
        const std::vector<int> body = loop.body;  // Emit may add symbols
        Emit(body, depth + 1, out);
        Line(depth, "END", out);
    }

    // The fewest lines for seq: every interval's best as a split in two or as passes of a
    // period of it, shortest intervals first.
    void Optimal(const std::vector<int>& seq, int depth, std::vector<std::string>& out)
    {
        const std::size_t n = seq.size();
        if (n == 0) return;
        const std::size_t stride = n + 1;
        std::vector<std::int64_t> cost(stride * stride, 0);
        // choice > 0: split at that index; < 0: passes of period -choice; 0: one symbol
        std::vector<int> choice(stride * stride, 0);
        // same[i * n + p]: positions from i on that equal the one p further on
        std::vector<std::uint16_t> same(n * (n / 2 + 1), 0);
        for (std::size_t p = 1; 2 * p <= n; ++p) {
            for (std::size_t i = n - p; i-- > 0;) {
                same[i * (n / 2 + 1) + p] = static_cast<std::uint16_t>(
                    seq[i] == seq[i + p] ? same[(i + 1) * (n / 2 + 1) + p] + 1 : 0);
            }
        }
        for (std::size_t len = 1; len <= n; ++len) {
            for (std::size_t i = 0; i + len <= n; ++i) {
                const std::size_t j = i + len;
                std::int64_t best = std::numeric_limits<std::int64_t>::max();
                int how = 0;
                if (len == 1) best = Weight(seq[i]);
                for (std::size_t k = i + 1; k < j; ++k) {
                    const std::int64_t c = cost[i * stride + k] + cost[k * stride + j];
                    if (c < best) {
                        best = c;
                        how = static_cast<int>(k);
                    }
                }
                for (std::size_t p = 1; 2 * p <= len; ++p) {
                    if (len % p != 0 || same[i * (n / 2 + 1) + p] < len - p) continue;
                    const std::int64_t c = 2 + cost[i * stride + i + p];
                    if (c < best) {
                        best = c;
                        how = -static_cast<int>(p);
                    }
                }
                cost[i * stride + j] = best;
                choice[i * stride + j] = how;
            }
        }
        // Written out from the whole interval down, with an explicit stack.
        struct Task {
            std::size_t i, j;
            int depth;
            bool end;  // an END to write
        };
        std::vector<Task> tasks{{0, n, depth, false}};
        while (!tasks.empty()) {
            const Task t = tasks.back();
            tasks.pop_back();
            if (t.end) {
                Line(t.depth, "END", out);
                continue;
            }
            const int how = choice[t.i * stride + t.j];
            if (how > 0) {
                const auto k = static_cast<std::size_t>(how);
                tasks.push_back({k, t.j, t.depth, false});
                tasks.push_back({t.i, k, t.depth, false});
            } else if (how < 0) {
                const auto p = static_cast<std::size_t>(-how);
                Line(t.depth, "LOOP " + std::to_string((t.j - t.i) / p), out);
                tasks.push_back({0, 0, t.depth, true});
                tasks.push_back({t.i, t.i + p, t.depth + 1, false});
            } else {
                EmitSymbol(seq[t.i], t.depth, out);
            }
        }
    }

    std::string written_;
    Notation notation_;
    std::vector<LoopSymbol> loops_;
    std::vector<std::int64_t> weights_;
    std::map<std::pair<std::int32_t, std::vector<int>>, int> known_;
};

}  // namespace

std::vector<std::string> CompactSteps(const StepBytes& steps, std::string_view written,
                                      Notation notation, CompactionMethod* method)
{
    Folder folder(written, notation);
    std::vector<int> seq(steps.begin(), steps.end());
    const bool small = seq.size() <= kOptimalCompactionSteps;
    if (method != nullptr) *method = small ? CompactionMethod::Optimal : CompactionMethod::Repeats;
    if (!small) seq = folder.Fold(std::move(seq));
    std::vector<std::string> out;
    folder.Emit(seq, 0, out);
    return out;
}

Compaction CompactPattern(const StepMap& map)
{
    Compaction result;
    const StepItem& body = map.Item(0);
    int first = -1;
    int last = -1;
    std::string written =
        std::string(static_cast<std::size_t>(std::max(map.Circuits(), 1)), '0') + "B";
    Notation notation = Notation::BinarySuffix;
    bool literalFound = false;
    for (const int child : body.children) {
        const StepItem& item = map.Item(child);
        if (item.kind == StepItem::Kind::Other) continue;
        if (first < 0) first = item.line;
        last = item.lastLine;
    }
    for (int line = map.BodyBegin(); line < map.BodyEnd() && !literalFound; ++line) {
        const int item = map.ItemAtLine(line);
        if (item < 0 || map.Item(item).kind != StepItem::Kind::Step) continue;
        const std::string& raw = map.Line(line);
        if (const auto span = FindLiteral(raw, 1)) {
            written = raw.substr(span->begin, span->end - span->begin);
            notation = span->notation;
            literalFound = true;
        }
    }
    // Without steps there is nothing to compact: the text stays, comments and all.
    if (first < 0 || map.StepCount() == 0) return result;
    std::vector<NewLine> lines;
    for (std::string& line : CompactSteps(map.Steps(), written, notation, &result.method)) {
        lines.push_back({TextPiece::Text(std::move(line))});
    }
    ReplaceLines(TextOf(map), first, last - first + 1, std::move(lines), result.edit);
    return result;
}

}  // namespace blinkcheck
