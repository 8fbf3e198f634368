#pragma once
// Runs the game: in a window with the SDL2 front end, or headless with the null backends and a
// fixed frame time.

struct CommandLine;

struct GameRunner {
    /// Headless: the same frame loop, no window, no sound; prints a one-line summary.
    static int RunHeadless(const CommandLine& cl);
    /// In a window; without a display it says so and runs headless instead.
    static int RunWindow(const CommandLine& cl);
};
