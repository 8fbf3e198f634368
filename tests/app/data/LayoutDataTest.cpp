// The screens' layouts: the shipped files read clean, and every fault is refused with the file,
// the widget and the field.
#include "app/data/LayoutData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace {

using nlohmann::json;

// Loads each file named by FileNames() from the source tree into a map from relative name to text,
// the form LayoutData::Read takes. The tests spoil entries of this map, so the files on disk stay
// as shipped.
std::map<std::string, std::string> ShippedFiles() {
    std::map<std::string, std::string> files;
    for (const std::string& name : LayoutData::FileNames()) {
        std::ifstream in(std::string(STARLANE_SOURCE_DIR "/data/") + name);
        std::stringstream s;
        s << in.rdbuf();
        files[name] = s.str();
    }
    return files;
}

// Returns a reference into the given screen, so an assignment through it edits that JSON in place.
// An id that is not there throws, which fails the running test instead of letting a case go on
// with an unchanged file.
json& WidgetOf(json& screen, const std::string& id) {
    for (json& w : screen["widgets"])
        if (w["id"] == id) return w;
    throw std::runtime_error("no widget " + id);
}

TEST(LayoutDataTest, TheShippedLayoutsReadCleanWithEveryScreen) {
    LayoutData d;
    std::string error;
    ASSERT_TRUE(LayoutData::Read(ShippedFiles(), d, error)) << error;
    for (const char* name : {"splash", "menu", "quit", "confirm", "hud", "popup", "debug", "pause", "results", "advert", "settings",
                             "hangar", "dailies", "tutorial"})
        EXPECT_FALSE(d.Screen(name).widgets.empty()) << name;
    const WidgetLayout* play = d.Screen("menu").Find("play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->kind, WidgetLayout::Kind::Button);
    EXPECT_EQ(play->text, "Play");
    // An unknown screen name gives a layout without widgets rather than a failure.
    EXPECT_TRUE(d.Screen("nothing").widgets.empty());
    // Every text of every screen is 12 px or more.
    for (const auto& [name, screen] : d.screens)
        for (const WidgetLayout& w : screen.widgets) EXPECT_GE(w.fontSize, 12) << name << " " << w.id;
}

TEST(LayoutDataTest, FaultsAreRefusedWithFileWidgetAndField) {
    struct Case {
        const char* file;
        std::function<void(json&)> change;
        // A part of the message. Short pieces such as "wobble" pin only the field, because the
        // loop checks the file name on its own.
        const char* says;
    };
    // The cases lean on the shipped values. Erasing index 4 removes "play" only while it is the
    // menu's fifth widget. At x = 1100 a button has 180 px left before the canvas ends at 1280;
    // its corner is still on the canvas, so the fault is put on "size", not "at". A y of 900 puts
    // the corner itself below 720. A font size of 11 is one under the 12 px checked above, and
    // renaming "hangar" to "play" makes a duplicate id.
    const Case cases[] = {
        {"menu", [](json& s) { s["widgets"].erase(s["widgets"].begin() + 4); },
         "layout/menu.json: widget \"play\" is missing (a button the screen needs)"},
        {"menu", [](json& s) { WidgetOf(s, "play")["kind"] = "text"; },
         "layout/menu.json: widget \"play\": kind: is text, the screen needs a button"},
        {"menu", [](json& s) { WidgetOf(s, "play")["kind"] = "knob"; }, "\"knob\" is not text, button, bar, slider"},
        {"menu", [](json& s) { WidgetOf(s, "play")["fontSize"] = 11; }, "fontSize"},
        {"menu", [](json& s) { WidgetOf(s, "play")["at"] = json::array({1100, 300}); },
         "widget \"play\": field \"size\": reaches past the 1280×720 canvas"},
        {"menu", [](json& s) { WidgetOf(s, "play")["at"] = json::array({100, 900}); }, "lies below the 720-pixel canvas"},
        {"menu", [](json& s) { WidgetOf(s, "hangar")["id"] = "play"; }, "widget \"play\": field \"id\""},
        {"menu", [](json& s) { WidgetOf(s, "play")["align"] = "middle"; }, "\"middle\" is not left, center or right"},
        {"menu", [](json& s) { WidgetOf(s, "play")["colour"] = "blue"; }, "colour"},
        {"menu", [](json& s) { WidgetOf(s, "play")["wobble"] = true; }, "wobble"},
        {"hangar", [](json& s) { WidgetOf(s, "buy")["repeat"] = 7; }, "widget \"buy\": repeat: the screen needs at least 8"},
        {"hangar", [](json& s) { WidgetOf(s, "buy")["rowStep"] = 500; }, "copy 4 reaches past the 1280×720 canvas"},
        {"tutorial", [](json& s) { WidgetOf(s, "page")["texts"].erase(0); }, "has 2 texts for 3 copies"},
        {"pause", [](json& s) { WidgetOf(s, "volume")["max"] = -90; }, "must be above min"},
        {"dailies", [](json& s) { WidgetOf(s, "threeBar")["max"] = 3; },
         "widget \"threeBar\": max: the bar shows a share, from 0 to 1"},
        {"dailies", [](json& s) { WidgetOf(s, "bar")["min"] = -1; }, "widget \"bar\": min: the bar shows a share"},
        {"hud", [](json& s) { s.erase("widgets"); }, "widgets"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so a spoiled screen never reaches the next one.
        auto files = ShippedFiles();
        const std::string name = std::string("layout/") + c.file + ".json";
        json screen = json::parse(files[name]);
        c.change(screen);
        files[name] = screen.dump();
        LayoutData d;
        std::string error;
        EXPECT_FALSE(LayoutData::Read(files, d, error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

TEST(LayoutDataTest, EveryRepeatedWidgetShipsWithNoMoreCopiesThanItsScreenFills) {
    // One copy fewer of any repeated widget the screen needs (one it cannot do without) leaves a
    // card, row or line of it empty, and is refused.
    const auto shipped = ShippedFiles();
    const auto readsWith = [&shipped](const std::string& name, const json& screen, std::string& error) {
        auto files = shipped;
        files[name] = screen.dump();
        LayoutData d;
        return LayoutData::Read(files, d, error);
    };
    for (const auto& [name, text] : shipped) {
        const json original = json::parse(text);
        for (size_t i = 0; i < original["widgets"].size(); ++i) {
            const json& w = original["widgets"][i];
            const int repeat = w.value("repeat", 1);
            if (repeat < 2 || w.contains("texts")) continue;  // one copy per text: the texts set the count
            std::string error;
            // The first trial drops the widget whole. If the set still reads clean, no screen
            // depends on it and its copy count is free. Otherwise the second trial takes one copy
            // away: a widget needed 8 times and shipped with 8 is tried with 7 and must be
            // refused. Shipped with 9, it would be tried with 8, read clean and fail this test.
            json without = original;
            without["widgets"].erase(i);
            if (readsWith(name, without, error)) continue;  // an ornament
            json screen = original;
            screen["widgets"][i]["repeat"] = repeat - 1;
            EXPECT_FALSE(readsWith(name, screen, error)) << name << " " << w["id"];
            // The minimum in the message must equal the shipped count, so a refusal for some other
            // reason does not pass.
            EXPECT_NE(error.find("repeat: the screen needs at least " + std::to_string(repeat)), std::string::npos)
                << error;
        }
    }
}

// The counterpart to the refusals above: a font size of 200 and a layer of 99 must be accepted, so
// a limit moved below them or made exclusive shows up here.
TEST(LayoutDataTest, TheEndsOfEachRangeAreTaken) {
    const std::function<void(json&)> changes[] = {
        [](json& s) { WidgetOf(s, "play")["fontSize"] = 200; },
        [](json& s) { s["layer"] = 99; },
    };
    for (const auto& change : changes) {
        auto files = ShippedFiles();
        json screen = json::parse(files["layout/menu.json"]);
        change(screen);
        files["layout/menu.json"] = screen.dump();
        LayoutData d;
        std::string error;
        EXPECT_TRUE(LayoutData::Read(files, d, error)) << error;
    }
}

TEST(LayoutDataTest, AMissingOrBrokenFileIsRefusedByName) {
    auto files = ShippedFiles();
    files.erase("layout/settings.json");
    LayoutData d;
    std::string error;
    EXPECT_FALSE(LayoutData::Read(files, d, error));
    EXPECT_EQ(error, "layout/settings.json: missing");
    // Puts settings.json back, so the cut-off quit.json is the single fault. The name sought
    // differs from the one in the first message, so a leftover error text could not satisfy the
    // check.
    files = ShippedFiles();
    files["layout/quit.json"] = "{\"widgets\": [";
    EXPECT_FALSE(LayoutData::Read(files, d, error));
    EXPECT_NE(error.find("layout/quit.json"), std::string::npos) << error;
}

}  // namespace
