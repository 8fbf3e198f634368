#pragma once
// A small scene of a run for the wave and asteroid tests: the game manager with the behaviour
// table, a pool of ship, asteroid, explosion and laser templates made by the game's template
// builder (with real physics), and the spawner over designer pools that each test fills.

#include <deque>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/PoolingSystem.h"
#include "enemies/AllWaves.h"
#include "enemies/Asteroid.h"
#include "enemies/EnemySpawner.h"
#include "enemies/Wave.h"
#include "host/Vec3.h"
#include "support/WorldFixture.h"

namespace host {
class GameObject;
class TextMesh;
}  // namespace host

namespace testing_support {

/// One member of a wave: template key, behaviour, spawn time.
struct Member {
    std::string key;
    std::string behaviour;
    float interval;
};

/// What the pool offers.
struct PoolStock {
    int asteroids = 6;
    /// The size the asteroid template carries (wave members spawn with it).
    Asteroid::ASTEROIDSIZE rockSize = Asteroid::ASTEROIDSIZE::medium;
    bool expand = true;
    bool explosions = true;
};

class WaveScene : public WorldFixture {
protected:
    /// A wave record owned by the scene (records outlive the spawner that points at them).
    Wave& MakeWave(const std::string& name, const std::vector<Member>& members = {});

    /// Builds the scene; `configure` may set the spawner's editor values before it wakes. Runs the
    /// first frame (the pool makes its stock, the spawner starts) and clears the log.
    template <typename Configure>
    void Build(Configure configure, PoolStock stock = {}) {
        BuildScene(stock);
        configure(*spawner);
        FinishBuild();
    }
    void Build(PoolStock stock = {}) {
        Build([](EnemySpawner&) {}, stock);
    }

    /// Steps until the spawner's StartWave has run (spawning is on).
    void RunUntilCounting();
    /// The listed object at `i`, or null.
    host::GameObject* Listed(size_t i) const;
    /// Shoots a ship down.
    void Kill(host::GameObject* ship);
    /// Copies of a template now active in the scene.
    int ActiveCopies(std::string_view key) const;
    /// The active asteroids, oldest copy first.
    std::vector<Asteroid*> ActiveAsteroids() const;
    /// An untracked asteroid of `size` at `at`, taken from the pool and configured for that size.
    Asteroid& TakeAsteroid(Asteroid::ASTEROIDSIZE size, host::Vec3 at = {0, 0, 0});
    /// A laser taken from the pool at `at`; its contacts are reported after the next step.
    host::GameObject* FireLaser(host::Vec3 at);

    AllWaves pools;
    GameManager* gm = nullptr;
    PoolingSystem* pool = nullptr;
    EnemySpawner* spawner = nullptr;
    host::TextMesh* waveName = nullptr;

private:
    void BuildScene(PoolStock stock);
    void FinishBuild();
    std::deque<Wave> waves_;
};

}  // namespace testing_support
