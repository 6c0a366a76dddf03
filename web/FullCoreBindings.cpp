// The names only the full core has: the exports of pictures and archives, and the benchmark
// cases. Their encoders are half the core's code, so the published site's page plays
// with a core without them and leaves this work to the second core's workers, which load
// the full one (web/CMakeLists.txt). JavaScript calls them with the page as their first
// argument: exportAnimation(page, format, look, progress).

#include <emscripten/bind.h>

#include <string>
#include <utility>

#include "BenchCases.h"
#include "PageBinding.h"

namespace blinkcheck::web {

val Bench()
{
    const BenchFigures f = RunBenchCases();
    val result = val::object();
    result.set("compileMs", f.compileMs);
    result.set("expandMs", f.expandMs);
    result.set("frameMs", f.frameMs);
    result.set("gifMs", f.gifMs);
    result.set("gifCycleMs", f.gifCycleMs);
    result.set("toggleMs", f.toggleMs);
    return result;
}

}  // namespace blinkcheck::web

EMSCRIPTEN_BINDINGS(blinkcheck_full)
{
    using namespace blinkcheck::web;
    using emscripten::optional_override;
    emscripten::function("exportAnimation", optional_override([](Page& page, int format,
                                                                 const val& look, val progress) {
                             return page.ExportAnimation(format, look, std::move(progress));
                         }));
    emscripten::function(
        "exportAll", optional_override([](Page& page, const std::string& extension, const val& look,
                                          double maxTotalBytes, val onFile, val progress) {
            return page.ExportAll(extension, look, maxTotalBytes, std::move(onFile),
                                  std::move(progress));
        }));
    emscripten::function("bench", &Bench);
}
