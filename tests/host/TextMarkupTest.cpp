// Pictures and key caps inside texts: read into runs, read aloud as names, and written so that no
// name can break its markup.
#include "host/TextMarkup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = host::TextRun::Kind;

/// The runs of `text` as "T:words", "P:sprite|name", "C:sprite|name".
std::vector<std::string> Runs(std::string_view text) {
    std::vector<std::string> out;
    host::ForEachTextRun(text, [&](const host::TextRun& r) {
        const char* kind = r.kind == Kind::Text ? "T:" : r.kind == Kind::Picture ? "P:" : "C:";
        // The views are copied into strings, so the list stays valid after the callback returns.
        out.push_back(kind + (r.kind == Kind::Text ? std::string(r.text) : std::string(r.sprite) + "|" + std::string(r.text)));
    });
    return out;
}

TEST(TextMarkupTest, TextsReadIntoWordsPicturesAndCaps) {
    struct Case {
        const char* text;
        std::vector<std::string> runs;
    };
    // A picture needs a known kind, a sprite that is not empty, a bar and a closing pair of
    // brackets; its name may be empty. After a failed opening the search goes on, so a later
    // well-formed picture is still found and what came before it becomes words.
    const Case cases[] = {
        {"", {}},
        {"plain words", {"T:plain words"}},
        {"[[img:ui_a|A]]: choose", {"P:ui_a|A", "T:: choose"}},
        {"[[cap:key|Esc]][[cap:key|M]]", {"C:key|Esc", "C:key|M"}},
        {"go [[img:s|]] now", {"T:go ", "P:s|", "T: now"}},
        // What opens no well-formed picture is words.
        {"[[box:s|A]] x", {"T:[[box:s|A]] x"}},
        {"a [[img:s A]] b", {"T:a [[img:s A]] b"}},
        {"[[img:|A]]", {"T:[[img:|A]]"}},
        {"[[img:s|A", {"T:[[img:s|A"}},
        {"[[ [[img:s|A]]", {"T:[[ ", "P:s|A"}},
        {"x [[img:[[img:s|A]]", {"T:x [[img:", "P:s|A"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Runs(c.text), c.runs) << c.text;
        // Caps count as pictures here. An empty text has no runs, so the expected answer is false,
        // and r[0] is there to read because Runs begins each entry with its kind letter.
        EXPECT_EQ(host::HasPictures(c.text),
                  std::any_of(c.runs.begin(), c.runs.end(), [](const std::string& r) { return r[0] != 'T'; }))
            << c.text;
    }
}

TEST(TextMarkupTest, PlainTextReadsEachPictureByItsName) {
    EXPECT_EQ(host::PlainText("[[img:ui_a|A]]: choose    [[cap:k|Esc]]: back"), "A: choose    Esc: back");
    EXPECT_EQ(host::PlainText("no pictures [[here"), "no pictures [[here");
}

TEST(TextMarkupTest, MarkupIsMadeSoNoNameCanEndItEarly) {
    EXPECT_EQ(host::PictureMarkup("ui_a", "A"), "[[img:ui_a|A]]");
    EXPECT_EQ(host::CapMarkup("key", "Esc"), "[[cap:key|Esc]]");
    const std::string odd = host::PictureMarkup("s|x", "a]]b|c[[d");
    // The bar is dropped from the sprite, and the brackets and bar from the name, leaving one
    // whole picture.
    EXPECT_EQ(Runs(odd), (std::vector<std::string>{"P:sx|abcd"}));
    // Left in, the bracket would make three in a row: the first two would close the cap and the
    // third would be left over as words.
    EXPECT_EQ(Runs(host::CapMarkup("k", "x]")), (std::vector<std::string>{"C:k|x"})) << "a name ending in a bracket";
}

}  // namespace
