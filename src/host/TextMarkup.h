#pragma once
// Pictures inside a text widget's text: the prompts' button pictures and key caps. Among its
// words a text may carry
//   [[img:SPRITE|NAME]]   the sprite SPRITE drawn at the line's height (keeping its own width to
//                         height), and NAME written in its place where the sprite has no art;
//   [[cap:SPRITE|NAME]]   NAME written on the sprite SPRITE, which stretches to fit it (a key cap).
// Everything else is plain text, and a "[[" that does not open a well-formed picture is text too.
// A text with pictures is drawn on one line; one without is drawn (and wrapped) as before.
//
// Reading a text into runs allocates nothing: the runs are views into the text.

#include <string>
#include <string_view>

namespace host {

struct TextRun {
    enum class Kind { Text, Picture, Cap };
    Kind kind = Kind::Text;
    std::string_view text;    ///< the words, or the picture's name
    std::string_view sprite;  ///< Picture and Cap: the sprite's id
};

/// Reads the run that starts at `at` of `text` into `run` and returns where the next one starts
/// (text.size() after the last). Call from 0 until it returns text.size().
size_t NextTextRun(std::string_view text, size_t at, TextRun& run);

/// Calls `f(const TextRun&)` for each run of `text`, in order.
template <typename F>
void ForEachTextRun(std::string_view text, F&& f) {
    TextRun run;
    for (size_t at = 0; at < text.size();) {
        at = NextTextRun(text, at, run);
        f(run);
    }
}

/// Whether `text` holds a picture or a cap.
bool HasPictures(std::string_view text);
/// The text as a reader hears it: every picture and cap by its name ("[[img:a|A]]: choose" reads
/// "A: choose").
std::string PlainText(std::string_view text);
/// The markup of a picture and of a cap. A "|", "[" or "]" in a name or sprite could end it early:
/// they are left out.
std::string PictureMarkup(std::string_view sprite, std::string_view name);
std::string CapMarkup(std::string_view sprite, std::string_view name);

}  // namespace host
