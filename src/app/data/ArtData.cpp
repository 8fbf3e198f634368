/*
 * Turns the text of art.json into a table from sprite ids to looks, then copies those looks onto
 * sprites. Load reads the file and hands it to FromText, which gives up with null at the first
 * fault; on success exact ids sit in a map and patterns in a list sorted so that the first match
 * is the one to use. Match relies on that order, Apply copies what Match finds, and InstallInto
 * makes Apply the resolver of a world's sprites.
 */
#include "app/data/ArtData.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "app/data/DataReader.h"
#include "host/DataFolder.h"
#include "host/Log.h"
#include "host/SpriteLibrary.h"
#include "host/SvgSize.h"
#include "host/World.h"

namespace {

using json = nlohmann::json;
constexpr const char* kFile = "art.json";

bool Matches(std::string_view pattern, std::string_view id) {
    const size_t star = pattern.find('*');
    if (star == std::string_view::npos) return pattern == id;
    const std::string_view head = pattern.substr(0, star);
    const std::string_view tail = pattern.substr(star + 1);
    // The length test keeps head and tail from sharing characters: "ab*ba" needs at least four, so
    // "aba" does not match although it starts with "ab" and ends with "ba". The star itself may
    // stand for nothing.
    return id.size() >= head.size() + tail.size() && id.substr(0, head.size()) == head &&
           id.substr(id.size() - tail.size()) == tail;
}

// A file name under the art folder: relative, no "..", ending in ".svg".
bool SafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    // Five characters is the shortest name with something before ".svg"; the test also keeps
    // size() - 4 from wrapping below zero.
    if (name.size() < 5 || name.substr(name.size() - 4) != ".svg") return false;
    // Whole path parts are compared, so "a..b.svg" passes while "x/../b.svg" does not.
    for (const auto& part : std::filesystem::path(name))
        if (part == "..") return false;
    return true;
}

// The whole file is read (within the reader's bound) and its own size checked; the window's
// start-up check then draws each picture once, small (host/sdl/SdlRendererArt.h).
std::string CheckSvg(const std::string& path) {
    // The result is empty when the picture is fine, else the end of a sentence that fileField
    // starts with the file's name.
    std::string why;
    const std::optional<std::string> text = host::DataFolder::ReadFile(path, &why);
    if (!text) return "is missing or cannot be read (" + why + ")";
    host::SvgSize size;
    if (!host::SvgSize::Read(*text, size, why))
        return text->find("<svg") == std::string::npos ? "is not an SVG image (it " + why + ")" : "cannot be drawn: " + why;
    return {};
}

}  // namespace

std::unique_ptr<ArtData> ArtData::FromText(const std::string& text, const std::string& artFolder, bool checkFiles,
                                           std::string& error) {
    json root;
    // Every JSON error (a number too large for a double too), and no nesting deeper than the data needs.
    if (!DataReader::Parse(kFile, text, root, error)) return nullptr;
    DataReader top(kFile, "", root, error);
    const json* sprites = top.Object("sprites");
    // Finish makes any top-level key besides "sprites" an error.
    if (!sprites || !top.Finish()) return nullptr;
    auto art = std::make_unique<ArtData>();
    art->folder = artFolder;
    // Shared by an entry's own file and its variants: turns a name into a full path in `out` and
    // reports a fault against the reader passed in, so that a variant's message carries its
    // number.
    auto fileField = [&](DataReader& r, std::string_view field, const std::string& name, std::string& out) {
        if (!SafeName(name)) return r.Fail(field, "\"" + name + "\" is not an .svg file inside the art folder");
        out = artFolder + "/" + name;
        if (checkFiles) {
            const std::string why = CheckSvg(out);
            if (!why.empty()) return r.Fail(field, "art file \"" + out + "\" " + why);
        }
        return true;
    };
    for (const auto& [id, value] : sprites->items()) {
        DataReader r(kFile, "sprite \"" + id + "\"", value, error);
        if (!r.ok()) return nullptr;
        if (std::count(id.begin(), id.end(), '*') > 1) {
            r.FailEntry("a pattern holds at most one \"*\"");
            return nullptr;
        }
        Entry e;
        std::string file;
        // An absent "file" leaves the string empty, which is allowed as long as variants follow;
        // that is settled further down.
        if (!r.String("file", file, false)) return nullptr;
        if (!file.empty() && !fileField(r, "file", file, e.file)) return nullptr;
        std::string blend = "alpha";
        if (!r.String("blend", blend, false)) return nullptr;
        if (blend != "alpha" && blend != "add") {
            r.Fail("blend", "\"" + blend + "\" is not alpha or add");
            return nullptr;
        }
        e.blend = blend == "add" ? host::SpriteBlend::Additive : host::SpriteBlend::Alpha;
        if (!r.Float("flicker", e.flicker, 0.0f, 1.0f, false) || !r.String("showOnTrigger", e.showOnTrigger, false) ||
            !r.Float("showFor", e.showFor, 0.0f, 10.0f, false) || !r.Bool("behind", e.behind, false))
            return nullptr;
        // Array gives null both for an absent field and for one of the wrong kind. Only the r.ok()
        // test after the block tells them apart.
        if (const json* variants = r.Array("variants", false)) {
            for (size_t i = 0; i < variants->size(); ++i) {
                DataReader v(kFile, "sprite \"" + id + "\": variant " + std::to_string(i), (*variants)[i], error);
                host::Sprite::Variant variant;
                std::string name;
                if (!v.String("file", name) || !fileField(v, "file", name, variant.file) ||
                    !v.Float("minScale", variant.minScale, 0.0f, 100.0f, false) || !v.Finish())
                    return nullptr;
                e.variants.push_back(variant);
            }
        }
        if (!r.ok()) return nullptr;
        if (e.file.empty() && e.variants.empty()) {
            r.Fail("file", "missing (required: a file or variants)");
            return nullptr;
        }
        // Gives every entry a file of its own, so Apply and Files need no special case for entries
        // that list variants alone.
        if (e.file.empty()) e.file = e.variants.front().file;
        if (!r.Finish()) return nullptr;
        if (id.find('*') == std::string::npos) art->exact.emplace(id, std::move(e));
        else art->patterns.emplace_back(id, std::move(e));
    }
    // Length counts the star, so "enemy_big*" (10) comes before "enemy_*" (7) and wins for
    // "enemy_big1". Patterns of equal length keep the order in which they were read.
    std::stable_sort(art->patterns.begin(), art->patterns.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    return art;
}

std::unique_ptr<ArtData> ArtData::Load(const std::string& dataFolder, std::string& error) {
    const std::string path = dataFolder + "/" + kFile;
    int number = 0;
    const std::optional<std::string> text = host::DataFolder::ReadFile(path, nullptr, &number);
    if (!text) {
        error = path + ": cannot be read (" + host::DataFolder::Reason(number) + ")";
        return nullptr;
    }
    return FromText(*text, dataFolder + "/art", true, error);
}

const ArtData::Entry* ArtData::Match(std::string_view id) const {
    // An exact id wins over any pattern, however long. The map's std::less<> lets it be searched
    // by string_view without building a string.
    if (auto it = exact.find(id); it != exact.end()) return &it->second;
    for (const auto& [pattern, entry] : patterns)
        if (Matches(pattern, id)) return &entry;
    return nullptr;
}

// Replaces every look field, defaults included, so nothing of an earlier look is left mixed with
// the new one.
bool ArtData::Apply(host::Sprite& sprite) const {
    const Entry* e = Match(sprite.id);
    if (!e) return false;
    sprite.file = e->file;
    sprite.blend = e->blend;
    sprite.flicker = e->flicker;
    sprite.showOnTrigger = e->showOnTrigger;
    sprite.showFor = e->showFor;
    sprite.behind = e->behind;
    sprite.variants = e->variants;
    return true;
}

std::vector<std::string> ArtData::Files() const {
    std::set<std::string> files;
    auto add = [&](const Entry& e) {
        // The set matters here: an entry without a file of its own repeats its first variant's. It
        // also makes the result sorted.
        files.insert(e.file);
        for (const auto& v : e.variants) files.insert(v.file);
    };
    for (const auto& [id, e] : exact) add(e);
    for (const auto& [id, e] : patterns) add(e);
    return {files.begin(), files.end()};
}

void ArtData::InstallInto(host::World& world) const {
    // Shared ownership keeps the set alive as long as the resolver, and copies of the lambda still
    // warn from one set.
    auto warned = std::make_shared<std::set<std::string>>();
    // The lambda holds this ArtData and the world by address, so both must outlive its last call.
    world.sprites().SetResolver([this, &world, warned](host::Sprite& s) {
        // An id enters the set only when Apply finds nothing; insert reports false for one already
        // there, which silences the repeat.
        if (Apply(s) || !warned->insert(s.id).second) return;
        world.log().Warning("No art for sprite \"" + s.id + "\" in art.json; it is drawn as a flat colour.");
    });
}
