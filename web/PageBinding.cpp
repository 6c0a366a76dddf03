// The binding's shared conversions (results, errors, byte views, progress) and the page's
// state made ready.

#include "PageBinding.h"

#include <chrono>

#include "JapaneseMessages.h"

namespace blinkcheck::web {

val ErrorObject(const ErrorInfo& info)
{
    val error = val::object();
    error.set("kind", static_cast<int>(info.kind));
    error.set("line", info.line);
    // The editor never wraps, so an error is always on a line's first row.
    error.set("message", ja::JapaneseErrorMessage(info, 0));
    return error;
}

val Ok()
{
    val result = val::object();
    result.set("ok", true);
    return result;
}

val Failed(const ErrorInfo& info)
{
    val result = val::object();
    result.set("ok", false);
    result.set("error", ErrorObject(info));
    return result;
}

val Cancelled()
{
    val result = val::object();
    result.set("ok", false);
    result.set("cancelled", true);
    return result;
}

val FailedWith(const std::string& message)
{
    val error = val::object();
    // -1 in both fields keeps this apart from an error built from an ErrorInfo, whose kind is the
    // number of an ErrorKind.
    error.set("kind", -1);
    error.set("line", -1);
    error.set("message", message);
    val result = val::object();
    result.set("ok", false);
    result.set("error", error);
    return result;
}

val OutOfMemory()
{
    return FailedWith(ja::OutOfMemoryMessage());
}

val ByteView(const std::string& bytes)
{
    // The view shares the string's memory and copies nothing. Reading it as uint8_t gives the page
    // bytes from 0 to 255.
    return val(emscripten::typed_memory_view(bytes.size(),
                                             reinterpret_cast<const std::uint8_t*>(bytes.data())));
}

ExportProgress ProgressOf(const val& report)
{
    // A page that passes no callback gets an empty ExportProgress, so the argument can be left
    // out.
    if (report.isUndefined() || report.isNull()) return {};
    // The lambda holds its own copy of the val, which keeps the JavaScript function alive as long
    // as the progress is. The counts go over as doubles, plain numbers in JavaScript.
    return [report](std::int64_t done, std::int64_t total) {
        return report(static_cast<double>(done), static_cast<double>(total)).as<bool>();
    };
}

double NowMs()
{
    // The clock's starting point is arbitrary, so only the difference of two readings means
    // anything, as in Compile's ms.
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Page::Page()
{
    const LampPictures& pictures = BuiltInLampPictures();
    row_.SetPictures(pictures.unlit.View(), pictures.lit.View());
    // Playback begins from time 0 until Reset passes in the page's own clock.
    ResetPlayback(state_, 0);
}

}  // namespace blinkcheck::web
