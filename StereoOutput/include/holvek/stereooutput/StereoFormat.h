#pragma once

#include "holvek/stereooutput/StereoOutputExport.h"

namespace holvek::stereooutput
{

/// The ways a stereo display takes the two eye pictures, and the order of the eyes within them.
/// Each format has a fixed word in the settings file (getName) and a size of eye picture that fills
/// its place in the output without scaling, or squeezed by exactly two for the half formats.
///
/// Thread safety: any thread (pure functions over constant tables).
class HV_STEREO_OUTPUT_API StereoFormat
{
public:
    /// Like every enumeration of the kit it has int as its fixed type: a value outside the list is
    /// still a value the operations can check and refuse.
    enum Type : int
    {
        FORMAT_QUAD_BUFFER = 0,    ///< the left and right back buffers of a stereo window (shutter glasses)
        FORMAT_SIDE_BY_SIDE,       ///< each eye in its half of the width, at the half's own resolution
        FORMAT_SIDE_BY_SIDE_HALF,  ///< each eye at the full frame's resolution squeezed into half the width
        FORMAT_TOP_BOTTOM,         ///< each eye in its half of the height, at the half's own resolution
        FORMAT_TOP_BOTTOM_HALF,    ///< each eye at the full frame's resolution squeezed into half the height
        FORMAT_ROW_INTERLEAVED,    ///< alternate screen rows (passive polarised monitors)
        FORMAT_COLUMN_INTERLEAVED, ///< alternate screen columns (autostereoscopic and column-polarised panels)
        FORMAT_CHECKERBOARD,       ///< alternate pixels of a checkerboard (DLP 3D projectors and TVs)
        FORMAT_ANAGLYPH_RED_CYAN,  ///< half-colour red-cyan: red the left eye's brightness, green and blue the right's
        FORMAT_ANAGLYPH_GREY,      ///< grey red-cyan: red the left eye's brightness, green and blue the right eye's
                                   ///< brightness
        FORMAT_ANAGLYPH_COLOUR,    ///< full-colour red-cyan: red the left eye's red, green and blue the right's
        FORMAT_MONO,               ///< the first eye alone, for testing and for plain monitors
        FORMAT_COUNT               ///< the number of formats, not a format
    };

    /// Which eye goes first: the left half, the top half, the even screen rows and columns, the
    /// even squares of the checkerboard (x + y even), the red filter, the left back buffer and the
    /// mono picture take the first eye. Screen rows and columns count from the desktop's top-left
    /// pixel, so moving the window never swaps the eyes.
    enum EyeOrder : int
    {
        EYE_ORDER_LEFT_FIRST = 0, ///< the left eye first
        EYE_ORDER_RIGHT_FIRST = 1 ///< the right eye first (the eyes swapped)
    };

    /// Whether the value is one of the list.
    static bool isValid(Type format);
    /// @copydoc isValid(Type)
    static bool isValid(EyeOrder order);

    /// The settings file's word for a format ("QUAD_BUFFER", "SIDE_BY_SIDE", "SIDE_BY_SIDE_HALF",
    /// "TOP_BOTTOM", "TOP_BOTTOM_HALF", "ROW_INTERLEAVED", "COLUMN_INTERLEAVED", "CHECKERBOARD",
    /// "ANAGLYPH_RED_CYAN", "ANAGLYPH_GREY", "ANAGLYPH_COLOUR", "MONO") or eye order ("LEFT_FIRST",
    /// "RIGHT_FIRST"); null for a value outside the list.
    static const char* getName(Type format);
    /// @copydoc getName(Type)
    static const char* getName(EyeOrder order);
    /// The value a word names, exactly as getName spells it; false, with out unchanged, for any other
    /// text or null.
    static bool fromName(const char* name, Type& out);
    /// @copydoc fromName(const char*, Type&)
    static bool fromName(const char* name, EyeOrder& out);
    /// Every format's word, separated by ", ", for messages that list what is accepted.
    static const char* getNameList();

    /// The size of eye picture, in pixels, that the format composes into an output of the given size
    /// without scaling: half the width for SIDE_BY_SIDE, half the height for TOP_BOTTOM, the whole
    /// output for every other format (the half formats squeeze it by two). At least 1 x 1; the
    /// output size of a value outside the list.
    static void getEyeSize(Type format, int outputWidth, int outputHeight, int& outWidth, int& outHeight);
};

} // namespace holvek::stereooutput
