#include "WebWording.h"

#include "JapaneseMessages.h"

namespace blinkcheck::web {

std::string PageErrorMessage(const ErrorInfo& info)
{
    // The editor never wraps, so the error is always on a line's first row.
    return ja::JapaneseErrorMessage(info, 0);
}

std::string PageWords(const std::string& key)
{
    return ja::PageWords(key);
}

}  // namespace blinkcheck::web
