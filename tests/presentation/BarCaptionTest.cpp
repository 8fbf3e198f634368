// The results bars' captions: whole values, general-format totals, units, and a cut instead of an
// overflow for a caption too long for its buffer.
#include <string>

#include "host/GameObject.h"
#include "host/Text.h"
#include "presentation/BarCaption.h"
#include "support/WorldFixture.h"

namespace {

class BarCaptionTest : public testing_support::WorldFixture {};

TEST_F(BarCaptionTest, CaptionsShowValueAndTotal) {
    host::Text& t = world().CreateObject("caption").AddComponent<host::Text>();
    bar_caption::Write(&t, 40, "u/", 345.0f, "u");
    EXPECT_EQ(t.text(), "40u/345u");
    bar_caption::Write(&t, 3, "/", 12.0f, "");
    EXPECT_EQ(t.text(), "3/12");
    bar_caption::Write(&t, 0, "u", 345);
    EXPECT_EQ(t.text(), "0u/345u");
    bar_caption::Write(&t, 377);
    EXPECT_EQ(t.text(), "377");

    const std::string unit(300, 'x');
    bar_caption::Write(&t, 1, unit, 2);
    EXPECT_EQ(t.text().size(), 128u) << "cut at the buffer's end";
    EXPECT_EQ(t.text().substr(0, 2), "1x");
    bar_caption::Write(nullptr, 1, unit, 2);
}

}  // namespace
