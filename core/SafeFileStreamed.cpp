// Stand-in until the streamed save lands in SafeFile.cpp: gathers the output, then saves it.
#include <string>

#include "ByteSink.h"
#include "SafeFile.h"

namespace blinkcheck {

namespace {

class Gathered : public ByteSink {
public:
    void Write(const void* Data, std::size_t Size) override
    {
        Bytes.append(static_cast<const char*>(Data), Size);
    }
    std::string Bytes;
};

}  // namespace

void SaveFileStreamed(const std::string& Path, const std::function<void(ByteSink&)>& Produce)
{
    Gathered Out;
    Produce(Out);
    SaveFile(Path, Out.Bytes);
}

}  // namespace blinkcheck
