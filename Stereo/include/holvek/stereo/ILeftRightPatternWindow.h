#pragma once

namespace holvek::stereo
{

/// What a left/right detection plug-in implements: the detection pattern for one graphics interface,
/// shown over a stereo display while the display's system service watches the glasses' phase.
///
/// A plug-in library exports, with C linkage and without arguments:
/// - `ILeftRightPatternWindow* createInstance();` its one instance
/// - `void destroyInstance();` destroys that instance with the plug-in's own code
///
/// The kit loads the plug-in by name ("HVSP_LeftRightDetectGl" for OpenGL windows, and
/// "HVSP_LeftRightDetectDirect3D9", "...Direct3D10", "...Direct3D11") and calls the three operations
/// below on the application's thread, always in the order begin, render (up to 16 times), end.
///
/// Binary contract: the virtual table below is the plug-in interface, one entry per slot under every
/// compiler, in the order of the slot numbers (on 32-bit Windows thiscall: the object in ecx); slot
/// 0 is never called. There is no virtual destructor, which GCC would lay out as two entries and
/// other compilers as one.
///
/// Thread safety: single-thread; the kit calls the instance and both exports on the application's
/// thread only (from StereoLeftRightDetect's calls).
class ILeftRightPatternWindow
{
public:
    /// Slot 0: reserved, never called by the kit.
    virtual void reserved() {}

    /// Slot 1: prepares to draw over the display rectangle (desktop pixels). context designates the
    /// application's graphics context or device for the plug-in's interface, or is null (the plug-in
    /// then finds the current one itself). False: no pattern can be shown, and neither renderPattern
    /// nor endPattern follows.
    virtual bool beginPattern(int x, int y, int width, int height, void* context) = 0;

    /// Slot 2: shows one pattern frame; value is the pattern's intensity (the kit passes 200).
    virtual void renderPattern(int value) = 0;

    /// Slot 3: puts back whatever beginPattern and renderPattern changed in the application's context.
    virtual void endPattern() = 0;

protected:
    /// The kit never deletes the instance; destroyInstance does, through the plug-in's own type.
    ~ILeftRightPatternWindow() = default;
};

} // namespace holvek::stereo
