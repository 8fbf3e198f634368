#include "progression/PlayerData.h"

GameManager::PlayerData GameManager::PlayerData::FirstStart() {
    PlayerData data;
    data.firstTimePlaying = true;
    data.lastDatePlayed = -10;
    return data;
}
