#pragma once

// The compositor's shader programs, one per mode: a triangle covering the output, whose fragments pick
// the eye and the place in it that the mode says.
namespace holvek::stereooutput::shader
{

enum Mode : int
{
    MODE_FIRST_EYE = 0,
    MODE_SECOND_EYE = 1,
    MODE_SIDE_BY_SIDE = 2,
    MODE_TOP_BOTTOM = 3,
    MODE_ROWS = 4,
    MODE_COLUMNS = 5,
    MODE_CHECKERBOARD = 6,
    MODE_ANAGLYPH_RED_CYAN = 7,
    MODE_ANAGLYPH_GREY = 8,
    MODE_ANAGLYPH_COLOUR = 9,
    MODE_COUNT = 10
};

extern const char* const VERTEX;
extern const char* const FRAGMENT;

} // namespace holvek::stereooutput::shader
