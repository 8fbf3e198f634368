/*
 * Folds the live game, or a folder of JSON data, into one running 64-bit hash that changes with
 * the order as well as the values fed in. The game path starts from the global game manager, adds
 * the ship and spawner it points to, then walks the world's objects. The folder path collects its
 * files, sorts them and hashes names with contents. Adding, dropping or reordering a hashed value
 * changes the results, so fingerprints stored earlier stop matching.
 */
#include "app/autoplay/StateHash.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "core/GameManager.h"
#include "enemies/EnemySpawner.h"
#include "host/Collider2D.h"
#include "host/DataFolder.h"
#include "host/GameObject.h"
#include "host/World.h"
#include "player/PlayerShip.h"

// Each byte is mixed in before the multiply, which is what makes this FNV-1a; the product wraps
// modulo 2^64, as unsigned arithmetic does.
void Fnv1a::Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h_ ^= p[i];
        h_ *= 1099511628211ull;
    }
}

// Hashes the exact bit pattern, so two floats differing in their last bit count as different. The
// 32 bits are widened by U64, so each float feeds eight bytes.
void Fnv1a::Float(float f) {
    if (f == 0.0f) f = 0.0f;  // −0 and +0 are the same state
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    U64(bits);
}

namespace {

void Manager(Fnv1a& h, const GameManager& gm) {
    h.I64(gm.coins);
    h.I64(gm.score);
    h.I64(gm.currentSessionShipScore);
    h.I64(gm.currentSessionShipsKilled);
    h.I64(gm.currentSessionCoinsCollected);
    h.Float(gm.currentSessionDistanceTraveled);
    h.Bool(gm.currentSessionDistanceCounting);
    h.I64(gm.enemyCounter);
    h.Float(gm.shipDifficultyMultiplier);
    h.Bool(gm.difficultyCounting);
    h.Float(gm.worldSpeed);
    h.Float(gm.storedWorldspeed);
    h.I64(gm.currentlyEquippedShip);
    for (const bool owned : {gm.apprentice, gm.odyssey, gm.phantom, gm.nebulaTerror, gm.astariz502, gm.velarusHybrid,
                             gm.saturnv6, gm.novaiv})
        h.Bool(owned);
    h.I64(gm.adsWatchedToday);
    h.Bool(gm.canWatchAds);
    h.Float(gm.adCooldownTimer);
    for (const float v : {gm.daily1Progress, gm.daily1Goal, gm.daily2Progress, gm.daily2Goal, gm.daily3Progress,
                          gm.daily3Goal})
        h.Float(v);
    h.Bool(gm.openedChest);
    h.Bool(gm.completed3Dailies);
    // Only the length of the list enters the hash, not which coins are in it.
    h.U64(gm.coinsToDisable.size());
}

void Ship(Fnv1a& h, const PlayerShip& ship) {
    h.Float(ship.currentHealth);
    h.Float(ship.maxHealth);
    h.Float(ship.shieldRechargeTimer);
    h.Bool(ship.shieldRechargeCounting);
}

void Spawner(Fnv1a& h, const EnemySpawner& s) {
    h.I64(s.currentWave);
    h.I64(s.currentEnemy);
    h.I64(s.currentDead);
    h.Bool(s.counting);
    h.Float(s.timer);
    h.U64(s.enemyWaves.size());
    h.U64(s.enemiesToDisable.size());
}

}  // namespace

// A missing manager, ship or spawner adds nothing, and the objects are still hashed. Objects go in
// by their order in the world, so the same set in another order gives another value.
uint64_t StateHash::Of(host::World& world) {
    Fnv1a h;
    if (const GameManager* gm = GameManager::gManager) {
        Manager(h, *gm);
        if (gm->playerScript) Ship(h, *gm->playerScript);
        if (gm->enemySpawner) Spawner(h, *gm->enemySpawner);
    }
    // Every object: which are in play, and where the ones that collide are.
    for (const auto& o : world.objects()) {
        h.Bool(o->activeInHierarchy());
        if (!o->activeInHierarchy() || !o->GetComponent<host::Collider2D>()) continue;
        const host::Vec3 p = o->transform().position();
        h.Float(p.x);
        h.Float(p.y);
    }
    h.U64(world.objects().size());
    return h.value();
}

bool StateHash::OfDataFolder(const std::string& folder, uint64_t& out, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::pair<std::string, fs::path>> files;
    fs::recursive_directory_iterator it(folder, ec), end;
    if (ec) {
        error = folder + ": cannot read the designer data (" + ec.message() + ")";
        return false;
    }
    for (; it != end; it.increment(ec)) {
        if (ec) {
            error = folder + ": cannot read the designer data (" + ec.message() + ")";
            return false;
        }
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        files.emplace_back(fs::relative(it->path(), folder, ec).generic_string(), it->path());
    }
    // Directory iteration has no defined order, so sorting by relative name makes the result
    // independent of the file system and of where the folder lies.
    std::sort(files.begin(), files.end());
    Fnv1a h;
    for (const auto& [name, path] : files) {
        std::string why;
        const std::optional<std::string> bytes = host::DataFolder::ReadFile(path.string(), &why);
        if (!bytes) {
            error = path.string() + ": cannot read (" + why + ")";
            return false;
        }
        // Text puts the length first, which keeps the boundaries apart: "ab" then "c" hashes
        // differently from "a" then "bc".
        h.Text(name);
        h.Text(*bytes);
    }
    out = h.value();
    return true;
}

// Takes the lowest four bits each time and fills from the right, so 0x1f gives fourteen zeros and
// then "1f".
std::string StateHash::Hex(uint64_t h) {
    static const char kDigits[] = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i) {
        s[static_cast<size_t>(i)] = kDigits[h & 0xf];
        h >>= 4;
    }
    return s;
}

// Sixteen digits of four bits fill the 64 exactly, so the shift loses nothing. Uppercase digits
// are refused, and out keeps its old value on failure.
bool StateHash::FromHex(std::string_view text, uint64_t& out) {
    if (text.size() != 16) return false;
    uint64_t v = 0;
    for (const char c : text) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else return false;
        v = (v << 4) | static_cast<uint64_t>(d);
    }
    out = v;
    return true;
}
