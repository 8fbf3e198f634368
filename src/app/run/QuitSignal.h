#pragma once
// SIGHUP, SIGTERM and SIGINT ask the game to quit. The handler only records which signal came;
// the frame loops (window and headless) poll Requested() once a frame and then leave the loop and
// quit the normal way, so the quit save runs on the frame thread, never inside the handler.
//
//     QuitSignal::Install();
//     while (!QuitSignal::Requested()) world.Step();
//     world.Quit();  // saves

namespace QuitSignal {

/// Installs the handler for SIGHUP, SIGTERM and SIGINT (replacing SDL's, which only queue a quit
/// event for window runs). Call after SDL_Init and before the first frame.
void Install();
/// A quit signal has arrived since Install (or Clear).
bool Requested();
/// The signal that asked (SIGHUP, SIGTERM or SIGINT), or 0.
int Number();
/// "SIGHUP", "SIGTERM", "SIGINT", or "" for none.
const char* Name();
/// Forgets an arrived signal (tests).
void Clear();

}  // namespace QuitSignal
