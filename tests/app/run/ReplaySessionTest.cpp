// Recording a run and playing it back: a scripted run replays and verifies; one input moved by
// a frame fails at a named frame; other designer data, another format or a cut-short recording
// are refused.
#include "app/run/ReplaySession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/cli/CommandLine.h"
#include "app/run/GameRunner.h"
#include "host/World.h"
#include "support/WorldFixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Records headless runs to a file and plays them back, to show that the same inputs, seed, date
// and starting save lead to the same game state. The fixture writes an input script, Record turns
// it into a recording, and Verify plays a recording with checking on. Exit code 0 means a match, 1
// a replay that differs or stops early, and 2 a request refused before play. To stage a mismatch,
// tests edit the recording's text and save it under another name. Run keeps only the latest stdout
// in `out_`, so it must be read before the next Run or Verify.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Binary mode keeps line ends as given, so an edited recording differs from its source only where
// it was edited. The file is closed on return, before a run reads it.
void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Changes the first match only. A missing `from` fails the test, since the text would otherwise
// come back unchanged and the case would check nothing.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class ReplaySessionTest : public ::testing::Test {
protected:
    // A line that starts with + counts from the line before it: "+30" after 60 is frame 90, and
    // "+20" after 300 is frame 320. Tests that need another walk overwrite the script before they
    // record.
    ReplaySessionTest() {
        // Space skips the splash, Return on the menu's Play starts the run.
        WriteAll(script_, "1 key tap Space\n"
                          "30 key tap Return\n"
                          "60 axis Vertical 1\n"
                          "+30 key down Space\n"
                          "200 axis Vertical -1\n"
                          "260 key up Space\n"
                          "300 axis Vertical 0\n"
                          "+20 key tap Space\n");
    }

    // Sets no data folder: recordings name one themselves, and replays are given a scratch folder.
    CommandLine Base() const {
        CommandLine cl;
        cl.headless = true;
        cl.gameData = STARLANE_SOURCE_DIR "/data";
        return cl;
    }

    /// Runs headless and returns the exit code; what went to stderr lands in `err`.
    static int Run(const CommandLine& cl, std::string* err = nullptr) {
        // Both streams are captured and both are collected below, even when the caller wants
        // neither; a capture left open would break the next one.
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const int code = GameRunner::RunHeadless(cl);
        const std::string e = testing::internal::GetCapturedStderr();
        out_ = testing::internal::GetCapturedStdout();
        if (err) *err = e;
        return code;
    }

    /// Records the scripted run of `frames` frames into `recording_`.
    void Record(int frames = 400) {
        // The fixed seed is what the tests look for in the recording's header.
        CommandLine cl = Base();
        // The folder lasts as long as the test, so a second Record in the same test starts from
        // the save the first one left.
        cl.dataDir = (fs::path(dir_.path()) / "progress").string();
        cl.inputScript = script_;
        cl.record = recording_;
        cl.frames = frames;
        cl.seed = 11;
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on and fails again at the recording.
        ASSERT_EQ(Run(cl), 0);
    }

    // No frame count is given, so the recording sets the length. An empty `data` keeps the
    // designer data the recording was made with.
    int Verify(const std::string& file, std::string* err = nullptr, const std::string& data = {}) {
        CommandLine cl = Base();
        cl.replay = file;
        cl.verify = true;
        if (!data.empty()) cl.gameData = data;
        return Run(cl, err);
    }

    // Must be declared before the two paths below: members are initialised in this order, and both
    // paths are built from it.
    TempDir dir_;
    std::string script_ = dir_.path() + "/walk.txt";
    std::string recording_ = dir_.path() + "/run.replay";
    // Static because Run is; it is therefore shared by the tests of this process and holds the
    // output of the last run only.
    static inline std::string out_;
};

TEST_F(ReplaySessionTest, AScriptedRunReplaysAndVerifies) {
    Record();
    const std::string text = ReadAll(recording_);
    // Searching backwards from position 0 can match only at the very start, so this reads as
    // "starts with".
    EXPECT_EQ(text.rfind("{\"starlane-replay\":2,\"seed\":11,", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("{\"frame\":60,\"input\":\"axis Vertical 1\"}\n"), std::string::npos);
    EXPECT_NE(text.find("{\"frame\":240,\"state\":\""), std::string::npos);
    EXPECT_NE(text.find("{\"end\":400,\"state\":\""), std::string::npos);
    std::string err;
    EXPECT_EQ(Verify(recording_, &err), 0) << err;
    // The state is checked every 60 frames: 60, 120, 180, 240, 300 and 360 make six, and the end
    // at 400 is counted apart.
    EXPECT_NE(out_.find("starlane: replay verified: 400 frames, 6 checks and the end state match"), std::string::npos)
        << out_;
}

TEST_F(ReplaySessionTest, ARunOfDeveloperModePlaysBackInIt) {
    // The debug kill ends the run only in developer mode, so its replay must be of that mode.
    WriteAll(script_, "1 key tap Space\n30 key tap Return\n100 key tap Backspace\n");
    CommandLine cl = Base();
    cl.dataDir = (fs::path(dir_.path()) / "progress").string();
    cl.inputScript = script_;
    cl.record = recording_;
    cl.frames = 400;
    cl.developer = true;
    ASSERT_EQ(Run(cl), 0);
    const std::string text = ReadAll(recording_);
    // Only the first line, the header, is searched, so nothing in the recorded inputs can satisfy
    // this.
    EXPECT_NE(text.substr(0, text.find('\n')).find(",\"developer\":true,"), std::string::npos) << text.substr(0, 120);
    std::string err;
    EXPECT_EQ(Verify(recording_, &err), 0) << err;
    // Played back as a player's game, the same input ends the run differently.
    const std::string player = dir_.path() + "/player.replay";
    WriteAll(player, Replace(text, ",\"developer\":true", ""));
    // Without the flag the tap of Backspace no longer ends the run, so the states part. The file
    // is still a valid recording, hence 1 and not 2.
    EXPECT_EQ(Verify(player, &err), 1);
}

TEST_F(ReplaySessionTest, TheReplayStartsFromTheRecordedProgressAndLeavesTheFolderAlone) {
    // A first run leaves progress behind; the second is recorded from it.
    Record(300);
    const std::string progress = (fs::path(dir_.path()) / "progress" / "configData.dat").string();
    ASSERT_TRUE(fs::exists(progress));
    Record(400);
    // Read after the second recording and before the replay, so any later change could only come
    // from the replay.
    const std::string saved = ReadAll(progress);
    std::string err;
    EXPECT_EQ(Verify(recording_, &err), 0) << err;
    EXPECT_EQ(ReadAll(progress), saved) << "a replay plays in a scratch folder of its own";
    const std::string header = ReadAll(recording_).substr(0, ReadAll(recording_).find('\n'));
    EXPECT_NE(header.find("\"configData.dat\":\""), std::string::npos) << header.substr(0, 200);
    EXPECT_EQ(header.find("starlane.log"), std::string::npos) << "the log is not part of the start";
}

TEST_F(ReplaySessionTest, AReplayRunsOnTheRecordedDayWithTheRecordedSeed) {
    Record(60);  // leaves a save behind, which the next recording starts from
    Record(120);
    const std::string other = dir_.path() + "/leap.replay";
    std::string text = ReadAll(recording_);
    const size_t date = text.find("\"date\":\"");
    ASSERT_NE(date, std::string::npos);
    // The key and its opening quote take 8 characters and a date like 2028-02-29 takes 10, so
    // exactly the value is replaced and the file keeps its length.
    text.replace(date + 8, 10, "2028-02-29");
    WriteAll(other, text);
    CommandLine cl = Base();
    cl.replay = other;
    // A different seed on the command line, to show that the recorded 11 wins.
    cl.seed = 99;
    int code = -1;
    auto session = ReplaySession::Open(cl, code);
    ASSERT_TRUE(session) << code;
    EXPECT_EQ(session->commandLine().seed, 11u);
    EXPECT_EQ(session->commandLine().frames, 120);
    EXPECT_NE(session->commandLine().dataDir, "");
    host::WorldConfig config;
    // The world has to use the session's scratch folder, where the recorded save is laid out, and
    // not a folder of the test's own.
    config.dataDir = session->commandLine().dataDir;
    host::World world(config);
    session->Prepare(world);
    EXPECT_EQ(world.calendar().Today(), (host::Date{2028, 2, 29}));
    EXPECT_TRUE(world.input().exclusive()) << "the keyboard does not reach a replay";
    EXPECT_TRUE(fs::exists(fs::path(config.dataDir) / "configData.dat")) << "the recorded start";
    session->End(world, 0);  // the world goes before the session, as in the runner
    // Copied into a string now, because the session can no longer be asked once it is reset.
    const std::string scratch = session->commandLine().dataDir;
    session.reset();
    EXPECT_FALSE(fs::exists(scratch)) << "the scratch folder goes with the session";
}

TEST_F(ReplaySessionTest, OneInputMovedByAFrameFailsAtTheNextCheck) {
    Record();
    const std::string moved = dir_.path() + "/moved.replay";
    WriteAll(moved, Replace(ReadAll(recording_), "{\"frame\":200,\"input\":\"axis Vertical -1\"}",
                            "{\"frame\":201,\"input\":\"axis Vertical -1\"}"));
    std::string err;
    EXPECT_EQ(Verify(moved, &err), 1);
    // Inputs up to frame 180 are unchanged, so the checks at 60, 120 and 180 still match; 240 is
    // the first check after the moved input.
    EXPECT_NE(err.find("starlane: the replay differs from the recording at frame 240 (state "), std::string::npos)
        << err;
    EXPECT_NE(err.find("every earlier check matched"), std::string::npos) << err;
    EXPECT_EQ(err.find("not verified"), std::string::npos) << "one fault, said once: " << err;

    // An input read in frame 60 moved to 61 shows at once, at the first check.
    WriteAll(moved, Replace(ReadAll(recording_), "{\"frame\":60,\"input\":\"axis Vertical 1\"}",
                            "{\"frame\":61,\"input\":\"axis Vertical 1\"}"));
    EXPECT_EQ(Verify(moved, &err), 1);
    EXPECT_NE(err.find("differs from the recording at frame 60 (state "), std::string::npos) << err;
    EXPECT_NE(err.find("; the first check"), std::string::npos) << err;
}

TEST_F(ReplaySessionTest, AReplayThatStopsBeforeItsEndIsNotVerifiedAndSaysWhy) {
    // A recording that quits from the menu at frame 90, its end line moved past it: the replay
    // quits where the recording did and cannot check the end it names.
    WriteAll(script_, "30 key tap Return\n60 key tap Escape\n90 key tap Return\n");
    // The 3000 is only a limit; the script quits at frame 90, and that is the end the recording
    // names.
    Record(3000);
    const std::string later = dir_.path() + "/later.replay";
    WriteAll(later, Replace(ReadAll(recording_), "{\"end\":90,", "{\"end\":100,"));
    std::string err;
    EXPECT_EQ(Verify(later, &err), 1);
    // The whole of stderr is compared, so a second message about the same replay would fail this
    // as well.
    EXPECT_EQ(err, "starlane: the replay stopped at frame 90, before its end at frame 100: not verified (the game was "
                   "quit from the menu)\n");
    EXPECT_EQ(out_.find("replay verified"), std::string::npos) << out_;
}

TEST_F(ReplaySessionTest, AChangedEndStateFailsAtTheEnd) {
    Record();
    std::string text = ReadAll(recording_);
    const size_t end = text.find("{\"end\":400,\"state\":\"");
    ASSERT_NE(end, std::string::npos);
    // The text searched for is 20 characters long, so 21 is the second character of the end state.
    char& digit = text[end + 21];
    // Always a real change, and always to a digit: 0 becomes 1 and anything else becomes 0. The
    // earlier checks are untouched, so only the end can differ.
    digit = digit == '0' ? '1' : '0';
    const std::string changed = dir_.path() + "/changed.replay";
    WriteAll(changed, text);
    std::string err;
    EXPECT_EQ(Verify(changed, &err), 1);
    EXPECT_NE(err.find("differs from the recording at frame 400, the end"), std::string::npos) << err;
}

TEST_F(ReplaySessionTest, OtherDesignerDataIsRefused) {
    Record(120);
    const std::string data = dir_.path() + "/data";
    // A copy, so the project's own data is not altered by the edit below.
    fs::copy(STARLANE_SOURCE_DIR "/data", data, fs::copy_options::recursive);
    const std::string game = data + "/game.json";
    // A newline at the end changes no value in the JSON, yet it is enough for a refusal: the
    // content of the files counts, not what they mean.
    WriteAll(game, ReadAll(game) + "\n");
    std::string err;
    EXPECT_EQ(Verify(recording_, &err, data), 2);
    EXPECT_NE(err.find(recording_ + " was recorded with other designer data"), std::string::npos) << err;
}

TEST_F(ReplaySessionTest, AnotherFormatOrACutShortRecordingIsRefused) {
    Record(120);
    const std::string text = ReadAll(recording_);
    const std::string other = dir_.path() + "/v3.replay";
    WriteAll(other, Replace(text, "{\"starlane-replay\":2,", "{\"starlane-replay\":3,"));
    std::string err;
    EXPECT_EQ(Verify(other, &err), 2);
    EXPECT_NE(err.find(other + ":1: replay format version 3; this game reads version 2"), std::string::npos) << err;

    const std::string cut = dir_.path() + "/cut.replay";
    // Cuts from the end line on and leaves the header, the inputs and the checks before it whole.
    WriteAll(cut, text.substr(0, text.find("{\"end\"")));
    EXPECT_EQ(Verify(cut, &err), 2);
    EXPECT_NE(err.find("has no end line (the recording was cut short), so it cannot be verified"), std::string::npos)
        << err;
    // The same cut file without --verify: the end line is needed only for checking, so plain
    // playback accepts it.
    CommandLine play = Base();
    play.replay = cut;
    EXPECT_EQ(Run(play, &err), 0) << "played back without checking: " << err;
}

TEST_F(ReplaySessionTest, AnAutoplayedRunThroughTheScreensReplaysAndVerifies) {
    // The autoplayer works the screens through the input too, so its recording plays back whole.
    CommandLine cl = Base();
    cl.dataDir = (fs::path(dir_.path()) / "progress").string();
    cl.autoplay = true;
    cl.seed = 3;
    cl.record = recording_;
    ASSERT_EQ(Run(cl), 0);
    // Read before Verify below, which replaces `out_` with its own output.
    EXPECT_NE(out_.find("{\"run\":1,"), std::string::npos) << out_;
    EXPECT_NE(ReadAll(recording_).find("\"input\":\"pointer down 0 "), std::string::npos) << "clicks on the screens";
    std::string err;
    EXPECT_EQ(Verify(recording_, &err), 0) << err;
    EXPECT_NE(out_.find("starlane: replay verified: "), std::string::npos) << out_;
}

TEST_F(ReplaySessionTest, FlagsThatDoNotGoTogetherAreBadUsage) {
    struct Case {
        void (*set)(CommandLine&);
        const char* says;
    };
    // These cases fill the CommandLine directly and not through the parser, so they set runsGiven
    // and runCapGiven themselves beside the values.
    const Case cases[] = {
        {[](CommandLine& c) { c.verify = true; }, "--verify checks a replay: give --replay FILE"},
        {[](CommandLine& c) { c.runs = 3, c.runsGiven = true; }, "--runs counts the runs of --autoplay"},
        {[](CommandLine& c) { c.runCapMinutes = 5, c.runCapGiven = true; }, "--run-cap limits the runs of --autoplay"},
        {[](CommandLine& c) { c.replay = "a", c.inputScript = "b"; }, "each feed the game; use one"},
        {[](CommandLine& c) { c.autoplay = true, c.inputScript = "b"; }, "each feed the game; use one"},
        {[](CommandLine& c) { c.replay = "/nonexistent.replay"; }, "/nonexistent.replay: cannot read the replay"},
        {[](CommandLine& c) { c.inputScript = "/nonexistent.txt"; }, "/nonexistent.txt: cannot read the input script"},
    };
    for (const Case& c : cases) {
        CommandLine cl = Base();
        c.set(cl);
        std::string err;
        // Each of these must be turned down with 2, the code for bad usage, and not with the 1 of
        // a run that failed.
        EXPECT_EQ(Run(cl, &err), 2) << c.says;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

TEST_F(ReplaySessionTest, ABadScriptLineIsBadUsageNamingTheLine) {
    // The first line is valid, so the error has to name the second.
    WriteAll(script_, "1 key tap Space\n2 key tap Spacebar\n");
    CommandLine cl = Base();
    cl.inputScript = script_;
    std::string err;
    EXPECT_EQ(Run(cl, &err), 2);
    EXPECT_NE(err.find("starlane: " + script_ + ":2: unknown key \"Spacebar\""), std::string::npos) << err;
}

}  // namespace
