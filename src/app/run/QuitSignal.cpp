#include "app/run/QuitSignal.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t gSignal = 0;

extern "C" void RecordQuitSignal(int number) { gSignal = number; }

}  // namespace

namespace QuitSignal {

void Install() {
    struct sigaction action {};
    action.sa_handler = RecordQuitSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocking wait in the frame loop returns early and the loop sees the flag.
    action.sa_flags = 0;
    for (const int number : {SIGHUP, SIGTERM, SIGINT}) sigaction(number, &action, nullptr);
}

bool Requested() { return gSignal != 0; }

int Number() { return gSignal; }

const char* Name() {
    switch (gSignal) {
        case SIGHUP: return "SIGHUP";
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        default: return "";
    }
}

void Clear() { gSignal = 0; }

}  // namespace QuitSignal
