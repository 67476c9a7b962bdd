/*
 * Formats the demo's console text with printf, from the display list down to the matrices of each
 * eye. printDisplays and printStep both open with printTitle; the first then hands each display to
 * printIdentity, and the second walks the three eyes twice, once for positions and bounds and once
 * for the matrices. Nothing is stored between calls, so each printout shows what the display list
 * or frustum holds at that moment.
 */
#include "DemoReport.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using holvek::common::DisplayInfo;
using holvek::common::Matrix4;
using holvek::common::Vector3;
using holvek::stereo::DefaultFrustumDisplay;
using holvek::stereo::StereoFrustum;

namespace demo
{
namespace
{

const char* const RULE = "--------------------------------------------------------------------------------------------";

// Indexed by the same 0 to 2 that printStep casts to StereoEye, so the order here has to follow
// that enumeration.
const char* const EYE_NAMES[] = {"left", "right", "centre"};

const char* digitalInterfaceName(int code)
{
    static const char* const names[] = {"undefined interface", "DVI", "HDMI-a", "HDMI-b", "MDDI", "DisplayPort"};
    // Codes outside 0 to 5 share the text of code 0, which keeps the index inside the table.
    return code >= 0 && code <= 5 ? names[code] : "undefined interface";
}

void printIdentity(const DisplayInfo::Display& d)
{
    // An empty manufacturer code stands for a display without EDID data, and the remaining
    // identity fields are then left out.
    if (d.manufacturerCode[0] == '\0')
    {
        std::printf("      EDID        none read\n");
        return;
    }
    std::printf("      EDID        %s %s", d.manufacturerCode, d.modelNumber);
    if (d.hasProductName)
        std::printf("  \"%s\"", d.productName);
    std::printf("  serial %u", d.serialNumber);
    if (d.hasSerialNumberString)
        std::printf(" (\"%s\")", d.serialNumberString);
    std::printf("\n                  version %d.%d, ", d.edidVersion, d.edidRevision);
    // The week is printed only when it is marked valid; otherwise the year stands alone, either as
    // the year of manufacture or as a model year.
    if (d.isWeekOfManufactureValid)
        std::printf("made in week %d of %d", d.weekOfManufacture, d.yearOfManufacture);
    else
        std::printf("%s %d", d.isYearOfManufacture ? "made in" : "model year", d.yearOfManufacture);
    if (d.isDigitalInput)
        std::printf(", digital input, %s\n", digitalInterfaceName(d.digitalInterface));
    else
        std::printf(", analogue input\n");
}

// Rounding leaves tiny values like -1e-8 where the exact entry is 0; printed as "-0.0000" they only distract.
float tidy(float value)
{
    // The limit is half of the last digit that %.4f shows, so no visible digit is lost: -0.00003
    // becomes 0, while 0.00006 still prints as 0.0001.
    return std::fabs(value) < 5e-5f ? 0.0f : value;
}

void printMatrixRow(const Matrix4& m, int row)
{
    std::printf("[%9.4f %9.4f %9.4f %9.4f ]", tidy(m[row][0]), tidy(m[row][1]), tidy(m[row][2]), tidy(m[row][3]));
}

} // namespace

void printTitle(const char* title)
{
    // The precision cuts RULE to the title's length, so a title of 15 characters gets 15 dashes. A
    // title longer than RULE is underlined by the whole of it and no further.
    std::printf("\n%s\n%.*s\n", title, static_cast<int>(std::strlen(title)), RULE);
}

void printDisplays(const DisplayInfo& displays)
{
    const int count = displays.getNumDisplays();
    printTitle(count == 1 ? "1 display found" : (count == 0 ? "No display found" : "Displays found"));
    if (count == 0)
        std::printf("  The frustum keeps its built-in display: %.3f x %.3f m, %d x %d pixels, its centre\n"
                    "  (%.3f, %.3f, %.3f) m from the tracker, not tilted.\n",
                    DefaultFrustumDisplay::WIDTH, DefaultFrustumDisplay::HEIGHT,
                    DefaultFrustumDisplay::RESOLUTION_WIDTH, DefaultFrustumDisplay::RESOLUTION_HEIGHT,
                    DefaultFrustumDisplay::OFFSET[0], DefaultFrustumDisplay::OFFSET[1],
                    DefaultFrustumDisplay::OFFSET[2]);
    for (int i = 0; i < count; ++i)
    {
        const DisplayInfo::Display& d = *displays.getDisplay(i);
        std::printf("  #%d  %-22s %d x %d at (%d, %d), %d Hz%s\n", d.displayId, d.adapterDeviceName, d.width, d.height,
                    d.x, d.y, d.refreshRate, d.isHolvekDisplay ? "  [accepted stereo display]" : "");
        printIdentity(d);
        std::printf("      placement   centre (%.3f, %.3f, %.3f) m from the tracker, turned %.1f deg about x and "
                    "%.1f deg about y\n",
                    d.offset[0], d.offset[1], d.offset[2], d.angle[0], d.angle[1]);
        std::printf("      active area %.3f x %.3f m\n", d.physicalWidth, d.physicalHeight);
    }
}

// The two head positions go into the title only. The eyes, bounds and matrices come from the
// frustum as it stands, so the caller has to give it the head pose of this step first.
void printStep(int step, int steps, const Vector3& headInTracker, const Vector3& headInDisplay, StereoFrustum& frustum)
{
    char title[160];
    // snprintf cuts a title that would not fit the buffer instead of writing past it.
    std::snprintf(title, sizeof title,
                  "Step %d of %d: head at (%.3f, %.3f, %.3f) m in tracker space, (%.3f, %.3f, %.3f) m from the display",
                  step, steps, headInTracker.x, headInTracker.y, headInTracker.z, headInDisplay.x, headInDisplay.y,
                  headInDisplay.z);
    printTitle(title);
    std::printf("  %-7s %-31s %-40s %s\n", "eye", "position (display space, m)",
                "bounds at the near plane (world units)", "near / far");
    std::printf("  %-7s %-31s %9s %9s %9s %9s\n", "", "", "left", "right", "bottom", "top");
    for (int e = 0; e < 3; ++e)
    {
        const auto eye = static_cast<StereoFrustum::StereoEye>(e);
        const Vector3& p = frustum.getEyePosition(eye);
        const StereoFrustum::Bounds& b = frustum.getBounds(eye);
        std::printf("  %-7s (%8.4f, %8.4f, %8.4f)    %9.5f %9.5f %9.5f %9.5f   %.4f / %.1f\n", EYE_NAMES[e], p.x, p.y,
                    p.z, b.left, b.right, b.bottom, b.top, b.nearClip, b.farClip);
    }
    for (int e = 0; e < 3; ++e)
    {
        const auto eye = static_cast<StereoFrustum::StereoEye>(e);
        Matrix4 view, projection;
        frustum.getViewMatrix(eye, view);
        frustum.getProjectionMatrix(eye, projection);
        std::printf("\n  %-7s %-43s %s\n", EYE_NAMES[e], "view", "projection");
        // Each pass prints one row of both matrices, which puts the view and the projection side
        // by side.
        for (int r = 0; r < 4; ++r)
        {
            std::printf("          ");
            printMatrixRow(view, r);
            std::printf("   ");
            printMatrixRow(projection, r);
            std::printf("\n");
        }
    }
}

} // namespace demo
