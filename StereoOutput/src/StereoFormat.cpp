/*
 * Converts stereo formats and eye orders between enum values and the names used as text, and works
 * out the pixel size of one eye's image. Both directions go through the same name tables, indexed
 * by enum value, so a name that getName returns is read back by fromName as the same value.
 */
#include "holvek/stereooutput/StereoFormat.h"

#include <cstring>

namespace holvek::stereooutput
{

namespace
{

// Entries must follow the enum's numeric order. A missing one would leave a null pointer at the
// end, which fromName would pass to strcmp.
const char* const FORMAT_NAMES[StereoFormat::FORMAT_COUNT] = {
    "QUAD_BUFFER",        "SIDE_BY_SIDE", "SIDE_BY_SIDE_HALF", "TOP_BOTTOM",    "TOP_BOTTOM_HALF", "ROW_INTERLEAVED",
    "COLUMN_INTERLEAVED", "CHECKERBOARD", "ANAGLYPH_RED_CYAN", "ANAGLYPH_GREY", "ANAGLYPH_COLOUR", "MONO"};
const char* const EYE_ORDER_NAMES[2] = {"LEFT_FIRST", "RIGHT_FIRST"};
const char* const FORMAT_NAME_LIST =
    "QUAD_BUFFER, SIDE_BY_SIDE, SIDE_BY_SIDE_HALF, TOP_BOTTOM, TOP_BOTTOM_HALF, ROW_INTERLEAVED, "
    "COLUMN_INTERLEAVED, CHECKERBOARD, ANAGLYPH_RED_CYAN, ANAGLYPH_GREY, ANAGLYPH_COLOUR, MONO";

} // namespace

bool StereoFormat::isValid(Type format)
{
    return format >= 0 && format < FORMAT_COUNT;
}

bool StereoFormat::isValid(EyeOrder order)
{
    return order == EYE_ORDER_LEFT_FIRST || order == EYE_ORDER_RIGHT_FIRST;
}

const char* StereoFormat::getName(Type format)
{
    return isValid(format) ? FORMAT_NAMES[format] : nullptr;
}

const char* StereoFormat::getName(EyeOrder order)
{
    return isValid(order) ? EYE_ORDER_NAMES[order] : nullptr;
}

bool StereoFormat::fromName(const char* name, Type& out)
{
    // The match is exact and case-sensitive. A null or unknown name returns false and leaves out
    // untouched, so callers can keep their previous value.
    for (int i = 0; name && i < FORMAT_COUNT; ++i)
        if (std::strcmp(name, FORMAT_NAMES[i]) == 0)
        {
            out = static_cast<Type>(i);
            return true;
        }
    return false;
}

bool StereoFormat::fromName(const char* name, EyeOrder& out)
{
    for (int i = 0; name && i < 2; ++i)
        if (std::strcmp(name, EYE_ORDER_NAMES[i]) == 0)
        {
            out = static_cast<EyeOrder>(i);
            return true;
        }
    return false;
}

const char* StereoFormat::getNameList()
{
    return FORMAT_NAME_LIST;
}

void StereoFormat::getEyeSize(Type format, int outputWidth, int outputHeight, int& outWidth, int& outHeight)
{
    // Only the full-size packings halve a dimension: 3840x1080 gives 1920x1080 for SIDE_BY_SIDE,
    // but stays 3840x1080 for SIDE_BY_SIDE_HALF.
    outWidth = format == FORMAT_SIDE_BY_SIDE ? outputWidth / 2 : outputWidth;
    outHeight = format == FORMAT_TOP_BOTTOM ? outputHeight / 2 : outputHeight;
    if (outWidth < 1)
        outWidth = 1;
    if (outHeight < 1)
        outHeight = 1;
}

} // namespace holvek::stereooutput
