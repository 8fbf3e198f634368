// libFuzzer target for the replay reader: whatever the bytes, reading must end in a recording or
// one message naming the file ("fuzz:LINE: ..." or "fuzz: ..."), without a throw or a read outside
// the input (the sanitizers watch that). A recording that reads names frames only as far as it
// holds them: a state line every ReplayFile::kCheckEvery frames without a gap, the end before the
// next one would be due, inputs at most one frame after that; so a replay of it ends.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/autoplay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto r = ReplayFile::Parse(text, "fuzz", error);
    if (!r) {
        if (error.rfind("fuzz:", 0) != 0) __builtin_trap();
        return 0;
    }
    int64_t due = ReplayFile::kCheckEvery;
    for (const auto& [frame, hash] : r->checks) {
        if (frame != due) __builtin_trap();
        due += ReplayFile::kCheckEvery;
    }
    const int64_t lastCheck = due - ReplayFile::kCheckEvery;
    if (r->endFrame && (*r->endFrame < lastCheck || *r->endFrame >= due)) __builtin_trap();
    int64_t previous = 1;
    for (const ReplayFile::Event& e : r->events) {
        if (e.frame < previous || e.frame > due + 1) __builtin_trap();
        previous = e.frame;
    }
    return 0;
}
