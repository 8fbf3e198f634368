// The command line: flags, values, tools and bad usage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "app/cli/CommandLine.h"

namespace {

// Feeds argument lists to the command line parser and checks the fields it fills or the message it
// leaves. The helper puts a program name in front, so the tests list just what a player would type
// after it. The result is an optional: an empty one means refused, and the reason is then in the
// caller's error string. Two tests also set environment variables, which belong to the whole
// process, so they clear them before the first parse and again at the end. The last test starts no
// parse: it takes words out of the README by pattern and looks each one up in the help text and
// the manual page.
std::optional<CommandLine> Parse(std::vector<const char*> args, std::string& error) {
    // The vector is taken by value, so this insert leaves the caller's list alone; the table of
    // bad usage relies on that, since its lists are const.
    args.insert(args.begin(), "starlane");
    // Unlike the argv of main, this array has no null pointer after its last entry, so the count
    // alone marks the end.
    return CommandLine::Parse(static_cast<int>(args.size()), args.data(), error);
}

TEST(CommandLineTest, ReadsEveryFlagInBothForms) {
    std::string error;
    // Both spellings are mixed in one line: "--frames 600" takes its value from the next argument,
    // "--seed=7" carries it after the equals sign.
    const auto cl = Parse({"--headless", "--frames", "600", "--seed=7", "--data-dir", "/tmp/x"}, error);
    // ASSERT leaves the test here on a refusal, because the lines below dereference the optional.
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
    // An exact comparison works because 0.5 has an exact binary form.
    EXPECT_EQ(capped->runCapMinutes, 0.5);
    EXPECT_TRUE(capped->runCapGiven);
    // The upper bound is inclusive: 100000 passes here, while 100000.5 is among the refused values
    // in BadUsageNamesTheProblem.
    EXPECT_EQ(Parse({"--autoplay", "--run-cap=100000"}, error)->runCapMinutes, 100000.0) << "the largest cap";
    EXPECT_EQ(Parse({"--autoplay"}, error)->runCapMinutes, 30.0) << "half an hour by default";
}

TEST(CommandLineTest, TodayIsTheFlagElseTheEnvironmentElseNone) {
    std::string error;
    ::unsetenv("STARLANE_TODAY");
    // The variable is cleared first because the shell that runs the tests could have set it, and
    // its date would then show up here.
    EXPECT_FALSE(Parse({"--headless"}, error)->today);
    ::setenv("STARLANE_TODAY", "2026-04-09", 1);
    // Comparing the optional with a plain date also checks that it is filled, since an empty
    // optional equals no date.
    EXPECT_EQ(Parse({"--headless"}, error)->today, (host::Date{2026, 4, 9}));
    // The environment still says 2026-04-09 at this point, so getting 2025-12-31 shows which of
    // the two sources is preferred.
    EXPECT_EQ(Parse({"--today", "2025-12-31"}, error)->today, (host::Date{2025, 12, 31})) << "the flag wins";
    ::setenv("STARLANE_TODAY", "April", 1);
    // A bad value in the environment fails the whole parse although the arguments are good, and
    // the message starts from the variable's name so the user knows where to look.
    EXPECT_FALSE(Parse({"--headless"}, error));
    EXPECT_NE(error.find("STARLANE_TODAY: \"April\" is not a date"), std::string::npos) << error;
    ::unsetenv("STARLANE_TODAY");
    // With the bad "April" removed the parse can succeed again. "--yes" stands after the tool's
    // name, so it is kept as a word of the tool and not refused as an unknown option.
    const auto dev = Parse({"dev", "delete-all", "--yes"}, error);
    ASSERT_TRUE(dev) << error;
    EXPECT_EQ(dev->tool, (std::vector<std::string>{"dev", "delete-all", "--yes"}));
}

TEST(CommandLineTest, DeveloperModeIsTheFlagOrTheEnvironmentAndOffByDefault) {
    std::string error;
    ::unsetenv("STARLANE_DEV");
    EXPECT_FALSE(Parse({"--headless"}, error)->developer) << "a player's game";
    EXPECT_TRUE(Parse({"--dev"}, error)->developer);
    struct Case {
        const char* env;
        bool developer;
    };
    // An empty value is set but still means off, the same as "0"; that differs from "yes" below,
    // which is refused.
    for (const Case& c : {Case{"1", true}, Case{"0", false}, Case{"", false}}) {
        ::setenv("STARLANE_DEV", c.env, 1);
        const auto cl = Parse({"--headless"}, error);
        ASSERT_TRUE(cl) << c.env << ": " << error;
        EXPECT_EQ(cl->developer, c.developer) << c.env;
    }
    ::setenv("STARLANE_DEV", "0", 1);
    // The flag turns developer mode on even while the environment says "0", so the variable cannot
    // veto it.
    EXPECT_TRUE(Parse({"--dev"}, error)->developer) << "the flag wins";
    ::setenv("STARLANE_DEV", "yes", 1);
    EXPECT_FALSE(Parse({"--headless"}, error));
    EXPECT_NE(error.find("STARLANE_DEV: \"yes\" is not 1 (developer mode) or 0"), std::string::npos) << error;
    ::unsetenv("STARLANE_DEV");
}

TEST(CommandLineTest, ToolsTakeTheRestOfTheLine) {
    std::string error;
    // Before a tool's name an unknown flag is an error, as "--bogus" shows in
    // BadUsageNamesTheProblem; after it the parser passes the word on untouched.
    const auto cl = Parse({"save", "check", "--weird"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->tool, (std::vector<std::string>{"save", "check", "--weird"}));
    // Flags in front of the tool are still read as the game's own, so the folder does not end up
    // among the tool's words.
    const auto withFolder = Parse({"--data-dir", "/tmp/d", "save", "show"}, error);
    ASSERT_TRUE(withFolder) << error;
    EXPECT_EQ(withFolder->dataDir, "/tmp/d");
    EXPECT_EQ(withFolder->tool, (std::vector<std::string>{"save", "show"}));
}

TEST(CommandLineTest, BadUsageNamesTheProblem) {
    struct Case { std::vector<const char*> args; const char* says; };
    // Each entry pairs a list of arguments with a piece of the message it must produce. The pairs
    // sit at the edges of the ranges: "--at-frame 11" is one past the last of 10 frames, and
    // 100001 runs is one past the limit. In the cases about shared files, "sub/../r" and "r" are
    // refused as one file, so the comparison cannot be of the spelling alone.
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
        {{"--autoplay", "--runs", "100001"}, "--runs needs a whole number of runs from 1 to 100000 (got \"100001\")"},
        {{"--autoplay", "--runs", "100000000"}, "--runs needs a whole number of runs from 1 to 100000"},
        {{"--autoplay", "--runs", "0"}, "--runs needs a whole number of runs from 1 to 100000 (got \"0\")"},
        // Outputs that name one file, or an input.
        {{"--headless", "--audio-out", "out", "--screenshot", "out"},
         "--screenshot and --audio-out name the same file \"out\""},
        {{"--headless", "--audio-out", "out", "--screenshot", "./out"}, "name the same file"},
        {{"--headless", "--record", "r", "--screenshot", "r"}, "--screenshot and --record name the same file \"r\""},
        {{"--headless", "--record", "sub/../r", "--replay", "r"}, "--record and --replay name the same file"},
        {{"--headless", "--input-script", "s", "--audio-out", "s"}, "--audio-out and --input-script name the same file"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case keeps the message of an earlier one from satisfying this
        // check.
        std::string error;
        EXPECT_FALSE(Parse(c.args, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// A file that cannot be opened gives an empty string and no error, which is why the caller asserts
// that its texts are not empty.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Every match of the first group of `pattern` in `text`, once each.
std::set<std::string> Matches(const std::string& text, const std::regex& pattern) {
    std::set<std::string> out;
    // The iterator keeps a pointer to the regex. Callers may pass a temporary, because it lives
    // until this call has returned. The pattern needs one group, since group 1 is what gets
    // stored.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        out.insert((*it)[1].str());
    return out;
}

/// The manual page as a reader sees its words: roff's escaped dashes and font changes undone.
std::string ManualWords(std::string roff) {
    // Traced through the three steps, "\fB\-\-seed\fR" becomes "\fB--seed\fR" and then "--seed",
    // which a plain search can find.
    roff = std::regex_replace(roff, std::regex(R"(\\-)"), "-");
    roff = std::regex_replace(roff, std::regex(R"(\\f[BIRP])"), "");
    // In the regex the backslash merely escapes the quote, so this drops plain double quotes, with
    // or without a backslash before them.
    return std::regex_replace(roff, std::regex(R"(\")"), "");
}

TEST(CommandLineTest, HelpAndManualListWhatTheReadmeDocuments) {
    const std::string readme = ReadText(STARLANE_SOURCE_DIR "/README.md");
    const std::string manual = ManualWords(ReadText(STARLANE_SOURCE_DIR "/dist/starlane.6.in"));
    const std::string help = CommandLine::Usage();
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(manual.empty());
    // Flags of other programs the README shows: cmake's and ctest's, the benchmark's, and
    // scripts/install-deps'.
    const std::set<std::string> notTheGames = {"--preset",  "--build",     "--test-dir", "--target",      "--install",
                                               "--prefix",  "--warmup",    "--game-only", "--with-display"};
    // The match stops at the first character that is no lower-case letter, digit or dash, so
    // "--seed=7" in the README counts as "--seed".
    std::set<std::string> flags = Matches(readme, std::regex(R"((--[a-z][a-z0-9-]*))"));
    for (const std::string& other : notTheGames) flags.erase(other);
    // This flag is checked whether or not the README names it; if it is there already, the set
    // stays as it was.
    flags.insert("--version");
    // The game's variables; the scripts' own (STARLANE_BALANCE_RUNS for scripts/balance) are theirs.
    std::set<std::string> variables = Matches(readme, std::regex(R"(\$([A-Z_][A-Z0-9_]+))"));
    // The tools as the README's command lines start them.
    std::set<std::string> tools =
        Matches(readme, std::regex(R"(\n *starlane ((?:save|dev) [a-z-]+|balance))"));
    // The files of the data folder, as the README names them.
    std::set<std::string> files =
        Matches(readme, std::regex(R"(`((?:configData\.dat|settings\.json|starlane\.log)[^`]*)`)"));
    // The patterns still find what the README has (a reworded README must not empty the check).
    EXPECT_GE(flags.size(), 20u);
    // The dollar sign stands outside the group, so "$STARLANE_DEV" is looked up as "STARLANE_DEV".
    EXPECT_GE(variables.size(), 4u);
    // A tool counts where "starlane" opens a line, after spaces at most, so a mention in running
    // text is not taken for a command.
    EXPECT_GE(tools.size(), 8u) << "save show/check/from-json, dev daily-change/save/delete-all/update-store, balance";
    EXPECT_GE(files.size(), 7u);
    // The check runs one way: a word from the README must be in both texts, but a flag that just
    // the help names goes unreported here. EXPECT lets one run list every missing word.
    for (const std::set<std::string>* group : {&flags, &variables, &tools, &files})
        for (const std::string& word : *group) {
            EXPECT_NE(help.find(word), std::string::npos) << "--help does not mention " << word;
            EXPECT_NE(manual.find(word), std::string::npos) << "the manual page does not mention " << word;
        }
}

}  // namespace
