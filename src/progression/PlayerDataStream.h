#pragma once
// The save record's binary form: one MS-NRBF stream (the .NET binary serialiser's format) holding
// one "GameManager+PlayerData" object, the form in which saves already on players' devices exist.
//
// Layout: serialisation header, library record ("Assembly-CSharp, ..."), class record with the 24
// member names, their type bytes and primitive types, then the member values in field order, then
// MessageEnd. Integers are little-endian; strings are length-prefixed (a 7-bit-encoded count of
// UTF-8 bytes). A tag is a string record with object ids 3, 4, 5... counted over the non-null
// tags, or a one-byte null record.

#include <optional>
#include <string>
#include <string_view>

#include "progression/PlayerData.h"

class PlayerDataStream {
public:
    /// The whole stream for `data`. Tags are written as given and should be UTF-8.
    static std::string Write(const PlayerData& data);
    /// Write() into `out` in place of what it held (a kept buffer of enough capacity allocates
    /// nothing).
    static void WriteInto(const PlayerData& data, std::string& out);

    /// Reads a whole stream: exactly the layout above, except that a tag may also be a reference
    /// to a string written earlier in the stream. Anything else (another header, class or member
    /// list, a cut or overlong stream, a bad length, an unknown record, a dangling reference, a
    /// boolean other than 0 or 1, a tag that is not UTF-8) gives nothing and sets `reason` to a
    /// sentence naming the byte offset. Never reads outside `bytes`.
    static std::optional<PlayerData> Read(std::string_view bytes, std::string* reason = nullptr);
};
