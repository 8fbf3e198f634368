/*
 * Builds the starting record by overriding two of the zeroed defaults.
 */
#include "progression/PlayerData.h"

PlayerData PlayerData::FirstStart() {
    PlayerData data;
    data.firstTimePlaying = true;
    data.lastDatePlayed = -10;
    return data;
}
