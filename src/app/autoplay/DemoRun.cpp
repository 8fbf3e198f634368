#include "app/autoplay/DemoRun.h"

#include <algorithm>

#include "app/ui/FrontEnd.h"
#include "core/GameManager.h"
#include "host/GameObject.h"
#include "host/Rigidbody2D.h"
#include "host/World.h"
#include "player/PlayerShip.h"
#include "presentation/CoinsEarnedMk3.h"

int DemoRun::totalScore() const { return score_ + (running_ && gm ? gm->currentSessionShipScore : 0); }
int DemoRun::totalKills() const { return kills_ + (running_ && gm ? gm->currentSessionShipsKilled : 0); }
int DemoRun::totalCoins() const { return coins_ + (running_ && gm ? gm->currentSessionCoinsCollected : 0); }

void DemoRun::NewRun() {
    if (!gm) return;
    if (front) {
        if (front->phase() == FrontEnd::Phase::Results) front->Continue();
        if (front->phase() == FrontEnd::Phase::Advert) front->DeclineAdvert();
        if (front->phase() != FrontEnd::Phase::Menu) {
            Invoke<&DemoRun::NewRun>(restartDelay);  // paused or in a video: try again later
            return;
        }
        front->Play();  // puts the wreck back too
        running_ = true;
        ++runs_;
        return;
    }
    // The menu's way into a run: counters cleared, the equipped ship, set-up, start.
    if (runs_ > 0) gm->ClearPreviousSessionInfo();
    // The return to the menu closes the results screen, so the next run's end opens it afresh.
    if (gm->coinsEarned3) gm->coinsEarned3->gameObject().SetActive(false);
    FrontEnd::PutWreckBack(wreckParts, wreckPlaces);
    if (ship && !gm->allShips.empty()) {
        const int last = static_cast<int>(gm->allShips.size()) - 1;
        ship->pShipData = gm->allShips[static_cast<size_t>(std::clamp(gm->currentlyEquippedShip, 0, last))];
    }
    gm->SetupGame();
    gm->StartGame();
    running_ = true;
    ++runs_;
}

void DemoRun::Update() {
    if (!running_ || !gm || gm->currentSessionDistanceCounting) return;
    // The run has ended: bank its numbers and start the next one after a pause.
    score_ += gm->currentSessionShipScore;
    kills_ += gm->currentSessionShipsKilled;
    coins_ += gm->currentSessionCoinsCollected;
    running_ = false;
    Invoke<&DemoRun::NewRun>(restartDelay);
}

DemoRun* DemoRun::Find(host::World& world) {
    host::GameObject* run = world.Find("Run");
    return run ? run->GetComponent<DemoRun>() : nullptr;
}
