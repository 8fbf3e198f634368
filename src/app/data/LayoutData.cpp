/*
 * Turns the layout texts into checked screens, driven by one table of the screens and widgets the
 * game needs. That table gives both the list of file names and the order of reading, so the two
 * can't drift apart. Each file is parsed and its widgets are read one by one with their ranges and
 * canvas bounds checked. Only then is the finished screen compared with its row of the table.
 * Every step returns false at the first fault, and a screen is stored only after it has passed
 * whole.
 */
#include "app/data/LayoutData.h"

#include <nlohmann/json.hpp>

#include <set>

#include "app/data/DataReader.h"
#include "host/Canvas.h"

using nlohmann::json;

namespace {

using Kind = WidgetLayout::Kind;

/// Every screen the game builds and the widgets its wiring needs, with their kind. A repeated
/// widget names its least count.
struct Need {
    // A plain pointer, as the table is filled from string literals, which live as long as the
    // program.
    const char* id;
    Kind kind;
    // A least count, not an exact one: a need of 8 accepts a layout with 10 copies and refuses one
    // with 7.
    int repeat = 1;
    /// Bars that show a share (progress ÷ goal, dailies complete ÷ 3) hold it on 0 to 1.
    bool share = false;
};
struct ScreenNeeds {
    const char* name;
    std::vector<Need> needs;
};

// Each entry is id, kind, then optionally repeat and share. Share comes fourth, so a single share
// bar must still spell out its repeat of 1, as "threeBar" does. A screen added here is at once
// listed by FileNames and demanded by Read, so its layout file must be added too.
const std::vector<ScreenNeeds>& Needs() {
    static const std::vector<ScreenNeeds> table = {
        {"splash", {{"title", Kind::Text}, {"hint", Kind::Text}}},
        {"menu",
         {{"coins", Kind::Text}, {"play", Kind::Button}, {"hangar", Kind::Button}, {"dailies", Kind::Button},
          {"settings", Kind::Button}, {"tutorial", Kind::Button}, {"replays", Kind::Button}, {"quit", Kind::Button},
          {"prompt", Kind::Text}, {"notice", Kind::Text}, {"records", Kind::Text}}},
        {"quit", {{"question", Kind::Text}, {"yes", Kind::Button}, {"no", Kind::Button}}},
        {"confirm", {{"question", Kind::Text}, {"yes", Kind::Button}, {"no", Kind::Button}}},
        {"hud",
         {{"hull", Kind::Bar}, {"shield", Kind::Bar}, {"distance", Kind::Text}, {"score", Kind::Text},
          {"coins", Kind::Text}, {"runCoins", Kind::Text}, {"prompt", Kind::Text}, {"stickBase", Kind::Image},
          {"stickKnob", Kind::Image}, {"bossPlate", Kind::Image}, {"bossBarName", Kind::Text}, {"bossBar", Kind::Bar},
          {"bossBanner", Kind::Image}, {"bossWarning", Kind::Text}, {"bossName", Kind::Text},
          {"firstRunPlate", Kind::Image}, {"firstRunSteer", Kind::Text}, {"firstRunFire", Kind::Text}}},
        {"popup", {{"coinPopup", Kind::Text}}},
        {"debug", {{"readout", Kind::Text}}},
        {"pause",
         {{"resume", Kind::Button}, {"volume", Kind::Slider}, {"quitToMenu", Kind::Button}, {"prompt", Kind::Text}}},
        {"results",
         {{"enemies", Kind::Bar}, {"enemiesText", Kind::Text}, {"noEnemies", Kind::Text}, {"distance", Kind::Bar},
          {"distanceText", Kind::Text}, {"noDistance", Kind::Text}, {"coins", Kind::Bar}, {"coinsText", Kind::Text},
          {"noCoins", Kind::Text}, {"dump", Kind::Bar}, {"dumpText", Kind::Text}, {"continue", Kind::Button},
          {"prompt", Kind::Text}, {"best", Kind::Text}}},
        {"advert",
         {{"offer", Kind::Text}, {"watch", Kind::Button}, {"skip", Kind::Button}, {"video", Kind::Image},
          {"videoText", Kind::Text}, {"videoSkip", Kind::Button}, {"errorText", Kind::Text},
          {"errorOk", Kind::Button}}},
        {"settings",
         {{"volume", Kind::Slider}, {"volumeValue", Kind::Text}, {"musicVolume", Kind::Slider}, {"musicValue", Kind::Text},
          {"effectsVolume", Kind::Slider}, {"effectsValue", Kind::Text}, {"mute", Kind::Toggle},
          {"fullscreen", Kind::Toggle}, {"focusPause", Kind::Toggle}, {"shake", Kind::Toggle}, {"prompts", Kind::Button},
          {"frameRate", Kind::Button}, {"action", Kind::Text, 6}, {"key0", Kind::Button, 6},
          {"key1", Kind::Button, 6}, {"pad0", Kind::Button, 6}, {"defaults", Kind::Button}, {"back", Kind::Button},
          {"message", Kind::Text}}},
        {"hangar",
         {{"coins", Kind::Text}, {"name", Kind::Text, 8}, {"price", Kind::Text, 8}, {"card", Kind::Image, 8},
          {"stat0", Kind::Bar, 8}, {"stat1", Kind::Bar, 8}, {"stat2", Kind::Bar, 8}, {"stat3", Kind::Bar, 8},
          {"stat4", Kind::Bar, 8}, {"value0", Kind::Text, 8}, {"value1", Kind::Text, 8}, {"value2", Kind::Text, 8},
          {"value3", Kind::Text, 8}, {"value4", Kind::Text, 8}, {"buy", Kind::Button, 8}, {"equip", Kind::Button, 8},
          {"equipped", Kind::Button, 8}, {"shipId", Kind::Text, 8}, {"ship", Kind::Image, 8}, {"short", Kind::Text, 8},
          {"priceCoin", Kind::Image, 8}, {"equippedFrame", Kind::Image, 8}, {"advert", Kind::Button},
          {"video", Kind::Image}, {"videoText", Kind::Text}, {"back", Kind::Button}}},
        {"dailies",
         {{"title", Kind::Text, 3}, {"bar", Kind::Bar, 3, true}, {"progress", Kind::Text, 3}, {"goal", Kind::Text, 3},
          {"done", Kind::Toggle, 3}, {"threeBar", Kind::Bar, 1, true}, {"threeText", Kind::Text}, {"chest", Kind::Button},
          {"rewardPopup", Kind::Image}, {"rewardText", Kind::Text}, {"back", Kind::Button}}},
        {"replays", {{"row", Kind::Button, 15}, {"message", Kind::Text}, {"back", Kind::Button}}},
        {"viewer", {{"status", Kind::Text}, {"prompt", Kind::Text}}},
        {"tutorial",
         {{"slideTitle", Kind::Image}, {"slide", Kind::Image}, {"page", Kind::Text, 1}, {"pageTitle", Kind::Text, 1},
          {"pageNumber", Kind::Text}, {"previous", Kind::Button}, {"next", Kind::Button}, {"back", Kind::Button}}},
    };
    return table;
}

// These words are also the spellings accepted in the files, because KindFromName compares against
// them.
const char* KindName(Kind k) {
    switch (k) {
        case Kind::Text: return "text";
        case Kind::Button: return "button";
        case Kind::Bar: return "bar";
        case Kind::Slider: return "slider";
        case Kind::Toggle: return "toggle";
        case Kind::Image: return "image";
    }
    // Reached only by a value outside the enum, as the switch returns for every named kind.
    return "?";
}

// Tries each kind's own name, so a new kind needs both a case in KindName and a place in this
// list. An unknown name leaves `out` untouched.
bool KindFromName(std::string_view name, Kind& out) {
    for (Kind k : {Kind::Text, Kind::Button, Kind::Bar, Kind::Slider, Kind::Toggle, Kind::Image})
        if (name == KindName(k)) {
            out = k;
            return true;
        }
    return false;
}

// Reads one entry of the widget list, starting from the defaults already in `out`. Checks that
// compare several fields wait until those fields are read and run only while the reader is still
// ok, so they judge values that were accepted.
bool ReadWidget(const std::string& file, const json& w, size_t index, WidgetLayout& out, std::string& error) {
    std::string id;
    {
        // Until the id is known, a fault can only be placed by index, as in widgets[3]. Once it is
        // read, a second reader names the widget by its id in every later message.
        DataReader probe(file, "widgets[" + std::to_string(index) + "]", w, error);
        if (!probe.String("id", id)) return false;
    }
    DataReader r(file, "widget \"" + id + "\"", w, error);
    out.id = id;
    r.String("id", out.id);
    std::string kind;
    if (r.String("kind", kind) && r.ok() && !KindFromName(kind, out.kind))
        r.Fail("kind", "\"" + kind + "\" is not text, button, bar, slider, toggle or image");
    host::Vec2 at{};
    host::Vec2 size{100.0f, 30.0f};
    const float w0 = static_cast<float>(host::canvas::kWidth);
    const float h0 = static_cast<float>(host::canvas::kHeight);
    // The limit given for both numbers is the canvas width, so y needs the check below: [100, 800]
    // is within 1280 but lies under the 720-pixel canvas.
    r.Vec2("at", at, 0.0f, w0);
    if (r.ok() && at.y > h0) r.Fail("at", "lies below the 720-pixel canvas");
    // The height too is only held to the canvas width here; one that is too tall is caught by the
    // loop over the copies at the end.
    r.Vec2("size", size, 1.0f, w0, true);
    out.x = at.x;
    out.y = at.y;
    out.width = size.x;
    out.height = size.y;
    r.String("text", out.text, false);
    if (const json* texts = r.Array("texts", false)) {
        for (const json& t : *texts) {
            if (!t.is_string()) {
                r.Fail("texts", "holds something that is not a text");
                break;
            }
            out.texts.push_back(t.get<std::string>());
        }
    }
    r.Int("fontSize", out.fontSize, host::canvas::kMinTextPixels, 200, false);
    std::string align;
    // The contains test keeps an absent field out of the comparisons, where its empty string would
    // match none of the three words and be refused. Without the field the default alignment stays.
    if (r.String("align", align, false) && w.contains("align")) {
        if (align == "left") out.align = host::TextAlign::Left;
        else if (align == "center") out.align = host::TextAlign::Center;
        else if (align == "right") out.align = host::TextAlign::Right;
        else if (r.ok()) r.Fail("align", "\"" + align + "\" is not left, center or right");
    }
    r.String("sprite", out.sprite, false);
    r.String("altSprite", out.altSprite, false);
    r.String("focusSprite", out.focusSprite, false);
    r.String("fillSprite", out.fillSprite, false);
    r.String("onSprite", out.onSprite, false);
    r.String("offSprite", out.offSprite, false);
    r.Bool("preserveAspect", out.preserveAspect, false);
    r.Colour("colour", out.colour, false);
    // Must come after `colour` is read and before `altColour`: it makes the widget's own colour
    // the fallback, rather than the white set in the struct.
    out.altColour = out.colour;
    r.Colour("altColour", out.altColour, false);
    r.Colour("background", out.background, false);
    r.Colour("fill", out.fill, false);
    r.Float("min", out.min, -1000.0f, 1000.0f, false);
    r.Float("max", out.max, -1000.0f, 1000.0f, false);
    // Only a bar or slider whose file gives at least one end is checked. One end alone is compared
    // with the other's default: a min of 2 without a max fails, as max is still 1.
    if (r.ok() && out.max <= out.min && (out.kind == Kind::Bar || out.kind == Kind::Slider) &&
        (w.contains("min") || w.contains("max")))
        r.Fail("max", "must be above min");
    r.Bool("round", out.round, false);
    r.Int("layer", out.layer, 0, 9, false);
    r.Int("repeat", out.repeat, 1, 32, false);
    r.Int("columns", out.columns, 1, 32, false);
    host::Vec2 step{};
    r.Vec2("step", step, -w0, w0, false);
    out.stepX = step.x;
    out.stepY = step.y;
    r.Float("rowStep", out.rowStepY, -h0, h0, false);
    // Needs `repeat` to be read already. A list of three texts with no repeat given is refused,
    // because the count is then 1.
    if (r.ok() && !out.texts.empty() && static_cast<int>(out.texts.size()) != out.repeat)
        r.Fail("texts", "has " + std::to_string(out.texts.size()) + " texts for " + std::to_string(out.repeat) +
                            " copies");
    // Every copy on the canvas.
    if (r.ok()) {
        // Copies fill a row before starting the next. With 4 columns, copy 5 has col 1 and row 1,
        // so it sits one `step` across and one `rowStep` down. With the default of 1 column, col
        // stays 0, so `step` has no effect and the copies are placed by `rowStep` alone.
        for (int i = 0; i < out.repeat; ++i) {
            const int col = i % out.columns;
            const int row = i / out.columns;
            const float x = out.x + out.stepX * static_cast<float>(col);
            const float y = out.y + out.stepY * static_cast<float>(col) + out.rowStepY * static_cast<float>(row);
            // The half pixel absorbs float rounding at the right and bottom edges: x 1180 with
            // width 100.4 ends at 1280.4 and passes. The left and top edges have no such slack.
            if (x < 0.0f || y < 0.0f || x + out.width > w0 + 0.5f || y + out.height > h0 + 0.5f) {
                // A single widget is at fault through its size, while a repeated one is reported
                // by the first copy that leaves the canvas.
                r.Fail(out.repeat > 1 ? "repeat" : "size",
                       (out.repeat > 1 ? "copy " + std::to_string(i) + " " : std::string()) +
                           "reaches past the 1280×720 canvas");
                break;
            }
        }
    }
    return r.Finish();
}

// Works in two passes: first the file is read on its own terms, then the result is held against
// `needs`. Widgets the table doesn't list are kept and accepted, so a layout may carry extra
// decoration.
bool ReadScreen(const std::map<std::string, std::string>& files, const ScreenNeeds& needs, ScreenLayout& out,
                std::string& error) {
    const std::string file = std::string("layout/") + needs.name + ".json";
    const auto it = files.find(file);
    if (it == files.end()) {
        error = file + ": missing";
        return false;
    }
    json root;
    if (!DataReader::Parse(file, it->second, root, error)) return false;
    DataReader top(file, "", root, error);
    // The name comes from the table, not from the file, so it always matches the key the screen is
    // stored under.
    out.name = needs.name;
    top.Int("layer", out.layer, 0, 99, false);
    top.Float("seconds", out.seconds, 0.0f, 60.0f, false);
    const json* list = top.Array("widgets");
    if (!list) return false;
    std::set<std::string> ids;
    for (size_t i = 0; i < list->size(); ++i) {
        WidgetLayout w;
        if (!ReadWidget(file, (*list)[i], i, w, error)) return false;
        // Find returns the first match, so a second widget with the same id could never be reached
        // by it.
        if (!ids.insert(w.id).second) {
            DataReader(file, "widget \"" + w.id + "\"", (*list)[i], error).Fail("id", "is used twice");
            return false;
        }
        out.widgets.push_back(std::move(w));
    }
    if (!top.Finish()) return false;
    // Runs after the list is complete, since the pointers Find returns point into `out.widgets`
    // and would be invalidated if the vector grew.
    for (const Need& n : needs.needs) {
        const WidgetLayout* w = out.Find(n.id);
        if (!w) {
            error = file + ": widget \"" + n.id + "\" is missing (a " + KindName(n.kind) + " the screen needs)";
            return false;
        }
        if (w->kind != n.kind) {
            error = file + ": widget \"" + n.id + "\": kind: is " + KindName(w->kind) + ", the screen needs a " +
                    KindName(n.kind);
            return false;
        }
        if (w->repeat < n.repeat) {
            error = file + ": widget \"" + n.id + "\": repeat: the screen needs at least " + std::to_string(n.repeat);
            return false;
        }
        // Exact comparison is sound here, as 0 and 1 have exact float values. When both ends are
        // wrong, min is the one reported.
        if (n.share && (w->min != 0.0f || w->max != 1.0f)) {
            error = file + ": widget \"" + n.id + "\": " + (w->min != 0.0f ? "min" : "max") +
                    ": the bar shows a share, from 0 to 1";
            return false;
        }
    }
    return true;
}

}  // namespace

// A linear search in file order. The pointer stays good only while `widgets` isn't changed.
const WidgetLayout* ScreenLayout::Find(std::string_view id) const {
    for (const WidgetLayout& w : widgets)
        if (w.id == id) return &w;
    return nullptr;
}

// Built once on first use from the same table Read walks, in the same order.
const std::vector<std::string>& LayoutData::FileNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const ScreenNeeds& s : Needs()) n.push_back(std::string("layout/") + s.name + ".json");
        return n;
    }();
    return names;
}

// On failure `out` keeps the screens read before the fault, so a caller must discard it when this
// returns false.
bool LayoutData::Read(const std::map<std::string, std::string>& files, LayoutData& out, std::string& error) {
    error.clear();  // the readers keep the first fault only
    for (const ScreenNeeds& s : Needs()) {
        ScreenLayout layout;
        if (!ReadScreen(files, s, layout, error)) return false;
        out.screens[s.name] = std::move(layout);
    }
    return true;
}

const ScreenLayout& LayoutData::Screen(std::string_view name) const {
    // Static, so the reference returned for an unknown name outlives the call. It has no widgets,
    // so Find on it gives null for any id.
    static const ScreenLayout kEmpty;
    const auto it = screens.find(name);
    return it == screens.end() ? kEmpty : it->second;
}
