#include "Compaction.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <utility>

namespace blinkcheck {

namespace {

// Symbols 0..255 are steps; each higher one is a LOOP of a body of symbols.
constexpr std::int32_t kFirstLoop = 256;
// Runs longer than kFoldPeriods are found through anchors: of every kAnchorWindow
// consecutive runs of kGram symbols, the one whose hash is smallest. Equal text has equal
// anchors, so a run's second pass holds its first pass's anchor one period on.
constexpr std::size_t kGram = 8;
constexpr std::size_t kAnchorWindow = 16;
// Folding passes over a sequence stop when one no longer shortens it by 1/kGainShare
// (a long sequence), or after kFoldRounds passes.
constexpr std::size_t kGainShare = 64;
constexpr std::size_t kShortSequence = 4096;
constexpr int kFoldRounds = 6;
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

using Symbols = std::vector<std::int32_t>;

std::uint32_t Mix(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h);
}

// An open-addressed table of indices into a caller's list, each found by its hash and an
// equality the caller gives; at most half full.
class IndexTable {
public:
    // The index whose hash is Hash and that Equal accepts, or kNone.
    template <class Equal>
    std::uint32_t Find(std::uint32_t hash, Equal equal) const
    {
        if (slots_.empty()) return kNone;
        for (std::size_t s = hash & mask_;; s = (s + 1) & mask_) {
            const Slot& slot = slots_[s];
            if (slot.index == kNone) return kNone;
            if (slot.hash == hash && equal(slot.index)) return slot.index;
        }
    }
    void Insert(std::uint32_t hash, std::uint32_t index)
    {
        if (2 * (count_ + 1) > slots_.size()) Grow();
        Place({hash, index});
        ++count_;
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t index = kNone;
    };
    void Place(Slot entry)
    {
        std::size_t s = entry.hash & mask_;
        while (slots_[s].index != kNone) s = (s + 1) & mask_;
        slots_[s] = entry;
    }
    void Grow()
    {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(std::max<std::size_t>(16, 2 * old.size()), Slot{});
        mask_ = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.index != kNone) Place(slot);
        }
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

class Folder {
public:
    Folder(std::string_view written, Notation notation)
    {
        for (std::uint32_t v = 0; v < literals_.size(); ++v) {
            literals_[v] = FormatLikeLiteral(written, notation, v);
        }
    }

    // Seq with its runs folded into LOOP symbols, pass after pass while that pays.
    Symbols Fold(Symbols seq)
    {
        for (int round = 0; round < kFoldRounds && seq.size() > 1; ++round) {
            const std::size_t before = seq.size();
            // Longest periods first: a long repeat's passes are folded whole before the short
            // runs inside them, which could otherwise be cut differently in each pass.
            FoldLongRuns(seq);
            for (std::size_t p = std::min(kFoldPeriods, seq.size() / 2); p >= 1; --p) {
                FoldRuns(seq, p);
            }
            if (const std::size_t p = WholePeriod(seq); p < seq.size()) {
                const auto count = static_cast<std::int32_t>(seq.size() / p);
                seq.resize(p);
                return {LoopOf(count, seq)};
            }
            const std::size_t gain = before - seq.size();
            if (gain == 0 || (before > kShortSequence && gain * kGainShare < before)) break;
        }
        return seq;
    }

    // The fewest lines for seq: every interval's best as a split in two or as passes of a
    // period of it, shortest intervals first. The LOOPs it makes are symbols whose bodies
    // are final.
    Symbols Optimal(const Symbols& seq)
    {
        const std::size_t n = seq.size();
        if (n < 2) return seq;
        const std::size_t stride = n + 1;
        std::vector<std::int64_t> cost(stride * stride, 0);
        // choice > 0: split at that index; < 0: passes of period -choice; 0: one symbol
        std::vector<int> choice(stride * stride, 0);
        // same[i * (n / 2 + 1) + p]: positions from i on that equal the one p further on
        const std::size_t periods = n / 2 + 1;
        std::vector<std::uint16_t> same(n * periods, 0);
        for (std::size_t p = 1; 2 * p <= n; ++p) {
            for (std::size_t i = n - p; i-- > 0;) {
                same[i * periods + p] = static_cast<std::uint16_t>(
                    seq[i] == seq[i + p] ? same[(i + 1) * periods + p] + 1 : 0);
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
                    if (len % p != 0 || same[i * periods + p] < len - p) continue;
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
        // The chosen tree as symbols, from the whole interval down.
        Symbols out;
        Arrange(seq, choice, stride, 0, n, out);
        return out;
    }

    // Top (its LOOP symbols' bodies planned as they are reached) written out as lines, each
    // ended by "\n". The text is measured first and made at its size, as it may be the
    // largest thing held, and Top is packed to a byte a step while it is written.
    std::string Write(Symbols top)
    {
        const std::vector<std::uint8_t> packed = Pack(top);
        top = Symbols();
        std::string out;
        std::size_t size = 0;
        Walk(packed,
             [&](int depth, std::string_view text) { size += 4 * depth + text.size() + 1; });
        out.reserve(size);
        Walk(packed, [&](int depth, std::string_view text) {
            out.append(static_cast<std::size_t>(depth) * 4, ' ');
            out.append(text);
            out.push_back('\n');
        });
        return out;
    }

private:
    // Symbols as bytes: a step below kPackEscape is its byte, any other symbol kPackEscape
    // and its four bytes.
    static constexpr std::uint8_t kPackEscape = 0xFF;
    static std::vector<std::uint8_t> Pack(const Symbols& seq)
    {
        std::vector<std::uint8_t> packed;
        std::size_t size = seq.size();
        for (const std::int32_t symbol : seq) size += symbol >= kPackEscape ? 4 : 0;
        packed.reserve(size);
        for (const std::int32_t symbol : seq) {
            if (symbol < kPackEscape) {
                packed.push_back(static_cast<std::uint8_t>(symbol));
                continue;
            }
            packed.push_back(kPackEscape);
            for (int shift = 0; shift < 32; shift += 8) {
                packed.push_back(
                    static_cast<std::uint8_t>(static_cast<std::uint32_t>(symbol) >> shift));
            }
        }
        return packed;
    }

    // Each line of the packed top's text, in order, to line(depth, text).
    template <class LineTo>
    void Walk(const std::vector<std::uint8_t>& top, LineTo line)
    {
        struct Frame {
            std::uint32_t body;  // kNone for top
            std::size_t next;
            int depth;
        };
        std::vector<Frame> frames{{kNone, 0, 0}};
        std::array<char, 24> count{};
        while (!frames.empty()) {
            Frame& f = frames.back();
            const bool isTop = f.body == kNone;
            if (f.next == (isTop ? top.size() : bodies_[f.body].size)) {
                const int depth = f.depth;
                frames.pop_back();
                if (!frames.empty()) line(depth - 1, "END");
                continue;
            }
            std::int32_t symbol = 0;
            if (!isTop) {
                symbol = symbols_[bodies_[f.body].begin + f.next++];
            } else if (top[f.next] != kPackEscape) {
                symbol = top[f.next++];
            } else {
                std::uint32_t value = 0;
                for (int k = 0; k < 4; ++k) value |= std::uint32_t{top[f.next + 1 + k]} << (8 * k);
                symbol = static_cast<std::int32_t>(value);
                f.next += 5;
            }
            const int depth = f.depth;
            if (symbol < kFirstLoop) {
                line(depth, literals_[static_cast<std::size_t>(symbol)]);
                continue;
            }
            const Loop loop = loops_[static_cast<std::size_t>(symbol - kFirstLoop)];
            const int length = std::snprintf(count.data(), count.size(), "LOOP %d", loop.count);
            line(depth, std::string_view(count.data(), static_cast<std::size_t>(length)));
            frames.push_back({Plan(loop.body), 0, depth + 1});
        }
    }

    // A body: symbols_[begin, begin + size), its lines when written as it stands, and the
    // body it is written as (kNone until planned).
    struct Body {
        std::uint32_t begin;
        std::uint32_t size;
        std::uint32_t weight;  // below the symbols stored and two lines a LOOP: 32 bits hold it
        std::uint32_t planned;
    };
    struct Loop {
        std::int32_t count;
        std::uint32_t body;
    };

    std::int64_t Weight(std::int32_t symbol) const
    {
        if (symbol < kFirstLoop) return 1;
        return 2 + std::int64_t{
                       bodies_[loops_[static_cast<std::size_t>(symbol - kFirstLoop)].body].weight};
    }

    // The one body of these symbols: equal bodies are stored, and planned, once.
    std::uint32_t BodyOf(const std::int32_t* data, std::size_t size)
    {
        std::uint64_t h = 1469598103934665603ull;
        for (std::size_t k = 0; k < size; ++k) {
            h = (h ^ static_cast<std::uint32_t>(data[k])) * 1099511628211ull;
        }
        const std::uint32_t hash = Mix(h);
        const std::uint32_t found = bodyTable_.Find(hash, [&](std::uint32_t b) {
            const Body& body = bodies_[b];
            return body.size == size &&
                   std::equal(data, data + size, symbols_.begin() + body.begin);
        });
        if (found != kNone) return found;
        std::int64_t weight = 0;
        for (std::size_t k = 0; k < size; ++k) weight += Weight(data[k]);
        const auto index = static_cast<std::uint32_t>(bodies_.size());
        bodies_.push_back({static_cast<std::uint32_t>(symbols_.size()),
                           static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(weight),
                           kNone});
        symbols_.insert(symbols_.end(), data, data + size);
        bodyTable_.Insert(hash, index);
        return index;
    }
    std::uint32_t BodyOf(const Symbols& seq) { return BodyOf(seq.data(), seq.size()); }

    // The one symbol for count passes of a body, shared by equal LOOPs so they compare equal.
    std::int32_t LoopOf(std::int32_t count, std::uint32_t body)
    {
        const std::uint32_t hash =
            Mix((static_cast<std::uint64_t>(static_cast<std::uint32_t>(count)) << 32) | body);
        const std::uint32_t found = loopTable_.Find(hash, [&](std::uint32_t l) {
            return loops_[l].count == count && loops_[l].body == body;
        });
        if (found != kNone) return kFirstLoop + static_cast<std::int32_t>(found);
        const auto index = static_cast<std::uint32_t>(loops_.size());
        loops_.push_back({count, body});
        loopTable_.Insert(hash, index);
        return kFirstLoop + static_cast<std::int32_t>(index);
    }
    std::int32_t LoopOf(std::int32_t count, const Symbols& body)
    {
        return LoopOf(count, BodyOf(body));
    }

    // The body a LOOP's body is written as: folded, and searched for the fewest lines when
    // short. Each body is folded and planned once, however many LOOPs hold it and wherever
    // they stand.
    std::uint32_t Plan(std::uint32_t b)
    {
        if (bodies_[b].planned != kNone) return bodies_[b].planned;
        const Body& body = bodies_[b];
        Symbols seq(symbols_.begin() + body.begin, symbols_.begin() + body.begin + body.size);
        seq = Fold(std::move(seq));
        if (seq.size() <= kOptimalBodySymbols) seq = Optimal(seq);
        const std::uint32_t planned = BodyOf(seq);
        if (bodies_[planned].planned == kNone) bodies_[planned].planned = planned;
        bodies_[b].planned = bodies_[planned].planned;
        return bodies_[b].planned;
    }

    // Interval [i, j) of seq as the search chose it, appended to out.
    void Arrange(const Symbols& seq, const std::vector<int>& choice, std::size_t stride,
                 std::size_t i, std::size_t j, Symbols& out)
    {
        const int how = choice[i * stride + j];
        if (how > 0) {
            const auto k = static_cast<std::size_t>(how);
            Arrange(seq, choice, stride, i, k, out);
            Arrange(seq, choice, stride, k, j, out);
        } else if (how < 0) {
            const auto p = static_cast<std::size_t>(-how);
            Symbols body;
            Arrange(seq, choice, stride, i, i + p, body);
            const std::uint32_t b = BodyOf(body);
            if (bodies_[b].planned == kNone) bodies_[b].planned = b;
            out.push_back(LoopOf(static_cast<std::int32_t>((j - i) / p), b));
        } else {
            out.push_back(seq[i]);
        }
    }

    // Runs of period p folded in place, left to right, where folding saves lines. A run of
    // two passes or more holds p equal pairs (k, k + p) in a row, so for p >= 3 one pair in
    // p is looked at until one matches.
    void FoldRuns(Symbols& seq, std::size_t p)
    {
        const std::size_t n = seq.size();
        if (n < 2 * p) return;
        const std::size_t need = p >= 3 ? p : 1;
        const auto match = [&](std::size_t k) { return seq[k] == seq[k + p]; };
        std::size_t read = 0;   // seq[read, n) is not written out yet
        std::size_t write = 0;  // seq[0, write) is the result so far
        for (std::size_t probe = need - 1; probe + p < n;) {
            if (!match(probe)) {
                probe += need;
                continue;
            }
            std::size_t lo = probe;
            while (lo > read && match(lo - 1)) --lo;
            std::size_t hi = probe + 1;
            while (hi + p < n && match(hi)) ++hi;
            // seq[k] == seq[k + p] for every k in [lo, hi)
            const std::size_t passes = 1 + (hi - lo) / p;
            std::int64_t weight = 0;
            if (passes >= 2) {
                for (std::size_t k = lo; k < lo + p; ++k) weight += Weight(seq[k]);
            }
            // A run of a shorter period is left to that period, with more passes.
            if (passes < 2 || static_cast<std::int64_t>(passes - 1) * weight <= 2 ||
                HasShorterPeriod(seq.data() + lo, p)) {
                probe = hi + need;
                continue;
            }
            const std::int32_t loop =
                LoopOf(static_cast<std::int32_t>(passes), BodyOf(seq.data() + lo, p));
            if (write != read) {
                std::copy(seq.begin() + static_cast<std::ptrdiff_t>(read),
                          seq.begin() + static_cast<std::ptrdiff_t>(lo),
                          seq.begin() + static_cast<std::ptrdiff_t>(write));
            }
            write += lo - read;
            seq[write++] = loop;
            read = lo + passes * p;
            probe = read + need - 1;
        }
        if (write == read) return;
        std::copy(seq.begin() + static_cast<std::ptrdiff_t>(read), seq.end(),
                  seq.begin() + static_cast<std::ptrdiff_t>(write));
        seq.resize(write + (n - read));
    }

    // Whether body (p symbols) is a shorter body repeated.
    static bool HasShorterPeriod(const std::int32_t* body, std::size_t p)
    {
        for (std::size_t d = 1; 2 * d <= p; ++d) {
            if (p % d == 0 && std::equal(body, body + p - d, body + d)) return true;
        }
        return false;
    }

    // Runs of a period longer than kFoldPeriods, folded in place, left to right: the period
    // tried at a place is where the next copy of its window's anchor stands.
    void FoldLongRuns(Symbols& seq)
    {
        const std::size_t n = seq.size();
        if (n < 2 * (kFoldPeriods + 1)) return;
        const std::size_t grams = n - kGram + 1;
        // A gram's hash: a polynomial of its symbols, rolled from one gram to the next.
        constexpr std::uint64_t kBase = 0x100000001B3ull;
        std::uint64_t top = 1;  // kBase to the power kGram - 1
        for (std::size_t g = 1; g < kGram; ++g) top *= kBase;
        const auto polynomialAt = [&](std::size_t k) {
            std::uint64_t h = 0;
            for (std::size_t g = 0; g < kGram; ++g) {
                h = h * kBase + static_cast<std::uint32_t>(seq[k + g]);
            }
            return h;
        };
        const auto sameGram = [&](std::size_t a, std::size_t b) {
            return std::equal(seq.begin() + static_cast<std::ptrdiff_t>(a),
                              seq.begin() + static_cast<std::ptrdiff_t>(a + kGram),
                              seq.begin() + static_cast<std::ptrdiff_t>(b));
        };
        // The anchors: the gram of least hash in each window [s, s + kAnchorWindow) of grams
        // (the first of equal ones), from a ring of rising hashes.
        std::vector<std::uint32_t> anchors;
        anchors.reserve(grams / (kAnchorWindow / 4) + 1);
        {
            struct Entry {
                std::uint32_t hash;
                std::uint32_t gram;
            };
            constexpr std::size_t kRing = 2 * kAnchorWindow;  // a power of two above the window
            std::array<Entry, kRing> ring{};
            std::size_t head = 0;
            std::size_t tail = 0;  // ring[head, tail), masked
            std::uint64_t polynomial = polynomialAt(0);
            for (std::size_t k = 0; k < grams; ++k) {
                if (k > 0) {
                    polynomial =
                        (polynomial - top * static_cast<std::uint32_t>(seq[k - 1])) * kBase +
                        static_cast<std::uint32_t>(seq[k + kGram - 1]);
                }
                const std::uint32_t hash = Mix(polynomial);
                while (tail != head && ring[(tail - 1) % kRing].hash > hash) --tail;
                ring[tail++ % kRing] = {hash, static_cast<std::uint32_t>(k)};
                if (k + 1 < kAnchorWindow && k + 1 < grams) continue;
                const std::size_t start = k + 1 >= kAnchorWindow ? k + 1 - kAnchorWindow : 0;
                while (ring[head % kRing].gram < start) ++head;
                const std::uint32_t least = ring[head % kRing].gram;
                if (anchors.empty() || anchors.back() != least) anchors.push_back(least);
            }
        }
        // Each anchor's next copy among the anchors, found from the end.
        std::vector<std::uint32_t> next(anchors.size(), kNone);
        {
            IndexTable last;
            std::vector<std::uint32_t> lastOf;  // per entry of Last: the anchor seen last
            for (std::size_t a = anchors.size(); a-- > 0;) {
                const std::uint32_t at = anchors[a];
                const std::uint32_t hash = Mix(polynomialAt(at));
                const std::uint32_t entry =
                    last.Find(hash, [&](std::uint32_t e) { return sameGram(lastOf[e], at); });
                if (entry == kNone) {
                    last.Insert(hash, static_cast<std::uint32_t>(lastOf.size()));
                    lastOf.push_back(at);
                } else {
                    next[a] = lastOf[entry];
                    lastOf[entry] = at;
                }
            }
        }
        // Left to right, the period tried at a place is the distance from the first anchor
        // at or after it to that anchor's next copy; a run found late reaches back to its
        // start.
        std::size_t read = 0;
        std::size_t write = 0;
        std::size_t copiedFrom = 0;  // seq[copiedFrom, read) stands as is at the end of the result
        std::size_t anchor = 0;      // the first anchor at or after Read
        std::size_t triedP = 0;      // the period tried last, and how far it matched:
        std::size_t matchEnd = 0;    // seq[k] == seq[k + triedP] for k in [read, matchEnd)
        while (read < grams) {
            while (anchor < anchors.size() && anchors[anchor] < read) ++anchor;
            if (anchor < anchors.size() && next[anchor] != kNone) {
                const std::size_t p = next[anchor] - anchors[anchor];
                if (p > kFoldPeriods && read + 2 * p <= n) {
                    if (p != triedP || matchEnd < read) {
                        triedP = p;
                        matchEnd = read;
                    }
                    while (matchEnd + p < n && seq[matchEnd] == seq[matchEnd + p]) ++matchEnd;
                    // The run may start before the anchor that found it.
                    std::size_t back = 0;
                    while (matchEnd > read && back + 1 < p && back < read - copiedFrom &&
                           seq[write - 1 - back] == seq[read - 1 - back + p]) {
                        ++back;
                    }
                    const std::size_t passes = 1 + (matchEnd - read + back) / p;
                    if (passes >= 2) {
                        Symbols body(seq.begin() + static_cast<std::ptrdiff_t>(write - back),
                                     seq.begin() + static_cast<std::ptrdiff_t>(write));
                        body.insert(body.end(), seq.begin() + static_cast<std::ptrdiff_t>(read),
                                    seq.begin() + static_cast<std::ptrdiff_t>(read + p - back));
                        write -= back;
                        seq[write++] = LoopOf(static_cast<std::int32_t>(passes), body);
                        read += passes * p - back;
                        copiedFrom = read;
                        continue;
                    }
                }
            }
            seq[write++] = seq[read++];
        }
        if (write == read) return;
        std::copy(seq.begin() + static_cast<std::ptrdiff_t>(read), seq.end(),
                  seq.begin() + static_cast<std::ptrdiff_t>(write));
        seq.resize(write + (n - read));
    }

    // The shortest p such that seq is seq[0, p) repeated (seq.size() when none). Each divisor
    // of the length is tried while that costs little (a mismatch is seen early in most
    // sequences); past a few passes' work, a border table gives it in linear time.
    static std::size_t WholePeriod(const Symbols& seq)
    {
        const std::size_t n = seq.size();
        if (n < 2) return n;
        std::vector<std::size_t> divisors;
        for (std::size_t d = 1; d * d <= n; ++d) {
            if (n % d != 0) continue;
            divisors.push_back(d);
            if (d > 1 && d * d != n) divisors.push_back(n / d);
        }
        std::sort(divisors.begin(), divisors.end());
        std::size_t work = 0;
        for (const std::size_t p : divisors) {
            if (work >= 4 * n) break;
            const auto mismatch =
                std::mismatch(seq.begin() + static_cast<std::ptrdiff_t>(p), seq.end(), seq.begin())
                    .first;
            if (mismatch == seq.end()) return p;
            work += 1 + static_cast<std::size_t>(mismatch - seq.begin()) - p;
        }
        if (work < 4 * n) return n;
        std::vector<std::uint32_t> border(n, 0);
        for (std::size_t i = 1; i < n; ++i) {
            std::uint32_t k = border[i - 1];
            while (k > 0 && seq[i] != seq[k]) k = border[k - 1];
            if (seq[i] == seq[k]) ++k;
            border[i] = k;
        }
        const std::size_t p = n - border[n - 1];
        return n % p == 0 ? p : n;
    }

    std::array<std::string, 256> literals_;
    std::vector<std::int32_t> symbols_;  // every body's symbols, one after another
    std::vector<Body> bodies_;
    std::vector<Loop> loops_;
    IndexTable bodyTable_;
    IndexTable loopTable_;
};

}  // namespace

std::string CompactStepsText(const StepBytes& steps, std::string_view written, Notation notation,
                             CompactionMethod* method)
{
    Folder folder(written, notation);
    Symbols seq(steps.begin(), steps.end());
    const bool small = seq.size() <= kOptimalCompactionSteps;
    if (method != nullptr) *method = small ? CompactionMethod::Optimal : CompactionMethod::Repeats;
    if (!small) seq = folder.Fold(std::move(seq));
    if (seq.size() <= kOptimalCompactionSteps) seq = folder.Optimal(seq);
    return folder.Write(std::move(seq));
}

std::vector<std::string> CompactSteps(const StepBytes& steps, std::string_view written,
                                      Notation notation, CompactionMethod* method)
{
    const std::string text = CompactStepsText(steps, written, notation, method);
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.emplace_back(text, at, end - at);
        at = end + 1;
    }
    return lines;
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
