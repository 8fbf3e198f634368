// A log line of the kind a battle writes every few frames (an asteroid logs the frame time at each
// laser hit): through the log alone, and through the app's stderr writer with stderr sent to
// /dev/null meanwhile. Lines without mark-up must go out without allocating.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "AllocationCount.h"
#include "MallocCount.h"
#include "app/run/StderrLogSink.h"
#include "host/Log.h"
#include "host/TextFormat.h"

namespace {

/// Sends stderr to /dev/null while it lives.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// Argument: 0 the log alone (no sink, no capture), 1 with the app's stderr writer.
void BM_FrameTimeLogLine(benchmark::State& state) {
    QuietStderr quiet;
    host::Log log;
    if (state.range(0) != 0) StderrLogSink::Install(log);
    const float frameTime = 1.0f / 60.0f;
    const int64_t allocs = bench_support::Allocations();
    const int64_t mallocs = bench_support::Mallocs();
    for (auto _ : state) log.Info(host::TextFormat::Float(frameTime));
    const int64_t mallocsAfter = bench_support::Mallocs();
    bench_support::ReportAllocations(state, allocs);
    bench_support::ReportMallocs(state, mallocs, mallocsAfter);
}
BENCHMARK(BM_FrameTimeLogLine)->ArgName("stderr")->Arg(0)->Arg(1);

}  // namespace
