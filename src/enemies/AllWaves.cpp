/*
 * Draws random waves from the designers' pools and checks those pools. The four getters share Draw
 * and differ only in the list they pass; Validate runs ValidatePool over the same lists and stops
 * at the first failure.
 */
#include "enemies/AllWaves.h"

#include <cstdint>
#include <string_view>

#include "enemies/Wave.h"
#include "host/Chance.h"
#include "host/TextFormat.h"

namespace {

Wave* Draw(const std::vector<Wave*>& list, host::Chance& chance) {
    // Must come first: with no entries the range below would end at -1 and there would be nothing
    // to index. Four entries give Range(0, 3), so index 0, 1 or 2.
    if (list.empty()) return nullptr;
    // The range ends at n - 1, not n: the last entry of a longer pool never comes up.
    return list[static_cast<size_t>(chance.Range(0, static_cast<int>(list.size()) - 1))];
}

bool ValidatePool(std::string_view listName, const std::vector<Wave*>& list, bool required, std::string& error) {
    if (required && list.empty()) {
        error = host::Concat("Wave pool ", listName, " is empty.");
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        // Tested before Wave::Validate, which takes the wave by reference. Optional pools are held
        // to this too; `required` only decides whether a pool may be empty.
        if (!list[i]) {
            error = host::Concat("Wave pool ", listName, ": entry ", host::TextFormat::Int(int64_t(i)),
                                 " is missing.");
            return false;
        }
        std::string waveError;
        if (!Wave::Validate(*list[i], waveError)) {
            error = host::Concat("Wave pool ", listName, ": ", waveError);
            return false;
        }
    }
    return true;
}

}  // namespace

Wave* AllWaves::GetRandomWave(host::Chance& chance) const { return Draw(waveList, chance); }
Wave* AllWaves::GetRandomEasyWave(host::Chance& chance) const { return Draw(easyList, chance); }
Wave* AllWaves::GetRandomHardWave(host::Chance& chance) const { return Draw(hardList, chance); }
Wave* AllWaves::GetRandomBossWave(host::Chance& chance) const { return Draw(bossList, chance); }

bool AllWaves::Validate(const AllWaves& waves, std::string& error) {
    return ValidatePool("waveList", waves.waveList, false, error) &&
           ValidatePool("easyList", waves.easyList, true, error) &&
           ValidatePool("hardList", waves.hardList, true, error) &&
           ValidatePool("bossList", waves.bossList, true, error);
}
