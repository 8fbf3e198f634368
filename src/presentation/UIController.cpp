#include "presentation/UIController.h"

void UIController::UpdateAll() {}
