/*
 * Turns a PlayerData into the bytes of the save stream and back. Writing appends to one string
 * through the Put helpers; reading moves a Reader over the bytes and compares each fixed part with
 * the same constants the writer uses, so changing a constant changes both what is written and what
 * is accepted. Both directions walk the record with ForEachField four times, for names, member
 * types, primitive types and values, and the order of these passes is part of the format. The
 * first failed check ends the read with a reason and no record.
 */
#include "progression/PlayerDataStream.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <type_traits>

namespace {

using Tag = std::optional<std::string>;

constexpr std::string_view kLibraryName = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view kClassName = "GameManager+PlayerData";
// The header's root id names the stream's main object, so it must equal kRecordId.
constexpr int32_t kRootId = 1;
constexpr int32_t kHeaderId = -1;
constexpr int32_t kMajorVersion = 1;
constexpr int32_t kMinorVersion = 0;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kRecordId = 1;
// Strings are numbered from here because 1 and 2 belong to the record and the library, and ReadTag
// refuses an id that is already taken.
constexpr int32_t kFirstStringId = 3;

// Record types.
constexpr uint8_t kSerializationHeader = 0;
constexpr uint8_t kClassWithMembersAndTypes = 5;
constexpr uint8_t kBinaryObjectString = 6;
// Accepted on reading only: WriteInto gives each non-null tag its own string record, even when two
// tags hold equal text.
constexpr uint8_t kMemberReference = 9;
constexpr uint8_t kObjectNull = 10;
constexpr uint8_t kMessageEnd = 11;
constexpr uint8_t kBinaryLibrary = 12;

// Member types and primitive types.
constexpr uint8_t kTypePrimitive = 0;
constexpr uint8_t kTypeString = 1;
constexpr uint8_t kPrimitiveBoolean = 1;
constexpr uint8_t kPrimitiveInt32 = 8;
constexpr uint8_t kPrimitiveSingle = 11;

// ForEachField hands out references, const ones while writing, so the type comparisons below need
// the bare type.
template <typename Field>
using Plain = std::remove_cvref_t<Field>;

template <typename T>
constexpr uint8_t MemberTypeOf() {
    return std::is_same_v<T, Tag> ? kTypeString : kTypePrimitive;
}

// Meaningful for primitives only: a Tag would reach the last branch and get the Int32 code, so
// callers check MemberTypeOf first.
template <typename T>
constexpr uint8_t PrimitiveTypeOf() {
    if constexpr (std::is_same_v<T, bool>) return kPrimitiveBoolean;
    else if constexpr (std::is_same_v<T, float>) return kPrimitiveSingle;
    else return kPrimitiveInt32;
}

// ---- Writing -----------------------------------------------------------------------------------

void PutByte(std::string& out, uint8_t b) { out.push_back(static_cast<char>(b)); }

// Shifting picks the bytes by value, so the output is little-endian whatever the machine's own
// order: 640 (0x280) becomes 80 02 00 00.
void PutUInt32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) PutByte(out, static_cast<uint8_t>(v >> (8 * i)));
}

// The cast keeps the two's complement bits, so -10 is written as F6 FF FF FF.
void PutInt32(std::string& out, int32_t v) { PutUInt32(out, static_cast<uint32_t>(v)); }

// The length goes first, seven bits per byte from the lowest group up, with the top bit set while
// more follow. For 300 bytes the first byte is 0xAC (the cast drops the higher bits), 300 >> 7
// leaves 2, and the prefix is AC 02. An empty string is a single zero byte.
void PutString(std::string& out, std::string_view s) {
    uint64_t n = s.size();
    while (n >= 0x80) {
        PutByte(out, static_cast<uint8_t>(n | 0x80));
        n >>= 7;
    }
    PutByte(out, static_cast<uint8_t>(n));
    out.append(s);
}

// ---- Reading -----------------------------------------------------------------------------------

/// What is being read, for the reason of a rejection: a phrase and an optional member name.
struct What {
    // Both members are views, so a What must not outlive the text it was made from.
    std::string_view text;
    std::string_view member = {};
};

// Runs only after a check has failed, so successful reads do not pay for joining the phrase.
std::string Describe(const What& what) {
    std::string s(what.text);
    if (!what.member.empty()) {
        s += ' ';
        s += what.member;
    }
    return s;
}

/// A string for a message: printable ASCII as is, other bytes as \xNN, long strings cut.
std::string Quote(std::string_view s) {
    // Counts bytes of the input, not of the result: 48 unprintable bytes become 192 characters
    // between the quotes.
    constexpr size_t kShown = 48;
    std::string q = "\"";
    for (size_t i = 0; i < std::min(s.size(), kShown); ++i) {
        // Unsigned, because a negative char would pass the range tests wrongly and print extra hex
        // digits.
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            q += '\\';
            q += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            q += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            q += hex;
        }
    }
    if (s.size() > kShown) q += "...";
    q += '"';
    return q;
}

/// Well-formed UTF-8: no stray or missing continuation bytes, no overlong forms, no surrogates,
/// nothing above U+10FFFF.
bool IsUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        uint32_t cp;
        // The least code point that needs this many bytes; a lower result is an overlong form. C0
        // 80 decodes to 0, which is under 0x80, and is refused.
        uint32_t smallest;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, cp = lead & 0x1Fu, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, cp = lead & 0x0Fu, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, cp = lead & 0x07u, smallest = 0x10000;
        } else {
            // A continuation byte where a lead byte belongs, or a byte from 0xF8 up.
            return false;
        }
        // Must come before the loop, which reads s[i + k] without a check of its own.
        if (s.size() - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
            cp = (cp << 6) | (c & 0x3Fu);
        }
        if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

/// A bounds-checked cursor over the stream. Every read either succeeds whole or fails with a
/// reason; after a failure the reader stays failed.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    size_t pos() const { return pos_; }
    // Each advance of pos_ follows a length check, so pos_ stays within the size and this
    // subtraction cannot wrap.
    size_t left() const { return bytes_.size() - pos_; }
    std::string& reason() { return reason_; }

    // Returns false so that a caller can fail and return in one statement. A later call would
    // replace the text, so the first reason is kept by stopping at the first failure.
    bool Fail(size_t at, std::string message) {
        reason_ = std::move(message);
        reason_ += " (at byte " + std::to_string(at) + ")";
        return false;
    }

    bool Byte(const What& what, uint8_t& v) {
        // Checked before anything is consumed, so a failure leaves both v and the cursor as they
        // were.
        if (!Need(1, what)) return false;
        v = static_cast<uint8_t>(bytes_[pos_++]);
        return true;
    }

    bool UInt32(const What& what, uint32_t& v) {
        if (!Need(4, what)) return false;
        v = 0;
        // The inner cast stops a negative char from spreading its sign into the higher bytes; the
        // outer one keeps the shift by 24 unsigned.
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[pos_++])) << (8 * i);
        return true;
    }

    bool Int32(const What& what, int32_t& v) {
        uint32_t u;
        if (!UInt32(what, u)) return false;
        v = static_cast<int32_t>(u);
        return true;
    }

    /// A length-prefixed string; the view points into the stream.
    bool String(const What& what, std::string_view& v) {
        // Errors about the length point to its first byte, not to where the check gave up.
        const size_t start = pos_;
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            // Five groups of seven bits are enough for a 31-bit length, and without this stop the
            // shift would pass the width of the integer.
            if (i == 5) return Fail(start, "the length of " + Describe(what) + " takes more than 5 bytes");
            uint8_t b;
            if (!Byte(what, b)) return false;
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) {
                // The first four bytes carry 28 bits, so the fifth may add only three: 0x07 still
                // fits in 2147483647, while 0x08 would set bit 31.
                if (i == 4 && b > 0x07) return Fail(start, "the length of " + Describe(what) + " is over 2147483647");
                break;
            }
        }
        // Compared with what remains rather than as a sum with pos_, so no addition can overflow.
        if (length > left()) {
            return Fail(start, Describe(what) + " claims " + std::to_string(length) + " bytes but only " +
                                   std::to_string(left()) + " are left");
        }
        v = bytes_.substr(pos_, length);
        pos_ += length;
        return true;
    }

    bool ExpectByte(const What& what, uint8_t expected) {
        // Taken before the read, because the cursor has passed the value by the time a mismatch is
        // known.
        const size_t at = pos_;
        uint8_t v;
        if (!Byte(what, v)) return false;
        if (v != expected) return Mismatch(at, what, std::to_string(v), std::to_string(expected));
        return true;
    }

    bool ExpectInt32(const What& what, int32_t expected) {
        const size_t at = pos_;
        int32_t v;
        if (!Int32(what, v)) return false;
        if (v != expected) return Mismatch(at, what, std::to_string(v), std::to_string(expected));
        return true;
    }

    bool ExpectString(const What& what, std::string_view expected) {
        const size_t at = pos_;
        std::string_view v;
        if (!String(what, v)) return false;
        if (v != expected) return Mismatch(at, what, Quote(v), Quote(expected));
        return true;
    }

private:
    bool Need(size_t n, const What& what) {
        if (left() >= n) return true;
        return Fail(pos_, "the stream ends inside " + Describe(what));
    }

    bool Mismatch(size_t at, const What& what, const std::string& got, const std::string& expected) {
        return Fail(at, Describe(what) + " is " + got + ", expected " + expected);
    }

    std::string_view bytes_;
    size_t pos_ = 0;
    std::string reason_;
};

/// The string objects read so far, by object id (a record has at most three).
struct StringTable {
    struct Entry {
        int32_t id;
        // Points into the stream, so an entry is usable only while the bytes given to Read exist.
        std::string_view text;
    };
    // Each member adds at most one entry, so one place per field is enough and ReadTag can append
    // without a capacity check.
    Entry entries[PlayerData::kFieldCount];
    int count = 0;

    const Entry* Find(int32_t id) const {
        for (int i = 0; i < count; ++i)
            if (entries[i].id == id) return &entries[i];
        return nullptr;
    }
};

// The leading byte picks the form. A null clears the tag, a string record also enters the table,
// and a reference copies text from the table: once daily1Tag has defined string 3, daily2Tag may
// be a reference to 3.
bool ReadTag(Reader& in, StringTable& strings, std::string_view name, Tag& tag) {
    const What what{"the value of", name};
    const size_t at = in.pos();
    uint8_t type;
    if (!in.Byte(what, type)) return false;
    switch (type) {
        case kObjectNull:
            tag.reset();
            return true;
        case kBinaryObjectString: {
            const size_t idAt = in.pos();
            int32_t id;
            if (!in.Int32({"the string id of", name}, id)) return false;
            if (id <= 0) return in.Fail(idAt, "the string id of " + std::string(name) + " is " + std::to_string(id) + ", not a positive id");
            // The ids need not run 3, 4, 5 here: another positive id is accepted while no earlier
            // object has it.
            if (id == kRecordId || id == kLibraryId || strings.Find(id)) {
                return in.Fail(idAt, "the string id of " + std::string(name) + " is " + std::to_string(id) +
                                         ", which another object of the stream already has");
            }
            std::string_view text;
            if (!in.String(what, text)) return false;
            // The string's length prefix begins right after the four bytes of the id.
            if (!IsUtf8(text)) return in.Fail(idAt + 4, "the value of " + std::string(name) + " is not UTF-8 text");
            // Stored only after every check has passed, so a reference can reach only text already
            // known to be UTF-8.
            strings.entries[strings.count++] = {id, text};
            // Copies the text, so the finished record does not depend on the stream's memory.
            tag.emplace(text);
            return true;
        }
        case kMemberReference: {
            const size_t refAt = in.pos();
            int32_t id;
            if (!in.Int32({"the reference of", name}, id)) return false;
            const StringTable::Entry* target = strings.Find(id);
            // The table holds only strings met so far, so a forward reference fails here, as does
            // one to the record or the library.
            if (!target) {
                return in.Fail(refAt, "the value of " + std::string(name) + " refers to object " + std::to_string(id) +
                                          ", which is no string written before it");
            }
            tag.emplace(target->text);
            return true;
        }
        default:
            return in.Fail(at, "the value of " + std::string(name) + " has record type " + std::to_string(type) +
                                   "; a tag is a string (6), a null (10) or a reference (9)");
    }
}

// The field's type picks the decoding at compile time: one byte for a bool, four for a float or an
// integer, a variable length for a tag.
template <typename T>
bool ReadValue(Reader& in, StringTable& strings, std::string_view name, T& field) {
    const What what{"the value of", name};
    if constexpr (std::is_same_v<T, Tag>) {
        return ReadTag(in, strings, name, field);
    } else if constexpr (std::is_same_v<T, bool>) {
        const size_t at = in.pos();
        uint8_t b;
        if (!in.Byte(what, b)) return false;
        if (b > 1) return in.Fail(at, "the value of " + std::string(name) + " is " + std::to_string(b) + "; a boolean is 0 or 1");
        field = b == 1;
        return true;
    } else if constexpr (std::is_same_v<T, float>) {
        uint32_t bits;
        if (!in.UInt32(what, bits)) return false;
        // The bits are reinterpreted, not converted: 0x3F800000 becomes 1.0f.
        field = std::bit_cast<float>(bits);
        return true;
    } else {
        return in.Int32(what, field);
    }
}

}  // namespace

std::string PlayerDataStream::Write(const PlayerData& data) {
    std::string out;
    // A hint, not a limit. With three tags set, everything but their text takes about 540 bytes,
    // so longer tags just make the string grow.
    out.reserve(640);
    WriteInto(data, out);
    return out;
}

void PlayerDataStream::WriteInto(const PlayerData& data, std::string& out) {
    out.clear();

    PutByte(out, kSerializationHeader);
    PutInt32(out, kRootId);
    PutInt32(out, kHeaderId);
    PutInt32(out, kMajorVersion);
    PutInt32(out, kMinorVersion);

    PutByte(out, kBinaryLibrary);
    PutInt32(out, kLibraryId);
    PutString(out, kLibraryName);

    PutByte(out, kClassWithMembersAndTypes);
    PutInt32(out, kRecordId);
    PutString(out, kClassName);
    PutInt32(out, PlayerData::kFieldCount);
    PlayerData::ForEachField(data, [&](std::string_view name, const auto&) { PutString(out, name); });
    PlayerData::ForEachField(data, [&](std::string_view, const auto& field) {
        PutByte(out, MemberTypeOf<Plain<decltype(field)>>());
    });
    PlayerData::ForEachField(data, [&](std::string_view, const auto& field) {
        using T = Plain<decltype(field)>;
        // Tags have no entry in this list, so it holds 21 bytes for the 24 members.
        if constexpr (MemberTypeOf<T>() == kTypePrimitive) PutByte(out, PrimitiveTypeOf<T>());
    });
    PutInt32(out, kLibraryId);

    // A null tag uses up no id: with only daily2Tag and daily3Tag set, they get 3 and 4.
    int32_t nextStringId = kFirstStringId;
    PlayerData::ForEachField(data, [&](std::string_view, const auto& field) {
        using T = Plain<decltype(field)>;
        if constexpr (std::is_same_v<T, Tag>) {
            if (!field) {
                PutByte(out, kObjectNull);
                return;
            }
            PutByte(out, kBinaryObjectString);
            PutInt32(out, nextStringId++);
            PutString(out, *field);
        } else if constexpr (std::is_same_v<T, bool>) {
            PutByte(out, field ? 1 : 0);
        } else if constexpr (std::is_same_v<T, float>) {
            PutUInt32(out, std::bit_cast<uint32_t>(field));
        } else {
            PutInt32(out, field);
        }
    });

    PutByte(out, kMessageEnd);
}

// Fills a local record and returns it only when the whole stream has passed, so a caller never
// gets half-read values. `reason` may be null and is left alone on success.
std::optional<PlayerData> PlayerDataStream::Read(std::string_view bytes, std::string* reason) {
    Reader in(bytes);
    PlayerData data;
    StringTable strings;
    int member = 0;

    const auto read = [&] {
        if (!in.ExpectByte({"the record type of the header"}, kSerializationHeader) ||
            !in.ExpectInt32({"the header's root id"}, kRootId) ||
            !in.ExpectInt32({"the header's header id"}, kHeaderId) ||
            !in.ExpectInt32({"the header's major version"}, kMajorVersion) ||
            !in.ExpectInt32({"the header's minor version"}, kMinorVersion))
            return false;

        if (!in.ExpectByte({"the record type of the library record"}, kBinaryLibrary) ||
            !in.ExpectInt32({"the library id"}, kLibraryId) ||
            !in.ExpectString({"the library name"}, kLibraryName))
            return false;

        if (!in.ExpectByte({"the record type of the class record"}, kClassWithMembersAndTypes) ||
            !in.ExpectInt32({"the object id of the record"}, kRecordId) ||
            !in.ExpectString({"the class name"}, kClassName) ||
            !in.ExpectInt32({"the member count"}, PlayerData::kFieldCount))
            return false;

        // ForEachField cannot stop early, so after a failure this flag turns the remaining visits
        // into no-ops, which keeps the cursor and the first reason as they are.
        bool ok = true;
        PlayerData::ForEachField(data, [&](std::string_view name, auto&) {
            // The temporary number string lives until the end of this statement, which is long
            // enough for the view that What holds.
            ok = ok && in.ExpectString({"the name of member", std::to_string(++member)}, name);
        });
        PlayerData::ForEachField(data, [&](std::string_view name, auto& field) {
            // The expected bytes come from the C++ field types, so retyping a field makes existing
            // saves fail in this pass or the next.
            ok = ok && in.ExpectByte({"the member type of", name}, MemberTypeOf<Plain<decltype(field)>>());
        });
        PlayerData::ForEachField(data, [&](std::string_view name, auto& field) {
            using T = Plain<decltype(field)>;
            if constexpr (MemberTypeOf<T>() == kTypePrimitive)
                ok = ok && in.ExpectByte({"the primitive type of", name}, PrimitiveTypeOf<T>());
        });
        ok = ok && in.ExpectInt32({"the library id of the class record"}, kLibraryId);
        PlayerData::ForEachField(data, [&](std::string_view name, auto& field) {
            ok = ok && ReadValue(in, strings, name, field);
        });
        // Must come before the end record is read, since another failed check would replace the
        // reason.
        if (!ok) return false;

        if (!in.ExpectByte({"the record type of the end record"}, kMessageEnd)) return false;
        if (in.left() > 0) return in.Fail(in.pos(), std::to_string(in.left()) + " bytes follow the end record");
        return true;
    };

    if (!read()) {
        if (reason) *reason = std::move(in.reason());
        return std::nullopt;
    }
    return data;
}
