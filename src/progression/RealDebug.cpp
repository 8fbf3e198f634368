/*
 * Builds the developer read-out as one string and hands it to the text object. AddText rebuilds
 * the state through UpdateText and puts its message at the end, so an earlier message does not
 * stay. Run carries out a command before it calls AddText, so the state shown is read after the
 * command. Without a text object nothing is displayed, but commands still run.
 */
#include "progression/RealDebug.h"

#include <string>

#include "core/GameManager.h"
#include "host/GameObject.h"
#include "host/Text.h"
#include "host/TextFormat.h"
#include "progression/Daily.h"
#include "progression/Store.h"
#include "progression/StoreMk2.h"

namespace {

void AppendSlot(std::string& out, const Daily* record, float progress, float goal) {
    // A slot without a record (only before the first load completes) shows a dash for its name.
    out += record ? std::string_view(record->name) : std::string_view("-");
    out += ':';
    out += host::TextFormat::Float(progress).view();
    out += '/';
    out += host::TextFormat::Float(goal).view();
    out += '\n';
}

}  // namespace

void RealDebug::UpdateText() {
    if (!text) return;
    std::string out = "Dailies:\n";
    // Without a manager the read-out is just its heading.
    if (const GameManager* gm = GameManager::gManager) {
        out += "Current day: ";
        out += host::TextFormat::Int(gm->currentDate).view();
        out += '\n';
        AppendSlot(out, gm->daily1, gm->daily1Progress, gm->daily1Goal);
        AppendSlot(out, gm->daily2, gm->daily2Progress, gm->daily2Goal);
        AppendSlot(out, gm->daily3, gm->daily3Progress, gm->daily3Goal);
        out += "Completed how many dailies: ";
        out += host::TextFormat::Int(gm->howManyDailies).view();
        out += '\n';
        out += "Claimed dailies? ";
        out += host::TextFormat::Bool(gm->openedChest);
        out += '\n';
    }
    text->SetText(out);
}

void RealDebug::AddText(std::string_view s) {
    UpdateText();
    if (!text) return;
    std::string out = text->text();
    out += s;
    out += '\n';
    text->SetText(out);
}

void RealDebug::SetShown(bool on) {
    if (text) text->gameObject().SetActive(on);
}

bool RealDebug::shown() const { return text && text->gameObject().activeSelf(); }

void RealDebug::Run(Command command) {
    GameManager* gm = GameManager::gManager;
    // Without a manager the command is dropped whole, its label included.
    if (!gm) return;
    switch (command) {
        case Command::ForceDailyChange: gm->ForceDailyChange(); break;
        case Command::ForceSave: gm->Save(); break;
        case Command::DeleteAllData: gm->DeleteAllData(); break;
        case Command::UpdateStore:
            // The two store screens are refreshed independently, and either may be absent.
            if (gm->storeScript) {
                gm->storeScript->SetupOwnedShips();
                gm->storeScript->SetupStore();
            }
            if (olderStore) olderStore->UpdateStore();
            break;
    }
    // The enumerator's value is the index, so kCommandLabels must keep the order of Command:
    // UpdateStore is 3 and picks "Update Store".
    AddText(kCommandLabels[static_cast<size_t>(command)]);
}
