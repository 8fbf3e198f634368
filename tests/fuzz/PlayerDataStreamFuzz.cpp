// libFuzzer target for the save-file reader: whatever the bytes, reading must end in a record or a
// rejection with a reason, without reading outside the input (the sanitizers watch that), and a
// record that reads must write and read back to the same stream.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "progression/PlayerDataStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string reason;
    const auto record = PlayerDataStream::Read(bytes, &reason);
    if (!record) {
        if (reason.empty()) __builtin_trap();  // a rejection always says why
        return 0;
    }
    // Compared as bytes, so that NaN values count as equal to themselves.
    const std::string written = PlayerDataStream::Write(*record);
    const auto again = PlayerDataStream::Read(written);
    if (!again || PlayerDataStream::Write(*again) != written) __builtin_trap();
    return 0;
}
