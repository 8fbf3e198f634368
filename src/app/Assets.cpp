/*
 * Reads effects.json, checks it against the loaded art and sound data, and applies the result to a
 * world. Load builds the whole Assets object or returns null with the reason in error; ReadEffects
 * does the parsing through DataReader, section by section. Install then puts sprites and clips
 * into a world, and DressScene adds sounds, particles, muzzle flashes, music and the hit shake to
 * the objects in it. DressScene looks sprites and clips up by name in the world, so Install has to
 * come first.
 */
#include "app/Assets.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "app/DataReader.h"
#include "app/HitShake.h"
#include "core/GameManager.h"
#include "enemies/EnemyEntity.h"
#include "host/Animator.h"
#include "host/SpriteRenderer.h"
#include "host/AudioSource.h"
#include "host/AudioSystem.h"
#include "host/DataFolder.h"
#include "host/ParticleSystem.h"
#include "host/Screen.h"
#include "host/SpriteLibrary.h"
#include "host/StoredSettings.h"
#include "host/SynthBank.h"
#include "host/World.h"
#include "player/PlayerShip.h"
#include "player/Projectile.h"

namespace {

using json = nlohmann::json;
// Serves both as the path below the data folder and as the prefix of error messages; ReadSound
// relies on its length to cut that prefix off.
constexpr const char* kFile = "effects.json";

// A pattern without a star must equal the name. Only the first star is a wildcard; a later one
// belongs to the tail and is compared literally.
bool Matches(std::string_view pattern, std::string_view name) {
    const size_t star = pattern.find('*');
    if (star == std::string_view::npos) return pattern == name;
    const std::string_view head = pattern.substr(0, star), tail = pattern.substr(star + 1);
    // The length test keeps head and tail from sharing characters: "ab*ba" needs at least four, so
    // "aba" does not match although it starts with "ab" and ends with "ba".
    return name.size() >= head.size() + tail.size() && name.substr(0, head.size()) == head &&
           name.substr(name.size() - tail.size()) == tail;
}

// Optional field: when it is absent, a and b keep the values they came with and the result is
// true. A field of the wrong type also gives a null pointer, which r.ok() tells apart.
bool ColourPair(DataReader& r, const json& obj, host::Color& a, host::Color& b) {
    const json* c = r.Array("colour", false);
    if (!c) return r.ok();
    if (c->size() != 2 || !(*c)[0].is_string() || !(*c)[1].is_string())
        return r.Fail("colour", "expected [\"#start\", \"#end\"]");
    // DataReader reads named fields only, so the two array elements are wrapped as fields "a" and
    // "b" to reuse its colour check.
    const json pair = {{"a", (*c)[0]}, {"b", (*c)[1]}};
    std::string error;
    // The inner reader writes to its own string, because Fail keeps a message that is already
    // there; r.Fail then carries the inner text as part of its own message.
    DataReader inner(r.Where(), "field \"colour\"", pair, error);
    if (!inner.Colour("a", a) || !inner.Colour("b", b)) return r.Fail("colour", error);
    (void)obj;
    return true;
}

bool ReadSound(DataReader& parent, const json& obj, const SoundData& sound, Assets::Sound& s, std::string& error) {
    // The parent's Where() starts with the file name and ": ", which this reader adds again
    // itself. Cutting size + 2 characters turns "effects.json: dress "x"" into "dress "x"", to
    // which ": sound" is added.
    DataReader r(kFile, parent.Where().substr(std::string(kFile).size() + 2) + ": sound", obj, error);
    if (!r.String("clip", s.clip) || !r.Float("volume", s.volume, 0.0f, 4.0f, false)) return false;
    // Without a "pitch" field both ends stay 1, so the sound has no pitch variation.
    host::Vec2 pitch{1, 1};
    if (!r.Vec2("pitch", pitch, 0.1f, 4.0f, false)) return false;
    if (pitch.x > pitch.y) return r.Fail("pitch", "the lowest pitch comes first");
    s.pitchMin = pitch.x;
    s.pitchMax = pitch.y;
    if (!sound.FindSound(s.clip)) return r.Fail("clip", "no sound \"" + s.clip + "\" in sounds.json");
    return r.Finish();
}

// Fills one particle entry; optional fields that are absent keep the defaults already in p. The
// assets passed in must have particleSprites filled, since the sprite name is checked against it.
bool ReadParticles(const std::string& where, const json& obj, const Assets& assets, Assets::Particles& p,
                   std::string& error) {
    DataReader r(kFile, where, obj, error);
    if (!r.String("sprite", p.sprite)) return false;
    if (!assets.particleSprites.count(p.sprite))
        return r.Fail("sprite", "\"" + p.sprite + "\" is not listed in \"particleSprites\"");
    if (!r.Int("burst", p.burst, 0, 200, false) || !r.String("onTrigger", p.onTrigger, false) ||
        !r.Int("triggerBurst", p.triggerBurst, 0, 200, false) || !r.Vec2("speed", p.speed, 0.0f, 100.0f, false) ||
        !r.Vec2("life", p.life, 0.01f, 20.0f, false) || !r.Vec2("size", p.size, 0.0f, 50.0f, false) ||
        !ColourPair(r, obj, p.colorStart, p.colorEnd) || !r.Float("direction", p.direction, -360.0f, 360.0f, false) ||
        !r.Float("spread", p.spread, 0.0f, 360.0f, false) || !r.Float("drag", p.drag, 0.0f, 20.0f, false) ||
        !r.Float("spin", p.spin, 0.0f, 3600.0f, false) || !r.Float("radius", p.radius, 0.0f, 20.0f, false) ||
        !r.Bool("align", p.align, false) || !r.Bool("additive", p.additive, false))
        return false;
    // A burst of 0 is accepted as long as a trigger name is given, because the entry can then
    // still emit on that trigger.
    if (p.burst == 0 && p.onTrigger.empty()) return r.FailEntry("neither \"burst\" nor \"onTrigger\": it never shows");
    return r.Finish();
}


}  // namespace

// Expects a fresh Assets: songs and dress entries are appended, not replaced. On failure out may
// be half filled, and Load drops it. The particle sprites are read before the muzzle flash and the
// dress entries because both are checked against them.
bool Assets::ReadEffects(const std::string& text, const SoundData& sound, Assets& out, std::string& error) {
    json root;
    // Every JSON error (a number too large for a double too), and no nesting deeper than the data needs.
    if (!DataReader::Parse(kFile, text, root, error)) return false;
    DataReader top(kFile, "", root, error);
    // Each section is looked up only if the one before it was found, so a null dress stands for a
    // failure in any of the five, and error names the first.
    const json* shake = top.Object("screenShake");
    const json* music = shake ? top.Object("music") : nullptr;
    const json* sprites = music ? top.Object("particleSprites") : nullptr;
    const json* flash = sprites ? top.Object("enemyMuzzleFlash") : nullptr;
    const json* dress = flash ? top.Object("dress") : nullptr;
    if (!dress || !top.Finish()) return false;

    DataReader sh(kFile, "section \"screenShake\"", *shake, error);
    if (!sh.Float("strength", out.shakeStrength, 0.0f, 2.0f) || !sh.Float("seconds", out.shakeSeconds, 0.0f, 2.0f) ||
        !sh.Finish())
        return false;

    DataReader m(kFile, "section \"music\"", *music, error);
    if (!m.String("menu", out.menuSong) || !m.Float("volume", out.musicVolume, 0.0f, 1.0f)) return false;
    if (!sound.FindSong(out.menuSong)) return m.Fail("menu", "no song \"" + out.menuSong + "\" in data/music");
    const json* gameplay = m.Array("gameplay");
    if (!gameplay || !m.Finish()) return false;
    if (gameplay->empty()) return m.Fail("gameplay", "needs at least one song");
    for (const json& g : *gameplay) {
        // The type test comes first because get<std::string> throws on a value that is not a
        // string.
        if (!g.is_string() || !sound.FindSong(g.get<std::string>()))
            return m.Fail("gameplay", "no song " + g.dump() + " in data/music");
        out.gameplaySongs.push_back(g.get<std::string>());
    }

    for (const auto& [id, size] : sprites->items()) {
        // The value is a bare [width, height] pair under the sprite's id; wrapping it in an object
        // lets DataReader check it and name the sprite in the error.
        const json wrapped = {{"size", size}};
        DataReader r(kFile, "particle sprite \"" + id + "\"", wrapped, error);
        host::Vec2 px;
        if (!r.Vec2("size", px, 1.0f, 4096.0f)) return false;
        out.particleSprites[id] = px;
    }

    DataReader f(kFile, "section \"enemyMuzzleFlash\"", *flash, error);
    if (!f.String("sprite", out.enemyMuzzleFlash) ||
        !f.Int("order", out.enemyMuzzleFlashOrder, -10000000, 10000000) || !f.Finish())
        return false;
    if (!out.particleSprites.count(out.enemyMuzzleFlash))
        return f.Fail("sprite", "\"" + out.enemyMuzzleFlash + "\" is not listed in \"particleSprites\"");

    for (const auto& [name, value] : dress->items()) {
        const std::string where = "dress \"" + name + "\"";
        DataReader r(kFile, where, value, error);
        Dress d;
        // A null result means either no sound or a field of the wrong type. The ok() test after
        // this block stops on the second case; for the particles, Finish does the same.
        if (const json* s = r.Object("sound", false)) {
            d.hasSound = true;
            if (!ReadSound(r, *s, sound, d.sound, error)) return false;
        }
        if (!r.ok()) return false;
        if (const json* list = r.Array("particles", false)) {
            for (size_t i = 0; i < list->size(); ++i) {
                Particles p;
                if (!ReadParticles(where + ": particles " + std::to_string(i), (*list)[i], out, p, error)) return false;
                d.particles.push_back(p);
            }
        }
        if (!r.Finish()) return false;
        // Entries go into a list rather than a map because DressFor depends on their order, which
        // is settled by the sort below.
        out.dress.emplace_back(name, std::move(d));
    }
    // Exact names before patterns, longer patterns before shorter.
    std::stable_sort(out.dress.begin(), out.dress.end(), [](const auto& a, const auto& b) {
        // With "enemy", "enemy*" and "enemy_big*", the exact name comes first, then the
        // 10-character pattern, then the 6-character one. So "enemy_big_2" gets the dress of
        // "enemy_big*", although "enemy*" fits it too.
        const bool pa = a.first.find('*') != std::string::npos, pb = b.first.find('*') != std::string::npos;
        if (pa != pb) return !pa;
        return a.first.size() > b.first.size();
    });
    return true;
}

// Art and sound are loaded before the effects because ReadEffects checks clip and song names
// against the sound data. Any failure returns null, and the partly built object is freed with its
// unique_ptr.
std::unique_ptr<Assets> Assets::Load(const std::string& dataFolder, std::string& error) {
    auto a = std::make_unique<Assets>();
    a->art = ArtData::Load(dataFolder, error);
    if (!a->art) return nullptr;
    a->sound = SoundData::Load(dataFolder, error);
    if (!a->sound) return nullptr;
    const std::string path = dataFolder + "/" + kFile;
    int number = 0;
    const std::optional<std::string> text = host::DataFolder::ReadFile(path, nullptr, &number);
    if (!text) {
        error = path + ": cannot be read (" + host::DataFolder::Reason(number) + ")";
        return nullptr;
    }
    if (!ReadEffects(*text, *a->sound, *a, error)) return nullptr;
    return a;
}

// The first match wins, which is right only because ReadEffects sorted the list from most to least
// specific. The pointer refers into dress and lasts as long as that list is unchanged. Null means
// no entry fits.
const Assets::Dress* Assets::DressFor(std::string_view name) const {
    for (const auto& [pattern, d] : dress)
        if (Matches(pattern, name)) return &d;
    return nullptr;
}

// Sprites from the art data go in first; a particle sprite is added only if its id is still free,
// so art of the same name wins and a repeated call adds none twice.
void Assets::Install(host::World& world) const {
    art->InstallInto(world);
    for (const auto& [id, px] : particleSprites)
        if (!world.sprites().Find(id))
            world.sprites().Add({id, static_cast<int>(px.x), static_cast<int>(px.y), 100.0f, host::Color::White()});
    // Clips are made once per world, whatever scenes are built in it: their lengths now, their
    // samples on one worker thread (effects first, then the menu song, then the gameplay songs),
    // so start-up waits for none of them.
    if (!sound->sounds.empty() && world.audio().FindClip(sound->sounds.front().name)) return;
    // The menu song is put in front and then skipped in the loop, so it is handed over once and
    // ahead of the gameplay songs.
    std::vector<host::synth::Score> songs;
    if (const auto* menu = sound->FindSong(menuSong)) songs.push_back(*menu);
    for (const auto& s : sound->songs)
        if (s.name != menuSong) songs.push_back(s);
    if (renderSound) host::SynthBank::AddInBackground(world.audio(), sound->sounds, std::move(songs));
    else host::SynthBank::AddSilent(world.audio(), sound->sounds, songs);
}

namespace {

// An audio source that is already there is reused and keeps its own clip if it has one, but its
// volume is overwritten. Particle systems are added without looking for existing ones, so dressing
// an object twice would double them.
void DressObject(host::World& world, host::GameObject& o, const Assets::Dress& d) {
    if (d.hasSound) {
        auto* source = o.GetComponent<host::AudioSource>();
        if (!source) source = &o.AddComponent<host::AudioSource>();
        if (!source->clip) source->clip = world.audio().FindClip(d.sound.clip);
        source->playOnAwake = true;
        source->volume = d.sound.volume;
        // A projectile also gets the source and the pitch range; on other objects the pitch range
        // is not used.
        if (auto* shot = o.GetComponent<Projectile>()) {
            shot->aSource = source;
            shot->minPitch = d.sound.pitchMin;
            shot->maxPitch = d.sound.pitchMax;
        }
    }
    for (const Assets::Particles& p : d.particles) {
        auto& ps = o.AddComponent<host::ParticleSystem>();
        ps.sprite = world.sprites().Find(p.sprite);
        ps.burstOnEnable = p.burst;
        ps.emitOnTrigger = p.onTrigger;
        ps.triggerBurst = p.triggerBurst;
        ps.speedMin = p.speed.x;
        ps.speedMax = p.speed.y;
        ps.lifeMin = p.life.x;
        ps.lifeMax = p.life.y;
        // Unlike speed and life, which are a minimum and a maximum, the size pair is a start and
        // an end, so it may shrink or grow.
        ps.sizeStart = p.size.x;
        ps.sizeEnd = p.size.y;
        ps.colorStart = p.colorStart;
        ps.colorEnd = p.colorEnd;
        ps.direction = p.direction;
        ps.spread = p.spread;
        ps.drag = p.drag;
        ps.spin = p.spin;
        ps.radius = p.radius;
        ps.alignToVelocity = p.align;
        ps.additive = p.additive;
    }
}

}  // namespace

// Walks the whole tree below o; o itself is not tested. A muzzle that already has a sprite
// renderer keeps it.
void Assets::DressMuzzles(host::World& world, host::GameObject& o) const {
    // Each muzzle that flashes (it has an animator) shows the flash art after its "flash" trigger.
    for (size_t i = 0; i < o.childCount(); ++i) {
        host::GameObject& child = *o.GetChild(i);
        if (child.name().rfind("muzzle", 0) == 0 && child.GetComponent<host::Animator>() &&
            !child.GetComponent<host::SpriteRenderer>()) {
            auto& r = child.AddComponent<host::SpriteRenderer>();
            r.sprite = world.sprites().Find(enemyMuzzleFlash);
            r.sortingOrder = enemyMuzzleFlashOrder;
        }
        DressMuzzles(world, child);
    }
}

void Assets::DressScene(host::World& world) const {
    // Templates (children of the template root) and the scene's root objects, by name.
    for (const auto& obj : world.objects()) {
        host::GameObject& o = *obj;
        // A template is a direct child of a root object named "Templates". Deeper objects have a
        // parent but fail this test, so they are skipped below and only DressMuzzles reaches them.
        const bool isTemplate = o.parent() && !o.parent()->parent() && o.parent()->name() == "Templates";
        if (!isTemplate && o.parent()) continue;
        if (const Dress* d = DressFor(o.name())) DressObject(world, o, *d);
        if (isTemplate && o.GetComponent<EnemyEntity>()) DressMuzzles(world, o);
    }

    // The scene's objects are still waiting for the build's end, so the manager is looked up
    // among all objects rather than in the scene.
    GameManager* gm = nullptr;
    // gm is assigned inside the condition, so it ends up null when no root object holds a manager.
    for (const auto& obj : world.objects())
        if (!obj->parent() && (gm = obj->GetComponent<GameManager>())) break;
    if (!gm) return;

    // The music: a scene that has no music source of its own gets one that the game manager
    // switches on shortly after start-up, playing the first gameplay song.
    if (!gm->musicAsource && !gameplaySongs.empty()) {
        host::GameObject& o = world.CreateObject("Music");
        auto& music = o.AddComponent<host::AudioSource>();
        music.clip = world.audio().FindClip(gameplaySongs.front());
        music.playOnAwake = true;
        music.loop = true;
        music.volume = musicVolume;
        music.SetEnabled(false);
        gm->musicAsource = &music;
    }

    // Applies to a source the scene brought along as well, replacing a volume it had or got from
    // its dress entry.
    if (gm->musicAsource) gm->musicAsource->volume = musicVolume;

    // The view shakes when the ship is hit, unless the player turned it off.
    if (gm->playerShip && gm->playerScript && !gm->playerShip->GetComponent<HitShake>()) {
        // Added only when the ship has no HitShake yet, so dressing the scene again does not stack
        // a second one.
        auto& shake = gm->playerShip->AddComponent<HitShake>();
        shake.ship = gm->playerScript;
        shake.strength = shakeStrength;
        shake.seconds = shakeSeconds;
    }
    host::StoredSettings& settings = world.settings();
    // Without a stored setting the screen keeps its current value; a stored 0 turns the shake off
    // and any other number turns it on.
    if (settings.HasKey(host::Screen::kShakeSettingKey))
        world.screen().shakeEnabled = settings.GetFloat(host::Screen::kShakeSettingKey) != 0.0f;
}
