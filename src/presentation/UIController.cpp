/*
 * Copies the balance into the text on request; nothing here polls, so a caller refreshes it after
 * a change.
 */
#include "presentation/UIController.h"

#include "core/GameManager.h"
#include "host/Text.h"
#include "host/TextFormat.h"

void UIController::UpdateAll() {
    if (text_coins && GameManager::gManager) text_coins->SetText(host::TextFormat::Int(GameManager::gManager->coins));
}
