// The size a picture gives itself, read from its root element: the forms it may take, and what
// is refused before anything is drawn.
#include "host/SvgSize.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs SVG snippets through SvgSize::Read and checks both outcomes: a size with no error, or a
// refusal with its exact wording. The table holds the inputs, and one loop sends them through the
// same checks. A complete width and height win over the viewBox, which fills in when one of them
// is absent.
TEST(SvgSizeTest, TheRootElementGivesTheSizeOrSaysWhyNot) {
    struct Case {
        std::string text;
        float width, height;  ///< when read
        // Doubles as the expected result: an empty text means Read must return true, any other
        // text means it must return false with exactly this message.
        std::string error;    ///< empty: read
    };
    // The limits are inclusive: 1 and 4096 are read, 0 and 4097 are refused. 1e39 is well formed
    // but exceeds the largest float, about 3.4e38, so it is refused as a number before the range
    // is looked at.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="150" height="64" viewBox="0 0 15 6.4">)", 150, 64, ""},
        {"<?xml version='1.0'?>\n<svg\n  width='40px'\theight = \"20px\"/>", 40, 20, ""},
        {R"(<svg viewBox="0,0, 30 ,10"><rect/></svg>)", 30, 10, ""},
        {R"(<svg viewBox=" 0 0 30 10 ">)", 30, 10, ""},
        {R"(<svg width=" 12 px" height="  7 ">)", 12, 7, ""},
        {R"(<svg width="1" height="1">)", 1, 1, ""},
        {R"(<svg width="30" viewBox="0 0 300 100">)", 300, 100, ""},  // half a size: the viewBox's
        {R"(<svg width="4096" height="1">)", 4096, 1, ""},
        {R"(<svgx width="1" height="1"><svg width="2" height="3">)", 2, 3, ""},
        {"no picture here", 0, 0, "holds no <svg> element"},
        {"<svg garbage", 0, 0, "its <svg> tag does not read as attributes (at \"garbage\")"},
        {R"(<svg width="10)", 0, 0, "its <svg> tag does not close"},
        {R"(<svg width="10" height="10")", 0, 0, "its <svg> tag does not close"},
        {R"(<svg width="50%" height="10">)", 0, 0, "its width \"50%\" is not a number of pixels"},
        {R"(<svg width="10" height="2em">)", 0, 0, "its height \"2em\" is not a number of pixels"},
        {R"(<svg xmlns="http://www.w3.org/2000/svg">)", 0, 0,
         "gives itself no size (a width and a height, or a viewBox)"},
        {R"(<svg viewBox="0 0 10">)", 0, 0, "its viewBox \"0 0 10\" is not four numbers"},
        {R"(<svg width="0" height="64">)", 0, 0, "its size 0x64 lies outside 1 to 4096 pixels a side"},
        {R"(<svg width="4097" height="64">)", 0, 0, "its size 4097x64 lies outside 1 to 4096 pixels a side"},
        {R"(<svg width="1e39" height="1">)", 0, 0, "its width \"1e39\" is not a number of pixels"},
    };
    for (const Case& c : cases) {
        host::SvgSize size;
        std::string error;
        EXPECT_EQ(host::SvgSize::Read(c.text, size, error), c.error.empty()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        // Refused rows carry 0, 0 as filler, so the size is compared just for rows that read.
        if (c.error.empty()) {
            EXPECT_EQ(size.width, c.width) << c.text;
            EXPECT_EQ(size.height, c.height) << c.text;
        }
    }
}

}  // namespace
