/*
 * Turns the core's UTF-8 error wording into the QString that the window's widgets show.
 */
#include "Messages.h"

namespace blinkcheck {

QString Words(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString ErrorMessage(const ErrorInfo& info, int wrapRow)
{
    return Words(ja::ErrorMessage(info, wrapRow));
}

}  // namespace blinkcheck
