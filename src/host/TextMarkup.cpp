/*
 * Splits a text into runs of plain words, pictures and caps, and builds the markup for the latter
 * two. NextTextRun does the reading, and the other readers walk a text through it by way of
 * ForEachTextRun. Malformed markup is never an error: it falls back to plain text.
 */
#include "host/TextMarkup.h"

namespace host {

namespace {

constexpr std::string_view kOpen = "[[";
constexpr std::string_view kClose = "]]";

// Reads a picture at `at` (which holds "[["); false when it is not a well-formed one.
bool ReadPicture(std::string_view text, size_t at, TextRun& run, size_t& next) {
    const size_t close = text.find(kClose, at + kOpen.size());
    if (close == std::string_view::npos) return false;
    const std::string_view body = text.substr(at + kOpen.size(), close - at - kOpen.size());
    TextRun::Kind kind;
    if (body.substr(0, 4) == "img:") kind = TextRun::Kind::Picture;
    else if (body.substr(0, 4) == "cap:") kind = TextRun::Kind::Cap;
    else return false;
    const std::string_view rest = body.substr(4);
    const size_t bar = rest.find('|');
    // The sprite must not be empty, though the name may be. An inner "[[" rejects the outer one,
    // so "[[img:a [[cap:k|K]]" reads as the text "[[img:a " followed by a cap.
    if (bar == std::string_view::npos || bar == 0 || rest.find(kOpen) != std::string_view::npos) return false;
    run.kind = kind;
    run.sprite = rest.substr(0, bar);
    // Only the first bar splits: "a|b|c" gives sprite "a" and name "b|c".
    run.text = rest.substr(bar + 1);
    next = close + kClose.size();
    return true;
}

std::string Clean(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (const char c : s)
        if (c != '|' && c != '[' && c != ']') out += c;
    return out;
}

}  // namespace

size_t NextTextRun(std::string_view text, size_t at, TextRun& run) {
    if (at >= text.size()) return text.size();
    size_t next = 0;
    if (text.compare(at, kOpen.size(), kOpen) == 0 && ReadPicture(text, at, run, next)) return next;
    // Plain text up to the next picture (a "[[" here that opens none is part of it).
    size_t end = text.find(kOpen, at + 1);
    // Looking ahead fills this spare run, and the picture found is read again on the next call. As
    // the search began at `at` + 1, a text run holds at least one character and the caller always
    // moves on.
    TextRun probe;
    while (end != std::string_view::npos && !ReadPicture(text, end, probe, next)) end = text.find(kOpen, end + 1);
    if (end == std::string_view::npos) end = text.size();
    run.kind = TextRun::Kind::Text;
    run.sprite = {};
    run.text = text.substr(at, end - at);
    return end;
}

bool HasPictures(std::string_view text) {
    bool found = false;
    ForEachTextRun(text, [&](const TextRun& r) { found = found || r.kind != TextRun::Kind::Text; });
    return found;
}

std::string PlainText(std::string_view text) {
    std::string out;
    // A picture's run carries its name as text, so one append serves all kinds.
    ForEachTextRun(text, [&](const TextRun& r) { out += r.text; });
    return out;
}

std::string PictureMarkup(std::string_view sprite, std::string_view name) {
    return "[[img:" + Clean(sprite) + "|" + Clean(name) + "]]";
}

std::string CapMarkup(std::string_view sprite, std::string_view name) {
    return "[[cap:" + Clean(sprite) + "|" + Clean(name) + "]]";
}

}  // namespace host
