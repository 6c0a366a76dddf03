#include "CheckFindings.h"

#include <optional>

#include "Errors.h"

namespace blinkcheck {

void AddFlashFinding(PatternFindings& group, const FlashSummary& flash)
{
    group.flash = flash;
    if (!flash.known || flash.flashesPerSecond <= kMaxFlashesPerSecond) return;
    // The title line comes before every other line of the pattern.
    Finding& f = *group.findings.emplace(group.findings.begin());
    f.kind = FindingKind::FlashRate;
    f.line = group.titleLine;
    f.value = flash.flashesPerSecond;
    f.detail = flash.speed;
    f.limit = flash.calmSpeed;
}

std::vector<PatternFindings> FindPatternFindings(const LineSource& lines, int speed)
{
    std::vector<PatternFindings> groups;
    FindingScanner scanner(lines);
    PlaybackState state;
    PatternFindings group;
    while (scanner.Next(group)) {
        if (group.titleLine >= 0) {
            try {
                if (CompilePattern(lines, group.titleLine, state) >= 0) {
                    AddFlashFinding(group, MeasureFlashes(state.pattern, state.lampCount, speed));
                }
            } catch (const PatternError&) {
                // The pattern's error is the check's to report; it has no flashing.
            }
        }
        groups.push_back(std::move(group));
        group = PatternFindings{};
    }
    return groups;
}

namespace {

// Hands each check out with its lines' findings: the scanner walks the checked lines beside
// the checks, one group per title, and the lines before the first title come with the first
// pattern.
class FindingPairer {
public:
    using OnPattern =
        std::function<void(const PatternCheck* check, const PatternFindings& findings)>;
    FindingPairer(int speed, const OnPattern& onPattern) : speed_(speed), onPattern_(onPattern) {}

    void Hand(const PatternCheck& check)
    {
        if (check.warning != nullptr) {
            onPattern_(&check, PatternFindings{});  // about the text, not a pattern
            return;
        }
        if (!scanner_) scanner_.emplace(*check.lines);
        bool found = false;
        while (!found && scanner_->Next(group_)) {
            found = group_.titleLine == check.titleLine;
            if (!found && !group_.findings.empty()) onPattern_(nullptr, group_);
        }
        if (!found) {
            group_ = PatternFindings{};
            group_.titleLine = check.titleLine;
        }
        // The check hands the steps of every pattern up to kMaxFlashMeasuredSteps over; one of
        // very many steps is only counted, and not measured.
        if (check.fault == nullptr && check.steps != nullptr && !check.steps->empty()) {
            AddFlashFinding(group_,
                            MeasureFlashes(*check.steps, check.lampCount, speed_, turnOns_));
        }
        onPattern_(&check, group_);
    }

    // The groups left after the last check (all of a text without a title).
    void Finish(const LineSource& lines)
    {
        if (!scanner_) scanner_.emplace(lines);
        while (scanner_->Next(group_)) {
            if (!group_.findings.empty()) onPattern_(nullptr, group_);
        }
    }

private:
    int speed_;
    const OnPattern& onPattern_;
    std::optional<FindingScanner> scanner_;
    PatternFindings group_;
    StepBytes turnOns_;  // MeasureFlashes' room, reused from pattern to pattern
};

}  // namespace

void CheckPatternFileFindings(std::string bytes, int speed,
                              const std::function<void(const PatternCheck* check,
                                                       const PatternFindings& findings)>& onPattern)
{
    // A text without a title hands no lines out: nothing is listed or played there.
    FindingPairer pairer(speed, onPattern);
    CheckPatternFile(
        std::move(bytes), [&](const PatternCheck& check) { pairer.Hand(check); },
        kMaxFlashMeasuredSteps);
}

bool CheckLinesFindings(const LineSource& lines, int speed,
                        const std::function<void(const PatternCheck* check,
                                                 const PatternFindings& findings)>& onPattern,
                        const CheckProgress& progress)
{
    FindingPairer pairer(speed, onPattern);
    if (!CheckPatterns(
            lines, [&](const PatternCheck& check) { pairer.Hand(check); }, progress,
            kMaxFlashMeasuredSteps)) {
        return false;
    }
    pairer.Finish(lines);
    return true;
}

}  // namespace blinkcheck
