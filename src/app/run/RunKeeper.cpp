/*
 * Turns one continuous in-memory recording into a separate replay file for each finished run.
 * Prepare opens the recording and writes its header, Input and State append to it, and AfterStep
 * compares the front end's phase with that of the previous frame to notice a run starting or
 * reaching its results. At the results, Keep copies the recording so far, closes the copy with a
 * run line and an end line, writes it and prunes the folder, while the recording itself goes on.
 * Begin must come before the first AfterStep, because attaching to the front end copies the data
 * hash into the callback that lists the kept runs.
 */
#include "app/run/RunKeeper.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "app/autoplay/StateHash.h"
#include "core/GameManager.h"
#include "host/DataFolder.h"
#include "host/Slider.h"
#include "host/World.h"
#include "player/PlayerShipData.h"
#include "presentation/CoinsEarnedMk3.h"

namespace fs = std::filesystem;

namespace {

/// The reward a kept file's name carries ("..._reward-515.replay"), or -1.
int RewardOfName(const std::string& name) {
    const size_t at = name.rfind("_reward-");
    if (at == std::string::npos) return -1;
    int reward = -1;
    // Reading stops at the first character that is not part of the number, so "_reward-515.replay"
    // gives 515; a marker with no number after it gives -1.
    return std::sscanf(name.c_str() + at, "_reward-%d", &reward) == 1 ? reward : -1;
}

// The formatted text must fit in 39 characters plus the terminator; the two formats used here give
// 16 and 19.
std::string LocalTime(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[40];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

}  // namespace

void RunKeeper::Prepare(host::World& world, const ReplayFile& header) {
    dataFolder_ = world.files().path();
    records_.Load(world.files(), world.log());
    // The bests are already loaded at this point, so they still show when there is no recording;
    // Keep finds the writer not open and returns.
    if (!writer_.OpenMemory()) {
        world.log().Warning("No memory to record the session's runs: they are not kept.");
        return;
    }
    writer_.Header(header);
}

void RunKeeper::Begin(host::World& /*world*/, uint64_t dataHash) { dataHash_ = dataHash; }

void RunKeeper::Attach(host::World& world) {
    // The screens come with the game scene (after the splash) and go with each load of it.
    if (front_ && world.Exists(&front_->gameObject())) return;
    front_ = FrontEnd::Find(world);
    if (!front_) return;
    front_->records = &records_;
    // The callback captures copies of the folder and the hash, so listing does not go through this
    // object. The records pointer set above does, which is why End clears it.
    const std::string folder = dataFolder_;
    const uint64_t dataHash = dataHash_;
    front_->keptRuns = [folder, dataHash] { return List(folder, dataHash); };
    front_->RefreshRecords();
    // Starting from the current phase makes AfterStep see no change on the frame of attaching, so
    // a front end found in mid-phase does not count as a run starting or ending.
    phase_ = front_->phase();
}

void RunKeeper::End(host::World& world) {
    if (front_ && world.Exists(&front_->gameObject())) {
        front_->records = nullptr;
        front_->keptRuns = nullptr;
    }
    front_ = nullptr;
}

void RunKeeper::AfterStep(host::World& world) {
    Attach(world);
    if (!front_) return;
    const FrontEnd::Phase now = front_->phase();
    const int64_t frame = world.time().frameCount();
    // Only the step from Menu to Running moves the start; reaching Running from another phase
    // leaves it as it was.
    if (now == FrontEnd::Phase::Running && phase_ == FrontEnd::Phase::Menu) runStart_ = frame;
    // Acts on entering Results, not on being there, so a results screen that stays up for many
    // frames keeps its run once.
    if (now == FrontEnd::Phase::Results && phase_ != FrontEnd::Phase::Results) Keep(world, frame);
    phase_ = now;
}

void RunKeeper::Keep(host::World& world, int64_t frame) {
    const GameManager* gm = GameManager::gManager;
    if (!gm || !writer_.open()) return;
    // A copy of everything since the session began. The run and end lines below go into this copy
    // only, so a later run's file also holds the input of the earlier runs and can be replayed
    // from the start.
    std::string text = writer_.Snapshot();
    if (text.size() > kMaxFileBytes) {
        if (!warned_)
            world.log().Warning("This session's recording has grown past " + std::to_string(kMaxFileBytes >> 20) +
                                " MB: its further runs are not kept.");
        warned_ = true;
        return;
    }
    ReplayFile::Run run;
    run.start = runStart_;
    const int i = gm->currentlyEquippedShip;
    // With no valid ship selected the run is still kept, with the ship's name left at its default.
    if (i >= 0 && static_cast<size_t>(i) < gm->allShips.size() && gm->allShips[static_cast<size_t>(i)])
        run.ship = gm->allShips[static_cast<size_t>(i)]->name;
    run.when = LocalTime("%Y-%m-%d %H:%M");
    run.distance = gm->currentSessionDistanceTraveled;
    run.score = gm->currentSessionShipScore;
    run.kills = gm->currentSessionShipsKilled;
    const CoinsEarnedMk3* tally = gm->coinsEarned3;
    // The reward is the upper end of the tally's slider, not its moving value, with any fraction
    // cut off; without a tally or slider it is 0.
    run.reward = tally && tally->dumpSlider ? static_cast<int>(tally->dumpSlider->maxValue()) : 0;
    text += ReplayFile::RunLine(run);
    // The hash is of the world as it stands after this frame, so Keep has to run before the world
    // steps again.
    text += ReplayFile::EndLine(frame, StateHash::Of(world));

    const std::string folder = dataFolder_ + "/" + kFolder;
    const host::DataFolder replays(folder);
    std::string error;
    if (!replays.EnsureExists(&error)) {
        world.log().Warning("The run could not be kept (" + error + ").");
        return;
    }
    const std::string stamp = LocalTime("%Y-%m-%d_%H-%M-%S");
    const std::string reward = "_reward-" + std::to_string(run.reward) + kSuffix;
    std::string name = stamp + reward;
    // Two runs that end in the same second with the same reward would share a name; the second
    // becomes "STAMP-2_reward-515.replay". The number goes before the reward so that RewardOfName
    // still reads 515.
    for (int n = 2; replays.Exists(name) && n < 1000; ++n) name = stamp + "-" + std::to_string(n) + reward;
    if (!replays.Write(name, text, &error)) {
        world.log().Warning("The run could not be kept (" + error + ").");
        return;
    }
    // Reached only after a successful write, so a failed one removes no older run.
    Prune(folder);
}

std::vector<std::string> RunKeeper::Prune(const std::string& replaysFolder) {
    struct File {
        std::string name;
        fs::file_time_type time;
        int reward;
    };
    std::vector<File> files;
    std::error_code ec;
    for (fs::directory_iterator it(replaysFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The suffix has 7 characters, so a length of at least 8 demands something before it and
        // keeps the compare offset in range. Other files in the folder are neither counted nor
        // removed.
        if (!it->is_regular_file(ec) || name.size() < 8 || name.compare(name.size() - 7, 7, kSuffix) != 0) continue;
        files.push_back({name, it->last_write_time(ec), RewardOfName(name)});
    }
    // Newest first; among the best, the higher reward first and then the newer.
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) {
        return a.time != b.time ? a.time > b.time : a.name > b.name;
    });
    // The two rules are joined: a file stays if either one marks it. With 20 files, of which 3 of
    // the 5 best are also among the 10 newest, 12 stay and 8 go.
    std::vector<bool> keep(files.size(), false);
    for (size_t i = 0; i < files.size() && i < kLastRuns; ++i) keep[i] = true;
    std::vector<size_t> byReward(files.size());
    for (size_t i = 0; i < files.size(); ++i) byReward[i] = i;
    // Sorts indices, so the newest-first order of the files is untouched; being stable, it leaves
    // equal rewards in that order, and the newer one wins the last place.
    std::stable_sort(byReward.begin(), byReward.end(),
                     [&](size_t a, size_t b) { return files[a].reward > files[b].reward; });
    for (size_t i = 0; i < byReward.size() && i < kKeptBest; ++i) keep[byReward[i]] = true;
    std::vector<std::string> removed;
    for (size_t i = 0; i < files.size(); ++i) {
        if (keep[i]) continue;
        // A file that could not be removed is left out of the result, and the loop goes on with
        // the rest.
        if (fs::remove(fs::path(replaysFolder) / files[i].name, ec)) removed.push_back(files[i].name);
    }
    return removed;
}

std::vector<FrontEnd::KeptRun> RunKeeper::List(const std::string& dataFolder, uint64_t dataHash) {
    struct Listed {
        FrontEnd::KeptRun run;
        int reward;
    };
    std::vector<Listed> listed;
    std::error_code ec;
    const fs::path folder = fs::path(dataFolder) / kFolder;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!it->is_regular_file(ec) || name.size() < 8 || name.compare(name.size() - 7, 7, kSuffix) != 0) continue;
        Listed l;
        l.run.path = it->path().string();
        // The reward from the name places a file that cannot be read; the run line replaces it
        // when there is one.
        l.reward = RewardOfName(name);
        std::string error;
        const auto file = ReplayFile::Load(l.run.path, error);
        char label[160];
        if (!file || !file->run) {
            // The reason is picked by looking for the word "version" in the loader's error text,
            // so rewording that message changes what the player is told here.
            const bool version = error.find("version") != std::string::npos;
            std::snprintf(label, sizeof label, "%s", name.c_str());
            l.run.refused = version ? name + ": made with another version of the game"
                                    : name + ": damaged (" + (file ? std::string("no run line") : error) + ")";
        } else {
            const ReplayFile::Run& r = *file->run;
            std::snprintf(label, sizeof label, "%s     %.24s     %.2fau     score %d     reward %d", r.when.c_str(),
                          r.ship.c_str(), static_cast<double>(r.distance), r.score, r.reward);
            l.reward = r.reward;
            // A run recorded with other designer data keeps its full label and its place in the
            // list, but carries a reason for not being playable.
            if (file->dataHash != dataHash) l.run.refused = name + ": made with another version of the game";
        }
        l.run.label = label;
        listed.push_back(std::move(l));
    }
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        return a.reward != b.reward ? a.reward > b.reward : a.run.path > b.run.path;
    });
    std::vector<FrontEnd::KeptRun> out;
    for (Listed& l : listed) out.push_back(std::move(l.run));
    return out;
}
