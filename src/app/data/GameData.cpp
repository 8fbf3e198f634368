/*
 * Turns the JSON texts of the data files into one GameData, or into no object and a single error
 * line. Load reads the files from a folder and hands the texts to FromTexts, which parses each
 * main file and runs its Read function; progression, presentation and layout data go to their own
 * readers. The Read functions fill the same GameData and build on earlier results: enemies look up
 * shots, and waves look up enemies and behaviours. They also share one error string, which every
 * DataReader here refers to, so a fault noted by one reader stops the others.
 */
#include "app/data/GameData.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "app/data/DataReader.h"
#include "core/PoolKeys.h"
#include "enemies/BehaviorList.h"
#include "host/DataFolder.h"

namespace {

using nlohmann::json;

// Ranges of the designer numbers: wide enough for any tuning, narrow enough that no value can
// stall a run (shots and coins that never leave the field, guns firing every frame, pools of
// thousands) or overflow what it feeds.
constexpr int kBigInt = 1000000;
// Caps the stock of every pooled kind as well as the pool's default amount. Zero is accepted.
constexpr int kMaxStock = 1000;
// A straight shot moves a fixed step per frame; slower than this it lingers for minutes.
constexpr float kSlowestShot = 0.05f;
// Bounds both directions, so the reader accepts -3 to 3. ReadShots then cuts out the slow middle
// of that range in a separate check, because a single min and max cannot express the gap around
// zero.
constexpr float kFastestShot = 3.0f;

// %g drops trailing zeros and float noise: 0.05f widens to a double slightly above 0.05 but still
// prints as "0.05". Six significant digits with sign and exponent fit easily in 32 bytes.
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// A file absent from the map becomes a fault beginning with its name, the same form Parse uses.
// Load relies on that when it puts the folder in front of the message.
bool ParseFile(const std::map<std::string, std::string>& files, const std::string& name, json& out,
               std::string& error) {
    const auto it = files.find(name);
    if (it == files.end()) {
        error = name + ": file missing";
        return false;
    }
    return DataReader::Parse(name, it->second, out, error);
}

// Returns true for an absent optional look and false after a fault. Callers may ignore the result:
// the nested reader writes to the same error string as `r`, provided `error` is the string `r` was
// built with, so a fault in here also turns r.ok() false.
bool ReadLook(DataReader& r, std::string_view field, GameData::Look& out, std::string& error, bool required = true) {
    const json* v = r.Object(field, required);
    if (!v) return r.ok();
    // The parent's full position goes in as the file part, so a message about a nested field still
    // names the file, the entry and the look it belongs to.
    DataReader look(r.Where() + ": field \"" + std::string(field) + "\"", "", *v, error);
    host::Vec2 size{static_cast<float>(out.widthPx), static_cast<float>(out.heightPx)};
    look.Vec2("size", size, 1, 4000);
    look.Colour("colour", out.colour);
    // The cast drops any fraction, so a width of 12.7 becomes 12. The lower bound of 1 keeps the
    // result from becoming 0.
    out.widthPx = static_cast<int>(size.x);
    out.heightPx = static_cast<int>(size.y);
    return look.Finish();
}

// Does not call Finish, so that the caller can read more fields of the same object first, as the
// rocket blast does with its radius. With `withLook` false the look is not asked for, and a "look"
// field in the data is then refused as unknown by the caller's Finish.
bool ReadEffect(DataReader& r, GameData::Effect& out, std::string& error, bool withLook = true) {
    r.Int("stock", out.stock, 0, kMaxStock);
    r.Float("lifetime", out.lifetime, 0.01f, 30);
    if (withLook) ReadLook(r, "look", out.look, error);
    return r.ok();
}

// ---- ships.json -------------------------------------------------------------------------------

bool ReadShips(const json& root, GameData& d, std::string& error) {
    // Fills d.ships and d.shipLooks in step: the same index in both is the same ship, and that
    // index is its store position.
    const std::string file = "ships.json";
    DataReader top(file, "", root, error);
    const json* list = top.Array("ships");
    // Must come before `list` is used, since the pointer may be null after a fault.
    if (!top.Finish()) return false;
    const auto& names = GameData::ShipNames();
    if (list->size() != names.size())
        return DataReader(file, "", root, error)
            .Fail("ships", "expected " + std::to_string(names.size()) + " ships in store order, got " +
                               std::to_string(list->size()));
    for (size_t i = 0; i < list->size(); ++i) {
        PlayerShipData& s = d.ships.emplace_back();
        GameData::ShipLooks& looks = d.shipLooks.emplace_back();
        {
            // A first reader fetches just the name, so that later messages can call the ship by
            // name instead of by number. It skips Finish because the remaining fields have not
            // been asked for yet and would count as unknown.
            DataReader n(file, "ship " + std::to_string(i), (*list)[i], error);
            n.String("name", s.name);
            if (!n.ok()) return false;
            // The names must match ShipNames position by position. Swapping two ships in the file
            // fails here even though the count is right.
            if (s.name != names[i])
                return n.Fail("name", "expected \"" + names[i] + "\" at store position " + std::to_string(i) +
                                          ", got " + DataReader::Quote(s.name));
        }
        DataReader r(file, "ship " + DataReader::Quote(s.name), (*list)[i], error);
        // Read a second time because each reader keeps its own list of fields asked for; without
        // this line Finish would refuse "name" as unknown.
        r.String("name", s.name);
        r.String("title", looks.title);
        // The r.ok() test keeps this to a title that was given as an empty string. A missing title
        // has already been recorded as a fault.
        if (r.ok() && looks.title.empty()) r.Fail("title", "is empty");
        r.Int("cost", s.cost, 0, kBigInt);
        r.Float("damage", s.damage, 0, 1000);
        r.Float("maxHealth", s.maxHealth, 1, 100000);
        r.Float("maxShield", s.maxShield, 0, 100000);
        r.Float("speed", s.speed, 0, 100);  // percent of the speed range
        r.Float("rateOfFire", s.rateOfFire, 0, 100);
        r.Vec2("gunPosition", s.gunPosition, -10, 10);
        r.Vec2("gunScale", s.gunScale, 0, 10);
        r.Bool("doubleMuzzles", s.doubleMuzzles);
        r.Float("thrusterAngle", s.thrusterAngle, -360, 360);
        r.Vec2("muzzleFlashPositionA", s.muzzleFlashPositionA, -10, 10);
        r.Vec2("muzzleFlashPositionB", s.muzzleFlashPositionB, -10, 10);
        r.Vec2("thrusterPosition", s.thrusterPosition, -10, 10);
        r.Bool("missileCapable", s.missileCapable);
        r.Int("missileAfterHowManyShots", s.missileAfterHowManyShots, 0, 1000);
        r.Vec2("projectileScale", s.projectileScale, 0, 10);
        r.Vec2("projectileOffset", s.projectileOffset, -10, 10);
        ReadLook(r, "body", looks.body, error);
        ReadLook(r, "gun", looks.gun, error);
        ReadLook(r, "muzzleFlash", looks.muzzleFlash, error);
        ReadLook(r, "thruster", looks.thruster, error);
        ReadLook(r, "projectile", looks.projectile, error);
        ReadLook(r, "missile", looks.missile, error);
        ReadLook(r, "missileThruster", looks.missileThruster, error);
        // Covers the whole entry, including the looks read above, whose results were not checked
        // one by one.
        if (!r.Finish()) return false;
    }
    return true;
}

// ---- game.json --------------------------------------------------------------------------------

bool ReadShots(const json& shots, GameData& d, std::string& error) {
    // The JSON key of each member becomes the shot's key, under which FindShot later finds it for
    // the enemies.
    for (const auto& [key, value] : shots.items()) {
        GameData::Shot& s = d.shots.emplace_back();
        s.key = key;
        DataReader r("game.json", "shot " + DataReader::Quote(key), value, error);
        r.Int("stock", s.stock, 0, kMaxStock);
        r.Float("projectileSpeed", s.projectileSpeed, -kFastestShot, kFastestShot);
        // Shots leave past this distance from the middle; the field reaches 15 on each side.
        r.Int("rightLimit", s.rightLimit, 1, 50);
        r.Float("damage", s.damage, 0, 10000);
        r.Vec2("scale", s.scale, 0, 10, false);
        ReadLook(r, "look", s.look, error);
        // Asked for only when present, so s.hitbox keeps its initial state when the field is left
        // out. Once present it is read as a required field, and a wrong value fails at Finish.
        if (value.contains("hitbox")) {
            host::Vec2 hitbox{};
            if (r.Vec2("hitbox", hitbox, 0.01f, 10)) s.hitbox = hitbox;
        }
        if (!r.Finish()) return false;
        // Runs after Finish, which guarantees that "projectileSpeed" exists; the const operator[]
        // used in the message must not be given a missing key. A speed of 0.04 or -0.04 passes the
        // range above but is refused here, while 0.05 and -0.05 are accepted. The message quotes
        // the JSON value, not the rounded float.
        if (std::fabs(s.projectileSpeed) < kSlowestShot)
            return r.Fail("projectileSpeed", "a shot must move at least " + Number(kSlowestShot) + " per frame either way (got " +
                                                 DataReader::QuoteValue(value["projectileSpeed"]) + ")");
    }
    // Checked after the loop, when all shots are in d.shots. An empty "shots" object skips the
    // loop and fails here.
    if (!d.FindShot(pool_keys::kDefaultLaser))
        return DataReader("game.json", "section \"shots\"", shots, error)
            .FailEntry("missing the player's laser \"prefab_defaultlaser\"");
    return true;
}

// Serves both effects and sounds. `what` must be the singular word, since the closing message adds
// an "s" to name the section: "effect" gives section "effects". Keys beyond the required ones are
// accepted and stored.
bool ReadEffects(const json& effects, std::map<std::string, GameData::Effect, std::less<>>& out,
                 const std::vector<std::string>& required, const char* what, bool withLook, std::string& error) {
    for (const auto& [key, value] : effects.items()) {
        DataReader r("game.json", std::string(what) + " " + DataReader::Quote(key), value, error);
        GameData::Effect& e = out[key];
        ReadEffect(r, e, error, withLook);
        if (!r.Finish()) return false;
    }
    for (const std::string& key : required)
        if (!out.count(key))
            return DataReader("game.json", std::string("section \"") + what + "s\"", effects, error)
                .FailEntry("missing \"" + key + "\"");
    return true;
}

// Fetches all sections first, so a missing or unknown one is reported before any fault inside a
// section. Each section then gets its own reader and its own Finish, which is what refuses
// misspelt fields within it.
bool ReadGame(const json& root, GameData& d, std::string& error) {
    const std::string file = "game.json";
    GameData::Settings& s = d.settings;
    DataReader top(file, "", root, error);
    const json* pool = top.Object("pool");
    const json* manager = top.Object("manager");
    const json* ship = top.Object("playerShip");
    const json* spawner = top.Object("spawner");
    const json* run = top.Object("run");
    const json* shots = top.Object("shots");
    const json* rocket = top.Object("rocket");
    const json* coin = top.Object("coin");
    const json* asteroid = top.Object("asteroid");
    const json* effects = top.Object("effects");
    const json* points = top.Object("pointsLabel");
    const json* sounds = top.Object("sounds");
    // The section pointers may be dereferenced only after this has passed.
    if (!top.Finish()) return false;

    DataReader p(file, "section \"pool\"", *pool, error);
    p.Int("defaultPoolAmount", s.defaultPoolAmount, 0, kMaxStock);
    p.Bool("poolExpand", s.poolExpand);
    if (!p.Finish()) return false;

    DataReader m(file, "section \"manager\"", *manager, error);
    m.Float("shipDifficultyMultiplierIncreaseRate", s.shipDifficultyMultiplierIncreaseRate, 0, 1);
    m.Float("worldSpeed", s.worldSpeed, 0, 10);
    if (!m.Finish()) return false;

    DataReader sh(file, "section \"playerShip\"", *ship, error);
    sh.Float("upperLimit", s.upperLimit, -9, 9);
    sh.Float("lowerLimit", s.lowerLimit, -9, 9);
    sh.Float("shieldRechargeTime", s.shieldRechargeTime, 0, 60);
    sh.Float("shieldChargeRate", s.shieldChargeRate, 0, 10000);
    sh.Float("rotationSpeed", s.rotationSpeed, 0, 100);
    sh.Int("rotationDegree", s.rotationDegree, 0, 90);
    sh.Vec2("collider", s.shipCollider, 0.01f, 10);
    sh.Int("wreckForceLimit", s.wreckForceLimit, 0, 100000);
    sh.Int("wreckTorqueLimit", s.wreckTorqueLimit, 0, 100000);
    if (!sh.Finish()) return false;
    // A check across two fields, made once both are known to be good. Equal limits are accepted.
    if (s.lowerLimit > s.upperLimit) return sh.Fail("lowerLimit", "lies above upperLimit");

    DataReader sp(file, "section \"spawner\"", *spawner, error);
    sp.Int("howManyWavesToAdd", s.howManyWavesToAdd, 0, 20);
    if (!sp.Finish()) return false;

    DataReader rn(file, "section \"run\"", *run, error);
    rn.Float("restartDelay", s.restartDelay, 0, 600);
    if (!rn.Finish()) return false;

    if (!ReadShots(*shots, d, error)) return false;

    DataReader rk(file, "section \"rocket\"", *rocket, error);
    rk.Int("stock", s.rocketStock, 0, kMaxStock);
    rk.Float("speedIncrement", s.rocketSpeedIncrement, 0, 1000);
    rk.Float("lifetime", s.rocketLifetime, 0.1f, 10);
    ReadLook(rk, "look", s.rocketLook, error);
    // Only the pointer is taken here. The blast's fields are read after rk.Finish has shown that
    // the pointer is not null.
    const json* blast = rk.Object("blast");
    if (!rk.Finish()) return false;
    DataReader bl(file, "section \"rocket\": field \"blast\"", *blast, error);
    ReadEffect(bl, s.rocketBlast, error);
    bl.Float("radius", s.rocketBlastRadius, 0.01f, 20);
    if (!bl.Finish()) return false;

    DataReader cn(file, "section \"coin\"", *coin, error);
    cn.Int("stock", s.coinStock, 0, kMaxStock);
    // Coins leave the field by drifting; slower than this they gather for minutes.
    cn.Float("drift", s.coinDrift, 0.5f, 100);
    ReadLook(cn, "look", s.coinLook, error);
    if (!cn.Finish()) return false;

    DataReader as(file, "section \"asteroid\"", *asteroid, error);
    as.Int("stock", s.asteroidStock, 0, kMaxStock);
    // The push that carries an asteroid across; without one it would never leave the field.
    as.Float("force", s.asteroidForce, 1, 100000);
    ReadLook(as, "look", s.asteroidLook, error);
    if (!as.Finish()) return false;

    // The keys that must be present in the "effects" section; a new effect that the game cannot do
    // without belongs in this list.
    const std::vector<std::string> effectKeys{std::string(pool_keys::kExplosionSmall),
                                              std::string(pool_keys::kExplosionAsteroid)};
    if (!ReadEffects(*effects, s.effects, effectKeys, "effect", true, error)) return false;
    const std::vector<std::string> soundKeys{std::string(pool_keys::kAudioEnemyHit), std::string(pool_keys::kAudioStart)};
    // Sounds have stock and lifetime but no look, hence the false.
    if (!ReadEffects(*sounds, s.sounds, soundKeys, "sound", false, error)) return false;

    DataReader pl(file, "section \"pointsLabel\"", *points, error);
    ReadEffect(pl, s.pointsLabel, error, false);
    pl.Int("fontSize", s.pointsFontSize, 6, 200);
    pl.Colour("colour", s.pointsColour);
    return pl.Finish();
}

// ---- enemies.json -----------------------------------------------------------------------------

bool ReadEnemies(const json& root, GameData& d, std::string& error) {
    const std::string file = "enemies.json";
    DataReader top(file, "", root, error);
    const json* list = top.Object("enemies");
    if (!top.Finish()) return false;
    // These four templates must exist. Looking for them before reading the entries means that a
    // missing one is reported ahead of any fault within an entry.
    for (std::string_view key :
         {pool_keys::kIncEnemySmall, pool_keys::kIncEnemyMedium, pool_keys::kIncEnemyLarge, pool_keys::kIncEnemyBoss})
        if (!list->contains(key))
            return top.Fail("enemies", "missing the template \"" + std::string(key) + "\"");
    for (const auto& [key, value] : list->items()) {
        GameData::Enemy& e = d.enemies.emplace_back();
        e.key = key;
        DataReader r(file, "enemy " + DataReader::Quote(key), value, error);
        // ReadWaves uses the same test to tell asteroid members from enemies, so an enemy with
        // such a key could not be placed in a wave.
        if (Wave::IsAsteroidKey(key)) return r.FailEntry("an enemy key must not contain \"asteroid\"");
        std::string size;
        r.Int("stock", e.stock, 0, kMaxStock);
        r.String("size", size);
        // Skipped after a fault, when `size` may still be empty and says nothing about the data.
        if (r.ok()) {
            if (size == "small") e.size = EnemyEntity::SHIPSIZE::small;
            else if (size == "medium") e.size = EnemyEntity::SHIPSIZE::medium;
            else if (size == "large") e.size = EnemyEntity::SHIPSIZE::large;
            else if (size == "huge") e.size = EnemyEntity::SHIPSIZE::huge;
            else return r.Fail("size", "expected \"small\", \"medium\", \"large\" or \"huge\", got " + DataReader::Quote(size));
        }
        r.Int("health", e.health, 1, kBigInt);
        r.Int("points", e.points, 0, kBigInt);
        r.Int("coinReward", e.coinReward, 0, 100);
        std::string faction;
        // Tells a missing faction from an empty one. Left out, e.faction stays as it was; given as
        // "", it is refused below.
        const bool hasFaction = value.is_object() && value.contains("faction");
        r.String("faction", faction, false);
        if (r.ok() && hasFaction) {
            if (faction != "incara" && faction != "vizarai" && faction != "arkunal")
                return r.Fail("faction", "expected \"incara\", \"vizarai\" or \"arkunal\", got " + DataReader::Quote(faction));
            e.faction = faction;
        }
        r.Float("damageTakenWhenTouch", e.damageTakenWhenTouch, 0, 100000);
        r.Bool("usesLaser", e.usesLaser, false);
        r.Bool("boss", e.boss, false);
        // Seconds between shots in a shooting window.
        r.Float("fireRateA", e.fireRateA, 0.1f, 60);
        r.Float("fireRateB", e.fireRateB, 0.1f, 60, false);
        r.Float("fireRateCD", e.fireRateCD, 0.1f, 60, false);
        r.String("projectileTypeA", e.projectileTypeA, false);
        r.String("projectileTypeB", e.projectileTypeB, false);
        r.String("projectileTypeCD", e.projectileTypeCD, false);
        r.Vec2("collider", e.collider, 0.01f, 20);
        ReadLook(r, "body", e.body, error);
        ReadLook(r, "gun", e.gun, error);
        ReadLook(r, "thruster", e.thruster, error);
        ReadLook(r, "projectile", e.projectile, error);
        if (!r.Finish()) return false;
        // Runs after Finish, with all three keys settled. A key left out of the file is checked
        // too, with the value the entry started with, so each of the three must name an existing
        // shot.
        const std::pair<const char*, const std::string*> keys[] = {
            {"projectileTypeA", &e.projectileTypeA}, {"projectileTypeB", &e.projectileTypeB},
            {"projectileTypeCD", &e.projectileTypeCD}};
        for (const auto& [field, shot] : keys) {
            const GameData::Shot* s = d.FindShot(*shot);
            if (!s) return r.Fail(field, "no shot template " + DataReader::Quote(*shot) + " in game.json");
            if (s->key == pool_keys::kDefaultLaser) return r.Fail(field, "the player's laser is not an enemy shot");
        }
    }
    return true;
}

// ---- waves.json -------------------------------------------------------------------------------

bool ReadWaves(const json& root, GameData& d, std::string& error) {
    const std::string file = "waves.json";
    DataReader top(file, "", root, error);
    const json* waves = top.Array("waves");
    const json* easy = top.Array("easy");
    const json* hard = top.Array("hard");
    const json* boss = top.Array("boss");
    // Optional, so this pointer can be null even after a successful Finish; the pool loop skips it
    // then.
    const json* all = top.Array("waveList", false);
    if (!top.Finish()) return false;

    std::map<std::string, Wave*> byName;
    for (size_t i = 0; i < waves->size(); ++i) {
        Wave& w = d.waveRecords.emplace_back();
        {
            DataReader n(file, "wave " + std::to_string(i), (*waves)[i], error);
            n.String("name", w.name);
            if (!n.ok()) return false;
        }
        DataReader r(file, "wave " + DataReader::Quote(w.name), (*waves)[i], error);
        r.String("name", w.name);
        const json* members = r.Array("members");
        if (!r.Finish()) return false;
        // Tested before the map is written, because a second entry would otherwise replace the
        // first and the pools would silently point to the later wave.
        if (byName.count(w.name)) return r.Fail("name", "a second wave with this name");
        byName[w.name] = &w;
        if (members->empty()) return r.Fail("members", "a wave needs at least one member");
        for (size_t k = 0; k < members->size(); ++k) {
            DataReader mr(file, "wave " + DataReader::Quote(w.name) + ": member " + std::to_string(k), (*members)[k], error);
            std::string key;
            std::string behaviour;
            float at = 0.0f;
            mr.String("key", key);
            // Worked out before the behaviour is read, since it decides whether that field is
            // required: an enemy must have one, an asteroid may leave it out.
            const bool asteroid = Wave::IsAsteroidKey(key);
            mr.String("behaviour", behaviour, !asteroid);
            mr.Float("at", at, 0, 600);
            if (!mr.Finish()) return false;
            if (asteroid) {
                // The key test above accepts a whole family of keys, but exactly one asteroid
                // template exists, so other asteroid keys are refused here.
                if (key != pool_keys::kAsteroid) return mr.Fail("key", "no asteroid template " + DataReader::Quote(key));
                if (!behaviour.empty()) return mr.Fail("behaviour", "an asteroid member takes no behaviour");
            } else {
                if (!d.FindEnemy(key)) return mr.Fail("key", "no enemy template " + DataReader::Quote(key) + " in enemies.json");
                if (!BehaviorList::Has(behaviour))
                    return mr.Fail("behaviour", DataReader::Quote(behaviour) + " is not a behaviour of the behaviour table");
            }
            // The three lists grow together, one item per member, so the same index in each
            // describes the same member.
            w.enemyTypes.push_back(key);
            w.intervals.push_back(at);
            // Behaviours stand at the members' positions; an asteroid's place holds an empty name.
            w.enemyBehavors.push_back(behaviour);
        }
        std::string why;
        if (!Wave::Validate(w, why)) return r.FailEntry(why);
    }

    const std::pair<const char*, const json*> pools[] = {
        {"easy", easy}, {"hard", hard}, {"boss", boss}, {"waveList", all}};
    for (const auto& [name, list] : pools) {
        if (!list) continue;
        // The names here must match those in `pools`: a name without a branch of its own falls
        // through to waveList.
        std::vector<Wave*>& out = std::string_view(name) == "easy"   ? d.waves.easyList
                                  : std::string_view(name) == "hard" ? d.waves.hardList
                                  : std::string_view(name) == "boss" ? d.waves.bossList
                                                                     : d.waves.waveList;
        for (size_t i = 0; i < list->size(); ++i) {
            const json& v = (*list)[i];
            // get<std::string> throws on a value that is not a string, so the kind is tested
            // first.
            if (!v.is_string())
                return top.Fail(name, "entry " + std::to_string(i) + ": expected a wave name, got " + DataReader::QuoteValue(v));
            const auto it = byName.find(v.get<std::string>());
            if (it == byName.end())
                return top.Fail(name, "entry " + std::to_string(i) + ": no wave named " + DataReader::QuoteValue(v));
            // The loop lets a wave appear repeatedly or in several pools; the entries then share
            // one record, and a change to it shows in all of them.
            out.push_back(it->second);
        }
    }
    std::string why;
    // Comes last because it judges the finished lists together, after each wave has passed its own
    // check.
    if (!AllWaves::Validate(d.waves, why)) return top.FailEntry(why);
    return true;
}

}  // namespace

// The order is the store order that ReadShips enforces. Adding, removing or moving a ship means
// changing this list and ships.json together.
const std::vector<std::string>& GameData::ShipNames() {
    static const std::vector<std::string> names = {"apprentice",    "odyssey",  "phantom", "nebulaTerror",
                                                   "astariz502",    "velarusHybrid", "saturnv6", "novaiv"};
    return names;
}

// The files Load tries to read. A file that is parsed but not listed here would be reported as
// missing even when it is in the folder. The list is built once, on first use.
const std::vector<std::string>& GameData::FileNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"game.json", "ships.json", "enemies.json", "waves.json"};
        n.insert(n.end(), ProgressionData::FileNames().begin(), ProgressionData::FileNames().end());
        n.insert(n.end(), PresentationData::FileNames().begin(), PresentationData::FileNames().end());
        n.insert(n.end(), LayoutData::FileNames().begin(), LayoutData::FileNames().end());
        return n;
    }();
    return names;
}

// A linear search for the exact key, giving null when there is none. The result points into this
// object's own list and must not outlive it.
const GameData::Enemy* GameData::FindEnemy(std::string_view key) const {
    for (const Enemy& e : enemies)
        if (e.key == key) return &e;
    return nullptr;
}

const GameData::Shot* GameData::FindShot(std::string_view key) const {
    for (const Shot& s : shots)
        if (s.key == key) return &s;
    return nullptr;
}

// Returns a complete object or null; a half-filled one is dropped on the first fault. The object
// sits on the heap from the start, so handing over the unique_ptr does not move it, and the wave
// pointers inside it stay valid.
std::unique_ptr<GameData> GameData::FromTexts(const std::map<std::string, std::string>& files, std::string& error) {
    // Readers take a non-empty error as a fault already found, so a message left over from an
    // earlier call would make good data fail.
    error.clear();
    auto d = std::make_unique<GameData>();
    json game, ships, enemies, waves;
    // In dependency order: shots before the enemies that fire them, enemies before the waves.
    if (!ParseFile(files, "game.json", game, error) || !ReadGame(game, *d, error)) return nullptr;
    if (!ParseFile(files, "ships.json", ships, error) || !ReadShips(ships, *d, error)) return nullptr;
    if (!ParseFile(files, "enemies.json", enemies, error) || !ReadEnemies(enemies, *d, error)) return nullptr;
    if (!ParseFile(files, "waves.json", waves, error) || !ReadWaves(waves, *d, error)) return nullptr;
    if (!ProgressionData::Read(files, d->progression, error)) return nullptr;
    if (!PresentationData::Read(files, d->presentation, error)) return nullptr;
    if (!LayoutData::Read(files, d->layouts, error)) return nullptr;
    return d;
}

// Only a file that does not exist is passed over; any other read error ends the load at once with
// its reason.
std::unique_ptr<GameData> GameData::Load(const std::string& folder, std::string& error) {
    std::map<std::string, std::string> files;
    for (const std::string& name : FileNames()) {
        std::string why;
        int number = 0;
        std::optional<std::string> text = host::DataFolder::ReadFile(folder + "/" + name, &why, &number);
        if (!text && number == ENOENT) continue;  // reported as missing, with the file's name
        if (!text) {
            error = folder + "/" + name + ": cannot be read (" + host::DataFolder::Reason(number) + ")";
            return nullptr;
        }
        files[name] = std::move(*text);
    }
    auto d = FromTexts(files, error);
    // Messages from FromTexts begin with the file name, so the folder completes the path: "data"
    // and "ships.json: file missing" give "data/ships.json: file missing".
    if (!d) error = folder + "/" + error;
    else d->folder = folder;
    return d;
}
