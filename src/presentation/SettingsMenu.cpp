#include "presentation/SettingsMenu.h"

void SettingsMenu::UpdateSettings() {}
