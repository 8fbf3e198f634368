// The canvas and the smallest window: a window the game opens keeps every text readable.
#include "host/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace host::canvas;

TEST(CanvasTest, AKeptWindowSizeIsUsedOnlyWhereTheSmallestTextStaysReadable) {
    struct Case {
        int w, h;
        bool usable;
    };
    const Case cases[] = {
        {1280, 720, true}, {960, 540, true},  {1920, 1080, true}, {960, 1200, true},
        {959, 540, false}, {960, 539, false}, {640, 720, false},  {800, 600, false}, {0, 0, false}, {-5, 900, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowSizeUsable(c.w, c.h), c.usable) << c.w << "x" << c.h;
        if (!c.usable || c.w <= 0 || c.h <= 0) continue;
        // The canvas is letterboxed into the window: its scale is the smaller of the two.
        const float scale = std::min(static_cast<float>(c.w) / kWidth, static_cast<float>(c.h) / kHeight);
        EXPECT_GE(kMinTextPixels * scale, 9.0f) << c.w << "x" << c.h;
    }
}

}  // namespace
