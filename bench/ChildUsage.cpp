/*
 * Forks a child to run the work, reaps it with wait4 and converts that child's own rusage.
 */
#include "ChildUsage.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace blinkcheck {

ChildUsage InChild(const std::function<void()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // Leaving through _exit keeps the child from flushing stdio buffers copied from the parent
        // a second time.
        try {
            work();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    rusage usage{};
    // A failed fork must stop here: wait4(-1) would wait for any child.
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return {};
    }
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    // Linux gives ru_maxrss in KiB, so 20480 becomes 20 MiB.
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime),
            static_cast<double>(usage.ru_maxrss) / 1024.0};
}

}  // namespace blinkcheck
