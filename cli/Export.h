#pragma once
// The command line's export commands: `render` (the lamp row as GIF, WebP or PNG) and
// `chart` (the timing chart as SVG or PNG), for one pattern or every pattern of a file.

#include <cstdio>
#include <string>

#include "AnimationEncoders.h"
#include "ChartLayout.h"
#include "EveryPattern.h"
#include "ExportLook.h"
#include "ExportNames.h"
#include "PatternCompiler.h"

namespace blinkcheck {

struct ExportCommand {
    std::string command;  // "render" or "chart"
    std::string file;     // as given ("-" standard input), for messages
    std::string output;   // the file, or with All the folder
    std::string format;   // with All: the files' extension; "" the command's default
    bool all = false;     // every pattern of the file, one file each
    int startLine = 1;    // 1-based
    ExportLook look;      // render: the lamp row's look; its format follows the output's extension
    int bandSteps = kChartBandSteps;
    bool japanese = false;  // chart: the header and axis words in Japanese (--lang ja)
    std::int64_t maxTotalBytes = kDefaultMaxTotalBytes;  // with All; 0 no cap
};

// Runs `command` on the pattern text `lines`. Messages (and, on a terminal, a progress bar)
// go to `err`. Returns an exit status of RunCli: 0 done, 1 a pattern could not be exported,
// 2 unwritable output, a bad output name, an output over a size limit or the total-size cap,
// 3 nothing to export.
int RunExport(const ExportCommand& command, const LineSource& lines, std::FILE* err);

}  // namespace blinkcheck
