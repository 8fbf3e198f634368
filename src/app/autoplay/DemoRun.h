#pragma once
// The demo pilot's run after run (headless runs, --autopilot): once the scene is awake it starts a
// run with the equipped ship through the menu's Play, and after each run's end (the game manager
// stops counting distance) it goes on through the results and the advert offer (declined) back to
// the menu and starts the next run `restartDelay` seconds of game time later. Without the screens
// it sets up and starts runs itself, as Play would. It keeps the totals of the runs played for the
// headless summary.

#include <vector>

#include "host/Behaviour.h"
#include "host/Vec3.h"

namespace host {
class Rigidbody2D;
class World;
}

class FrontEnd;
class GameManager;
class PlayerShip;

class DemoRun : public host::BehaviourOf<DemoRun> {
public:
    /// The demo run of the game scene (the object "Run": headless runs, --autopilot), or null.
    static DemoRun* Find(host::World& world);

    // Non-owning references into the scene, set by the scene assembly.
    GameManager* gm = nullptr;
    PlayerShip* ship = nullptr;
    /// The screens: with them, a run starts from the menu's Play and ends through the results
    /// and the advert offer (declined) back to the menu, as a player would go.
    FrontEnd* front = nullptr;
    /// The wreck's parts and where they sit on the wreck, put back before each run.
    std::vector<host::Rigidbody2D*> wreckParts;
    std::vector<host::Vec3> wreckPlaces;
    float restartDelay = 3.0f;

    /// Runs started, and the score, kills and coins of every run so far (the one under way too).
    int runs() const { return runs_; }
    int totalScore() const;
    int totalKills() const;
    int totalCoins() const;

    /// Sets up and starts a run.
    void NewRun();

protected:
    void Start() override { NewRun(); }
    void Update() override;

private:

    bool running_ = false;
    int runs_ = 0;
    int score_ = 0;
    int kills_ = 0;
    int coins_ = 0;
};
