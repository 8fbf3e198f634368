// The runner: headless screenshots drawn without a display, and the log files of the last two
// runs.
#include "app/run/GameRunner.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/cli/CommandLine.h"
#include "support/WorldFixture.h"

namespace {

// Plays whole headless runs through GameRunner::RunHeadless and judges them from outside: by exit
// code, by what was printed, and by the files left in a temporary folder. A test takes a
// CommandLine from Headless, adds what it needs (a script, a seed, a screenshot path) and runs it;
// Look then reduces a PNG to a few numbers, and ReadAll fetches logs and saves. Output capture has
// to start before the run and be collected after it. A folder is shared between two runs only
// where the second is meant to find what the first left.
CommandLine Headless(const std::string& dataDir, int64_t frames) {
    CommandLine cl;
    cl.headless = true;
    cl.frames = frames;
    cl.dataDir = dataDir;
    cl.gameData = STARLANE_SOURCE_DIR "/data";
    return cl;
}

// A file that cannot be opened gives an empty string, not an error, so two missing files compare
// equal. Callers that compare files need a check that the text is not empty.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Distinct colours and the share of bright pixels (text, bars) in a PNG.
struct Picture {
    // Both stay 0 when the file is missing or cannot be decoded, so a test's size check fails in
    // that case too.
    int w = 0;
    int h = 0;
    size_t colours = 0;
    double bright = 0.0;
};

// Converting to ARGB8888 first gives one Uint32 per pixel with red, green and blue at shifts 16, 8
// and 0, whatever pixel format the PNG was loaded in.
Picture Look(const std::string& path) {
    Picture p;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return p;
    p.w = s->w;
    p.h = s->h;
    std::set<Uint32> seen;
    size_t bright = 0;
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes and can be more than four times the width, so the row is found by
        // bytes first and only then read as pixels.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            seen.insert(row[x]);
            const Uint32 c = row[x];
            // All three channels must pass: white (255, 255, 255) counts, pure red (255, 0, 0)
            // does not. Alpha is ignored here, though it does tell colours apart in `seen`.
            if (((c >> 16) & 0xff) > 180 && ((c >> 8) & 0xff) > 180 && (c & 0xff) > 180) ++bright;
        }
    }
    p.colours = seen.size();
    p.bright = static_cast<double>(bright) / static_cast<double>(s->w * s->h);
    SDL_FreeSurface(s);
    return p;
}

TEST(GameRunnerTest, AHeadlessScreenshotDrawsTheFrameWithoutADisplay) {
    testing_support::TempDir dir;
    CommandLine cl = Headless(dir.path(), 90);
    cl.screenshot = dir.path() + "/run.png";
    // Earlier than the last frame, so the picture is taken in passing and the run still goes on to
    // frame 90.
    cl.atFrame = 60;
    ASSERT_EQ(GameRunner::RunHeadless(cl), 0);
    const Picture p = Look(cl.screenshot);
    EXPECT_EQ(p.w, 1280);
    EXPECT_EQ(p.h, 720);
    // Not blank: the backdrop, the ship and antialiased text give many colours, and the
    // white text and bars cover some of the picture.
    EXPECT_GT(p.colours, 50u);
    // Of 1280 x 720 = 921600 pixels, a share of 0.001 is about 922.
    EXPECT_GT(p.bright, 0.001);
}

TEST(GameRunnerTest, AHeadlessScreenshotOfTheMenuShowsItsText) {
    testing_support::TempDir dir;
    const std::string script = dir.path() + "/none.txt";
    // Giving a script, even one that holds only a comment, makes the run open on the splash;
    // without one the run starts in play, as in the screenshot test above.
    std::ofstream(script) << "# no input: the splash moves on to the menu by itself\n";
    CommandLine cl = Headless(dir.path(), 240);
    cl.inputScript = script;
    // No --at-frame is set, so the picture is of the last of the 240 frames, by when the menu must
    // be up.
    cl.screenshot = dir.path() + "/menu.png";
    ASSERT_EQ(GameRunner::RunHeadless(cl), 0);
    const Picture p = Look(cl.screenshot);
    EXPECT_EQ(p.w, 1280);
    EXPECT_GT(p.colours, 50u);
    EXPECT_GT(p.bright, 0.002) << "the buttons' labels and the title";
}

TEST(GameRunnerTest, AnInputScriptWalksTheLoopAndQuitsFromTheMenu) {
    testing_support::TempDir dir;
    const std::string script = dir.path() + "/walk.txt";
    std::ofstream(script) << "# splash, play, fire, pause and resume, the debug kill, the tally, the offer\n"
                             "30 key tap Return\n"     // skips the splash
                             "60 key tap Return\n"     // Play
                             "90 key down Space\n"
                             "200 key tap P\n"         // pause
                             "230 key tap Escape\n"    // resume
                             "300 key up Space\n"
                             "310 key tap Backspace\n" // the run ends 2 s later
                             "500 key tap Return\n"    // Continue: the advert offer
                             "530 button tap B\n"      // No thanks: the menu
                             "560 key tap Escape\n"    // Quit? asks first
                             "590 key tap Return\n";   // yes
    // The limit is far above the script's last line at 590. A walk that goes astray and never
    // quits would run on to 3000, and the frame count in the summary would give it away.
    CommandLine cl = Headless(dir.path(), 3000);
    cl.inputScript = script;
    cl.developer = true;  // the debug kill
    testing::internal::CaptureStdout();
    EXPECT_EQ(GameRunner::RunHeadless(cl), 0);
    const std::string summary = testing::internal::GetCapturedStdout();
    EXPECT_NE(summary.find("starlane headless: 590 frames"), std::string::npos) << summary;
    const std::string log = ReadAll(dir.path() + "/starlane.log");
    // Each line is looked for on its own; their order in the log is not checked.
    for (const char* line : {"Pausing...", "Resuming...", "Quit from the menu.", "Quitting..."})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST(GameRunnerTest, BackspaceInAPlayersGameChangesNeitherTheLogNorTheSave) {
    // The menu, the hangar and back, then quit: the same script with Backspace pressed on both
    // screens and without.
    auto run = [](bool backspace) {
        // Each of the two runs gets its own folder, so the second does not start from the save of
        // the first.
        testing_support::TempDir dir;
        {
            // The inner block ends the stream's life, which flushes the script to disk before the
            // run opens it.
            std::ofstream script(dir.path() + "/walk.txt");
            script << "30 key tap Return\n";  // skips the splash
            // The extra taps have frames of their own and leave the other lines where they are, so
            // the two scripts differ in Backspace alone.
            if (backspace) script << "50 key tap Backspace\n";
            script << "60 key tap Down\n62 key tap Return\n";  // the hangar
            if (backspace) script << "80 key tap Backspace\n";
            script << "100 key tap Escape\n";  // back in the menu
            if (backspace) script << "120 key tap Backspace\n";
            script << "140 key tap Escape\n170 key tap Return\n";  // Quit? yes
        }
        CommandLine cl = Headless(dir.path(), 600);
        cl.inputScript = dir.path() + "/walk.txt";
        testing::internal::CaptureStdout();
        EXPECT_EQ(GameRunner::RunHeadless(cl), 0);
        testing::internal::GetCapturedStdout();
        return std::pair{ReadAll(dir.path() + "/starlane.log"), ReadAll(dir.path() + "/configData.dat")};
    };
    const auto [logWith, saveWith] = run(true);
    const auto [log, save] = run(false);
    EXPECT_NE(log.find("Quit from the menu."), std::string::npos) << log;
    // Without this, two runs that both saved nothing would pass the comparison below.
    EXPECT_FALSE(save.empty());
    // Whole logs are compared, so this holds only while nothing that varies between runs, such as
    // a clock time, is written to them.
    EXPECT_EQ(logWith, log);
    EXPECT_EQ(saveWith, save);
}

TEST(GameRunnerTest, AScriptedRunFromTheSplashLogsNoWarning) {
    // Every wave of the run takes fresh ships from the pool's stock, which once reported an
    // invalid behaviour and an empty action list each.
    testing_support::TempDir dir;
    const std::string script = dir.path() + "/play.txt";
    // Space is never released, so the ship fires from frame 90 to the end at 900.
    std::ofstream(script) << "30 key tap Return\n60 key tap Return\n90 key down Space\n";
    CommandLine cl = Headless(dir.path(), 900);
    cl.inputScript = script;
    cl.seed = 7;
    testing::internal::CaptureStdout();
    EXPECT_EQ(GameRunner::RunHeadless(cl), 0);
    const std::string summary = testing::internal::GetCapturedStdout();
    EXPECT_NE(summary.find("900 frames"), std::string::npos) << summary;
    // The leading space matters: without it "10 warnings" would match as well.
    EXPECT_NE(summary.find(" 0 warnings, 0 errors"), std::string::npos) << summary;
    const std::string log = ReadAll(dir.path() + "/starlane.log");
    EXPECT_EQ(log.find("-Invalid."), std::string::npos);
    EXPECT_EQ(log.find("Actions array empty."), std::string::npos);
}

TEST(GameRunnerTest, AnUnwritableScreenshotFails) {
    testing_support::TempDir dir;
    CommandLine cl = Headless(dir.path(), 5);
    cl.screenshot = dir.path() + "/no/such/folder/shot.png";
    EXPECT_EQ(GameRunner::RunHeadless(cl), 1);
}

TEST(GameRunnerTest, AScreenshotOfAFrameTheRunNeverReachesIsNotWrittenAndTheRunSaysWhy) {
    struct Case {
        // Names the case in failure messages; `why` is the text the runner must print after the
        // frame it missed.
        const char* what;
        std::function<void(CommandLine&, const std::string& dir)> set;
        int64_t atFrame;
        const char* why;
    };
    // The game quits at frame 90. The limit of 3000 lies beyond the wanted frame 2000, so the quit
    // is the reason reported and not the frames running out.
    const auto quitScript = [](CommandLine& cl, const std::string& dir) {
        // Skip the splash, ask to quit from the menu, confirm.
        std::ofstream(dir + "/quit.txt") << "30 key tap Return\n60 key tap Escape\n90 key tap Return\n";
        cl.inputScript = dir + "/quit.txt";
        cl.frames = 3000;
    };
    const Case cases[] = {
        {"the autoplayer played its runs",
         [](CommandLine& cl, const std::string&) {
             cl.autoplay = true;
             cl.frames = 5000;
         },
         4000, "(the autoplayer had played its 1 run)"},
        {"the headless default of frames", [](CommandLine& cl, const std::string&) { cl.frames = -1; }, 700,
         "(the headless default of 600 frames ran out; --frames N runs longer)"},
        {"quit from the menu", quitScript, 2000, "(the game was quit from the menu)"},
        {"a replay's end",
         [](CommandLine& cl, const std::string& dir) {
             CommandLine rec = cl;
             std::ofstream(dir + "/play.txt") << "30 key tap Return\n60 key tap Return\n";
             rec.inputScript = dir + "/play.txt";
             rec.frames = 120;
             rec.record = dir + "/run.replay";
             // The copy carries the screenshot request of the outer run. Frame 200 is beyond the
             // 120 recorded here, so keeping it would make the recording itself fail.
             rec.screenshot.clear();
             rec.atFrame = -1;
             testing::internal::CaptureStdout();
             EXPECT_EQ(GameRunner::RunHeadless(rec), 0);
             testing::internal::GetCapturedStdout();
             cl.replay = rec.record;
             // No frame limit of its own: the recording's 120 frames decide where the replay ends.
             cl.frames = -1;
         },
         200, "(the recording ends there)"},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        // The 0 is replaced by each case's `set`.
        CommandLine cl = Headless(dir.path(), 0);
        cl.screenshot = dir.path() + "/never.png";
        cl.atFrame = c.atFrame;
        // This has to come before the captures: the replay case captures stdout itself, and
        // GoogleTest allows only one stdout capture at a time.
        c.set(cl, dir.path());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = GameRunner::RunHeadless(cl);
        testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 1) << c.what;
        const std::string says = "starlane: no screenshot written to " + cl.screenshot + ": the run ended at frame ";
        // The message is checked in two pieces around the frame number, which is left open because
        // an autoplayed run's length is not fixed here.
        EXPECT_NE(err.find(says), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find(", before --at-frame " + std::to_string(c.atFrame) + " " + c.why), std::string::npos)
            << c.what << ": " << err;
        EXPECT_FALSE(std::filesystem::exists(cl.screenshot)) << c.what;
    }

    // Without --at-frame the picture is of the last frame run, however early the run ended.
    testing_support::TempDir dir;
    CommandLine cl = Headless(dir.path(), 5000);
    cl.autoplay = true;
    cl.screenshot = dir.path() + "/last.png";
    testing::internal::CaptureStdout();
    EXPECT_EQ(GameRunner::RunHeadless(cl), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Look(cl.screenshot).w, 1280);
}

TEST(GameRunnerTest, TheLogOfTheLastRunAndTheOneBeforeAreKept) {
    testing_support::TempDir dir;
    ASSERT_EQ(GameRunner::RunHeadless(Headless(dir.path(), 3)), 0);
    const std::string first = ReadAll(dir.path() + "/starlane.log");
    EXPECT_NE(first.find("Game Manager null. Assigning"), std::string::npos);
    // The same folder again, so this run finds the first log and must move it aside before
    // starting its own.
    ASSERT_EQ(GameRunner::RunHeadless(Headless(dir.path(), 3)), 0);
    EXPECT_EQ(ReadAll(dir.path() + "/starlane.log.1"), first);
    EXPECT_NE(ReadAll(dir.path() + "/starlane.log").find("Game Manager null. Assigning"), std::string::npos);
}

}  // namespace
