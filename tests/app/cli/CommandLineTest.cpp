// The command line: flags, values, tools and bad usage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/cli/CommandLine.h"

namespace {

std::optional<CommandLine> Parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "starlane");
    return CommandLine::Parse(static_cast<int>(args.size()), args.data(), error);
}

TEST(CommandLineTest, ReadsEveryFlagInBothForms) {
    std::string error;
    const auto cl = Parse({"--headless", "--frames", "600", "--seed=7", "--data-dir", "/tmp/x"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->frames, 600);
    EXPECT_EQ(cl->seed, 7u);
    EXPECT_EQ(cl->dataDir, "/tmp/x");
    EXPECT_TRUE(cl->tool.empty());
    EXPECT_FALSE(cl->verbose);
    const auto shot = Parse({"--screenshot", "menu.png", "--at-frame=90", "--verbose"}, error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->screenshot, "menu.png");
    EXPECT_EQ(shot->atFrame, 90);
    EXPECT_TRUE(shot->verbose);
    const auto capped = Parse({"--autoplay", "--run-cap", "0.5"}, error);
    ASSERT_TRUE(capped) << error;
    EXPECT_EQ(capped->runCapMinutes, 0.5);
    EXPECT_TRUE(capped->runCapGiven);
    EXPECT_EQ(Parse({"--autoplay", "--run-cap=100000"}, error)->runCapMinutes, 100000.0) << "the largest cap";
    EXPECT_EQ(Parse({"--autoplay"}, error)->runCapMinutes, 30.0) << "half an hour by default";
}

TEST(CommandLineTest, TodayIsTheFlagElseTheEnvironmentElseNone) {
    std::string error;
    ::unsetenv("STARLANE_TODAY");
    EXPECT_FALSE(Parse({"--headless"}, error)->today);
    ::setenv("STARLANE_TODAY", "2026-04-09", 1);
    EXPECT_EQ(Parse({"--headless"}, error)->today, (host::Date{2026, 4, 9}));
    EXPECT_EQ(Parse({"--today", "2025-12-31"}, error)->today, (host::Date{2025, 12, 31})) << "the flag wins";
    ::setenv("STARLANE_TODAY", "April", 1);
    EXPECT_FALSE(Parse({"--headless"}, error));
    EXPECT_NE(error.find("STARLANE_TODAY: \"April\" is not a date"), std::string::npos) << error;
    ::unsetenv("STARLANE_TODAY");
    const auto dev = Parse({"dev", "delete-all", "--yes"}, error);
    ASSERT_TRUE(dev) << error;
    EXPECT_EQ(dev->tool, (std::vector<std::string>{"dev", "delete-all", "--yes"}));
}

TEST(CommandLineTest, ToolsTakeTheRestOfTheLine) {
    std::string error;
    const auto cl = Parse({"save", "check", "--weird"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->tool, (std::vector<std::string>{"save", "check", "--weird"}));
    const auto withFolder = Parse({"--data-dir", "/tmp/d", "save", "show"}, error);
    ASSERT_TRUE(withFolder) << error;
    EXPECT_EQ(withFolder->dataDir, "/tmp/d");
    EXPECT_EQ(withFolder->tool, (std::vector<std::string>{"save", "show"}));
}

TEST(CommandLineTest, BadUsageNamesTheProblem) {
    struct Case { std::vector<const char*> args; const char* says; };
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-3"}, "--frames needs a whole number"},
        {{"--frames", "12x"}, "--frames needs a whole number"},
        {{"--seed", "abc"}, "--seed needs a whole number"},
        {{"--data-dir="}, "--data-dir needs a folder"},
        {{"--today", "2026-02-30"}, "--today: \"2026-02-30\" is not a date YYYY-MM-DD: that month has 28 days"},
        {{"--today=5"}, "--today: \"5\" is not a date"},
        {{"--screenshot="}, "--screenshot needs a file name"},
        {{"--at-frame", "0", "--screenshot", "a.png"}, "--at-frame needs a frame number, 1 or more"},
        {{"--at-frame", "5"}, "--at-frame needs --screenshot FILE"},
        {{"--frames", "10", "--at-frame", "11", "--screenshot", "a.png"}, "--at-frame 11 lies after the last frame"},
        {{"--run-cap"}, "--run-cap needs a value"},
        {{"--run-cap", "0"}, "--run-cap needs a number of minutes above 0 and at most 100000 (got \"0\")"},
        {{"--run-cap", "-5"}, "--run-cap needs a number of minutes above 0 and at most 100000 (got \"-5\")"},
        {{"--run-cap", "100000.5"}, "--run-cap needs a number of minutes above 0 and at most 100000"},
        {{"--run-cap", "nan"}, "--run-cap needs a number of minutes above 0 and at most 100000 (got \"nan\")"},
        {{"--run-cap", "inf"}, "--run-cap needs a number of minutes above 0 and at most 100000 (got \"inf\")"},
        {{"--run-cap", "30m"}, "--run-cap needs a number of minutes above 0 and at most 100000 (got \"30m\")"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
