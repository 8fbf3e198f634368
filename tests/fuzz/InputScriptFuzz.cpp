// libFuzzer target for the input-script reader: whatever the text, reading must end in a script or
// one message naming the script and the line ("fuzz:LINE: ..."), without a throw, an overflow or a
// read outside the input (the sanitizers watch that). A script that reads keeps its promises:
// frames from 1 to the last a script may name, never going back, axis values within -1 to 1, and
// every event reads back the same from its text form.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/autoplay/InputScript.h"
#include "host/InputEvent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = InputScript::Parse(text, "fuzz", error);
    if (!script) {
        if (error.rfind("fuzz:", 0) != 0 || error.find('\n') != std::string::npos) __builtin_trap();
        return 0;
    }
    if (!error.empty()) __builtin_trap();
    int64_t previous = 1;
    for (const InputScript::Entry& e : script->entries()) {
        if (e.frame < previous || e.frame > InputScript::kLastFrame) __builtin_trap();
        previous = e.frame;
        if (e.event.type == host::InputEvent::Type::AxisValue && (e.event.value < -1.0f || e.event.value > 1.0f))
            __builtin_trap();
        host::InputEvent back;
        std::string why;
        if (!host::ParseInputEvent(host::FormatInputEvent(e.event), back, why) || !(back == e.event)) __builtin_trap();
    }
    return 0;
}
