/*
 * Hooks around a run that leave the world untouched; AfterStep always returns true.
 */
#include "app/AutoPlayer.h"

void AutoPlayer::Begin(host::World&) {}
void AutoPlayer::BeforeStep(host::World&) {}
bool AutoPlayer::AfterStep(host::World&) { return true; }
void AutoPlayer::End(host::World&) {}
