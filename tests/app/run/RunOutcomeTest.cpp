// How a run's end is summed up: failed saves and quit signals in the summary, the exit code and
// the window run's report.
#include "app/run/RunOutcome.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "app/run/QuitSignal.h"
#include "support/WorldFixture.h"

namespace {

// Each test puts the process into a known state of failed saves and received signals, then
// compares what RunOutcome makes of it. The failures are counted in the fixture's world, while the
// signal is held by QuitSignal for the whole process, so the fixture clears it on the way out,
// even when an assertion ends a test early.
class RunOutcomeTest : public testing_support::WorldFixture {
protected:
    ~RunOutcomeTest() override { QuitSignal::Clear(); }
};

TEST_F(RunOutcomeTest, FailedSavesAndSignalsDecideTheWordsAndTheCode) {
    QuitSignal::Clear();
    EXPECT_EQ(RunOutcome::SummaryWords(world()), "");
    EXPECT_EQ(RunOutcome::ExitCode(world()), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunOutcome::Report(world()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a clean window run says nothing";

    QuitSignal::Install();
    ASSERT_EQ(::raise(SIGTERM), 0);  // the handler only records it
    ASSERT_TRUE(QuitSignal::Requested());
    EXPECT_EQ(QuitSignal::Number(), SIGTERM);
    EXPECT_EQ(RunOutcome::SummaryWords(world()), ", stopped by SIGTERM");
    // The shell's convention for a process ended by a signal: SIGTERM is 15 on Linux, giving 143.
    EXPECT_EQ(RunOutcome::ExitCode(world()), 128 + SIGTERM);
    testing::internal::CaptureStderr();
    RunOutcome::Report(world());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "starlane: stopped by SIGTERM; progress saved\n");

    // The signal is still recorded here, so both causes apply at once. The report then drops the
    // words "progress saved" from its signal line.
    world().files().CountFailure();
    EXPECT_EQ(RunOutcome::SummaryWords(world()), ", 1 failed save, stopped by SIGTERM");
    EXPECT_EQ(RunOutcome::ExitCode(world()), 1) << "a failed save outweighs the signal";
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunOutcome::Report(world()), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "starlane: 1 save of progress or settings failed (see the errors above); progress may be lost\n"
              "starlane: stopped by SIGTERM\n");

    // Clearing removes only the signal. The failure counted above stays with the world, so the
    // next one makes two and brings in the plural wording.
    QuitSignal::Clear();
    world().files().CountFailure();
    EXPECT_EQ(RunOutcome::SummaryWords(world()), ", 2 failed saves");
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunOutcome::Report(world()), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "starlane: 2 saves of progress or settings failed (see the errors above); progress may be lost\n");
}

TEST_F(RunOutcomeTest, EachQuitSignalIsRecordedByName) {
    QuitSignal::Install();
    for (const auto& [sig, name] : {std::pair{SIGHUP, "SIGHUP"}, std::pair{SIGINT, "SIGINT"}, std::pair{SIGTERM, "SIGTERM"}}) {
        // Forgets the previous signal but leaves the handlers in place; without them the raise
        // below would end the test process.
        QuitSignal::Clear();
        EXPECT_FALSE(QuitSignal::Requested());
        EXPECT_STREQ(QuitSignal::Name(), "");
        ASSERT_EQ(::raise(sig), 0);
        EXPECT_TRUE(QuitSignal::Requested()) << name;
        EXPECT_EQ(QuitSignal::Number(), sig);
        EXPECT_STREQ(QuitSignal::Name(), name);
    }
}

}  // namespace
