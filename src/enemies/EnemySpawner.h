#pragma once
// The wave spawner: keeps a list of waves drawn from the designers' pools (easy, hard, boss), plays
// them one after another and takes each wave's members from the pool at their times. Every ship and
// asteroid it places reports its end by setting its flag in the playing wave's `Dead` list and
// calling WaveCheck; once every member spawned so far is gone the next wave starts, and after the
// boss wave a fresh list is drawn and play resumes one second later.
//
// Pointer fields are editor values: non-owning references to scene objects and shared data records.
// `enemiesToDisable` and `enemyWaves` hold non-owning pointers too (pooled objects, wave records).

#include <string_view>
#include <vector>

#include "host/Behaviour.h"

namespace host {
class GameObject;
class TextMesh;
}  // namespace host

struct AllWaves;
struct Wave;

class EnemySpawner : public host::BehaviourOf<EnemySpawner> {
public:
    /// Kept for the designer's inspector; the spawner's steps leave it as it is.
    int currentDead = 0;
    /// Debug switch: the next frame kills the listed ships that are still in flight.
    bool killWave = false;
    /// The list built at start begins with `forcedWave`; cleared before the first frame.
    bool debugForceWave = false;
    /// Lists hold every easy, hard and boss wave in order; the wave-name text is shown.
    bool debugAllWaves = false;
    Wave* forcedWave = nullptr;
    /// Shows the name of the wave that has just begun.
    host::TextMesh* tMesh = nullptr;
    /// Index of the playing wave in enemyWaves.
    int currentWave = 0;
    /// Spawning is running.
    bool counting = false;
    /// Seconds since the playing wave started.
    float timer = 0.0f;
    /// Position of the next member of the playing wave to spawn.
    int currentEnemy = 0;
    /// Easy and hard waves per list.
    int howManyWavesToAdd = 2;
    /// Kept for the designer's inspector; members are taken at the spawner's own position.
    host::GameObject* spawnPos = nullptr;
    AllWaves* allWaves = nullptr;
    /// Every ship and asteroid spawned for the waves.
    std::vector<host::GameObject*> enemiesToDisable;
    /// The current wave list; a wave may occur more than once and then shares its Dead flags.
    std::vector<Wave*> enemyWaves;

    /// Builds a new wave list and schedules StartWave one second later.
    void SetupWaveList();
    /// Starts spawning the playing wave from its beginning.
    void StartWave();
    /// Ends the playing wave when every member spawned so far is gone: the next wave starts at
    /// once, or after the list's second-to-last wave a new list is drawn.
    void WaveCheck();

    /// What became of a member's flag in MemberGone.
    enum class MemberFlag {
        Set,            ///< the flag is set
        NoWaveList,     ///< the wave list is empty
        NoPlayingWave,  ///< currentWave lies outside the list
        NoSuchFlag,     ///< the playing wave has no flag at that index
    };
    struct MemberGoneReport {
        MemberFlag flag;
        /// The playing wave's number of flags when the flag was looked up.
        size_t flags;
    };
    /// A member of the playing wave is gone (shot down, left at its list's end, broken): sets flag
    /// `member` of the playing wave's Dead list when there is one, then checks the wave
    /// (WaveCheck) in every case. The report says what became of the flag, for the member to log
    /// in its own words.
    MemberGoneReport MemberGone(int member);
    /// True when every flag of the playing wave's Dead list is set (also when there is none yet);
    /// false when no wave is playing (empty list, or currentWave outside it).
    bool CheckIfWaveEnded() const;
    /// Empties every listed wave's Dead list, whatever the arguments say.
    void SetAllDead(bool b, int whichWave);
    /// Returns every listed ship and asteroid to the pool and empties the list. No rewards, no flags.
    void DestroyAllEnemies();
    /// A run's set-up: every listed ship and asteroid back to the pool, then fresh dead flags (the
    /// members just returned can no longer report their end, so a wave set up while members were
    /// out would otherwise never end), and spawning restarts from the first wave at once.
    void RestartForRun();
    /// The player's game over: spawning stops at the first wave, the dead flags are emptied, then
    /// every listed ship and asteroid goes back to the pool. (The members leave after the flags are
    /// emptied and mark the first wave's flags; the next run's set-up clears them.)
    void StopForGameOver();
    /// Debug: takes one object by short key ("ast_small", "inc_boss", ...) at the spawner's place
    /// and lists it, without behaviour, number or dead flag.
    void Spawn(std::string_view s);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    /// The playing wave, or null when currentWave lies outside the list.
    Wave* PlayingWave() const;
    void KillShipsInFlight();
    void SpawnMember(Wave& wave);

    /// Scratch lists that take a listed set while it is walked, so the steps called meanwhile
    /// (deaths, wave ends, disable hooks) may change enemiesToDisable safely.
    std::vector<host::GameObject*> walking_;
    std::vector<host::GameObject*> killing_;  // the kill switch's own copy of the list
};
