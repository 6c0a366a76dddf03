#include "Messages.h"

namespace blinkcheck {

QString Words(const std::string& Utf8)
{
    return QString::fromUtf8(Utf8.data(), static_cast<qsizetype>(Utf8.size()));
}

QString ErrorMessage(const ErrorInfo& Info, int WrapRow)
{
    return Words(ja::ErrorMessage(Info, WrapRow));
}

}  // namespace blinkcheck
