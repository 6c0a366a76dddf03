/*
 * Turns the core's UTF-8 wording into QStrings, passing the length explicitly rather than relying
 * on a terminator.
 */
#include "WindowMessages.h"

namespace blinkcheck {

QString Words(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString WindowErrorMessage(const ErrorInfo& info, int wrapRow)
{
    return Words(ja::JapaneseErrorMessage(info, wrapRow));
}

}  // namespace blinkcheck
