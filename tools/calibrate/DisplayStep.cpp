// holvek-calibrate display: the display's placement from stylus touches of numbered targets.
#include "Report.h"
#include "SettingsWriter.h"
#include "Steps.h"
#include "TrackedTarget.h"

#include "holvek/calibration/DisplayPlacementFit.h"
#include "holvek/calibration/PointSpread.h"
#include "holvek/common/DisplayInfo.h"
#include "holvek/common/TargetWindow.h"
#include "holvek/tracker/TrackerTarget.h"

#include <cstdio>
#include <string>
#include <vector>

namespace holvek::calibrate
{

namespace
{

using calibration::Vector3d;

// A target of the display: its pixel in the display's own rectangle.
struct DisplayTarget
{
    int x;
    int y;
};

// The corners inset by a tenth, the middles of the edges and the centre: spread across the whole
// picture, so that the turn is well determined, and inside it, so that the tip can reach them.
std::vector<DisplayTarget> displayTargets(int width, int height)
{
    std::vector<DisplayTarget> targets;
    const double fractions[3] = {0.1, 0.5, 0.9};
    // Each pair is a column and a row into fractions, with the corners first, then the centre,
    // then the edges. On 1920 x 1080 pixels the first two targets are (192, 108) and (1728, 108).
    const int order[9][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}, {1, 0}, {2, 1}, {1, 2}, {0, 1}};
    for (const auto& cell : order)
        targets.push_back(
            {static_cast<int>(fractions[cell[0]] * width), static_cast<int>(fractions[cell[1]] * height)});
    return targets;
}

// The pixel's centre in display space: x right, y up from the centre of the picture, metres.
Vector3d displayPoint(const DisplayTarget& target, int width, int height, double physicalWidth, double physicalHeight)
{
    // Half a pixel is added to reach the pixel's centre, and y is subtracted because pixel rows
    // count downwards. For pixel (192, 108) of 1920 x 1080 on a picture of 0.6 x 0.3 m this gives
    // about (-0.2398, 0.1199, 0): left of the centre and above it.
    return {((target.x + 0.5) / width - 0.5) * physicalWidth, (0.5 - (target.y + 0.5) / height) * physicalHeight, 0.0};
}

void listDisplays(const common::DisplayInfo& displays)
{
    std::fprintf(stderr, "The kit sees %d display(s)%s\n", displays.getNumDisplays(),
                 displays.getNumDisplays() ? ":" : ".");
    for (int i = 0; i < displays.getNumDisplays(); ++i)
    {
        const common::DisplayInfo::Display* display = displays.getDisplay(i);
        std::fprintf(stderr, "  %d: %s, %d x %d pixels at (%d, %d)\n", display->displayId,
                     display->monitorInfoDeviceName, display->width, display->height, display->x, display->y);
    }
}

// The checks of the touched points before anything is solved; false with the message printed.
bool touchesCanBeSolved(const std::vector<Vector3d>& touched, const std::vector<int>& numbers)
{
    // The count is tested first so that the spread and plane measurements below get at least three
    // points.
    if (touched.size() < 3)
    {
        error("%d touch(es) recorded: the placement needs at least three, not all on one line",
              static_cast<int>(touched.size()));
        return false;
    }
    const calibration::PointSpread spread = calibration::measureSpread(touched);
    // Three touches are not enough if they are, say, the two upper corners and the middle of the
    // upper edge. Spreads are in metres and the limits in millimetres, hence the factor of 1000.
    if (spread.spread[1] * 1000.0 < CalibrationLimits::LINE_SPREAD_MM)
    {
        error("the touches lie on one line (they spread only %.1f mm across it; at least %.0f mm is needed), so "
              "the display's turn about that line is not determined: touch targets on both sides of it",
              spread.spread[1] * 1000.0, CalibrationLimits::LINE_SPREAD_MM);
        return false;
    }
    const std::vector<double> distances =
        calibration::distancesFromPlaneOfOthers(touched, CalibrationLimits::LINE_SPREAD_MM / 1000.0);
    // The index counts touches, not targets, so numbers translates it for the message: if target 2
    // was skipped, index 1 is target 3. The first touch beyond the limit ends the check.
    for (std::size_t i = 0; i < distances.size(); ++i)
        if (distances[i] * 1000.0 > CalibrationLimits::OFF_PLANE_MM)
        {
            error("the touch of target %d is %.1f mm off the plane of the other touches (at most %.0f mm): the tip "
                  "was not on the display there; calibrate again",
                  numbers[i], distances[i] * 1000.0, CalibrationLimits::OFF_PLANE_MM);
            return false;
        }
    return true;
}

// The targets shown in a window of their own over the display, as far as there is a window system;
// what the program prints stays the same either way.
class TargetDisplay
{
public:
    TargetDisplay(const common::DisplayInfo::Display& display, const std::vector<DisplayTarget>& targets, bool wanted)
    {
        if (!wanted)
            return;
        // Targets are added in list order, so the index later passed to ask and mark is the index
        // in the targets vector.
        for (const DisplayTarget& target : targets)
            m_window.addTarget(target.x, target.y);
        if (m_window.open(display.x, display.y, display.width, display.height))
            std::printf("The targets are shown in a window over display %d (--no-window prints them only).\n",
                        display.displayId);
        else
            std::printf("No window for the targets (%s): they are printed only.\n", m_window.getFailureReason());
    }

    // The target asked for now.
    void ask(int index, int count)
    {
        if (!m_window.isOpen())
            return;
        // The window takes the index from 0, while the instruction shows it from 1 to agree with
        // the printed list.
        m_window.setTargetState(index, common::TargetWindow::TARGET_STATE_CURRENT);
        const std::string instruction = "Target " + std::to_string(index + 1) + " of " + std::to_string(count) +
                                        ": touch it with the stylus tip and press the first button (the second "
                                        "skips it)";
        m_window.setInstruction(instruction.c_str());
    }

    void mark(int index, bool touched)
    {
        m_window.setTargetState(index, touched ? common::TargetWindow::TARGET_STATE_TOUCHED
                                               : common::TargetWindow::TARGET_STATE_SKIPPED);
    }

    // Between captures: the window draws what the window system asks for.
    void update()
    {
        if (m_window.isOpen() && !m_window.update())
            std::printf("The target window went away (%s): the targets are printed only.\n",
                        m_window.getFailureReason());
    }

    void close() { m_window.close(); }

private:
    common::TargetWindow m_window;
};

} // namespace

// Looks up a display by number or, when displayId is 0 or less, picks a default. The caller has to
// check for null: a requested number that is not there is never replaced by another display.
const common::DisplayInfo::Display* findDisplay(const common::DisplayInfo& displays, int displayId)
{
    for (int i = 0; i < displays.getNumDisplays(); ++i)
    {
        const common::DisplayInfo::Display* display = displays.getDisplay(i);
        // With a number given only the number counts, even if that display is not marked
        // isHolvekDisplay; without one the first marked display wins.
        if (displayId > 0 ? display->displayId == displayId : display->isHolvekDisplay)
            return display;
    }
    return displayId > 0 ? nullptr : displays.getDisplay(0);
}

// Runs the whole display step and returns the exit status: 0 when the placement was solved, and
// saved if that was asked for, otherwise 1. Everything that can fail without the user, such as the
// settings, the display, its size and the tracker, is checked before the first target is asked
// for.
int calibrateDisplay(const CalibrateOptions& options)
{
    SettingsWriter settings;
    if (stoppedBy(settings.problem()))
        return 1;

    // Stays alive for the whole function because display is a pointer obtained from it.
    const common::DisplayInfo displays;
    const common::DisplayInfo::Display* display = findDisplay(displays, options.displayId);
    if (!display)
    {
        error("display %d not found", options.displayId);
        listDisplays(displays);
        return 1;
    }
    // A size from the command line replaces both dimensions together. It scales the target
    // positions and is also what gets written at the end, so the fit and the settings agree.
    const double physicalWidth = options.hasSize ? options.size[0] : display->physicalWidth;
    const double physicalHeight = options.hasSize ? options.size[1] : display->physicalHeight;
    // The comparisons are written as !(x > 0.0) so that a NaN size is refused along with zero and
    // negative ones. The error calls in return statements use the comma operator: the message is
    // printed first and 1 is returned.
    if (display->width <= 0 || display->height <= 0 || !(physicalWidth > 0.0) || !(physicalHeight > 0.0))
        return error("display %d has no size (%d x %d pixels, %.3f x %.3f m): give --size WIDTH HEIGHT",
                     display->displayId, display->width, display->height, physicalWidth, physicalHeight),
               1;

    TrackedTarget stylus(tracker::TrackerTarget::TARGET_TYPE_PRIMARY, options.lostAfterSeconds);
    if (stoppedBy(stylus.problem()))
        return 1;

    std::printf("Display %d (%s): %d x %d pixels at (%d, %d) on the desktop, %.3f x %.3f m\n", display->displayId,
                display->monitorInfoDeviceName, display->width, display->height, display->x, display->y, physicalWidth,
                physicalHeight);
    std::printf("Touch each target with the stylus tip and press the first button (the second skips it).\n");
    // Output to a pipe or file is buffered, so without the flush the user could be waiting for
    // instructions that have not appeared yet.
    std::fflush(stdout);

    const std::vector<DisplayTarget> targets = displayTargets(display->width, display->height);
    TargetDisplay shown(*display, targets, !options.noWindow);
    // The loop below blocks in stylus.next, so the window is kept drawn from inside it. The
    // callback refers to shown, which must therefore exist during every capture.
    stylus.setBeforeEachCapture([&shown] { shown.update(); });
    // These three vectors grow together, one entry for each touch and none for a skipped target,
    // so the same index means the same touch in all of them.
    std::vector<Vector3d> displayPoints;
    std::vector<Vector3d> touched;
    std::vector<int> numbers;
    for (std::size_t i = 0; i < targets.size(); ++i)
    {
        const int number = static_cast<int>(i) + 1;
        std::printf("Target %d of %d: pixel (%d, %d) of the display, (%d, %d) on the desktop\n", number,
                    static_cast<int>(targets.size()), targets[i].x, targets[i].y, display->x + targets[i].x,
                    display->y + targets[i].y);
        std::fflush(stdout);
        shown.ask(static_cast<int>(i), static_cast<int>(targets.size()));
        common::Matrix4 pose;
        TrackedTarget::Event event;
        // A release carries no decision about this target, for instance one left over from the
        // button press that skipped the previous target, so it is passed over. What remains is a
        // lost tracker, a skip, or the press that starts a touch.
        while ((event = stylus.next(false, pose)) == TrackedTarget::EVENT_RELEASE)
        {
        }
        if (event == TrackedTarget::EVENT_LOST)
            return error("the tracker lost the stylus (no pose for %.1f s) while waiting for target %d: nothing is "
                         "calibrated",
                         options.lostAfterSeconds, number),
                   1;
        if (event == TrackedTarget::EVENT_SKIP)
        {
            shown.mark(static_cast<int>(i), false);
            std::printf("  skipped\n");
            continue;
        }
        // The tip's position averaged over the poses while the button is held: the tracker's
        // jitter averages out, the user's aim does not.
        calibration::Vector3d sum;
        // The press has already filled pose, so the body runs once before more poses are asked
        // for. Even the shortest click therefore counts one pose, and the division by held below
        // cannot be by zero.
        int held = 0;
        do
        {
            const common::Vector3 position = pose.getTrans();
            sum = sum + Vector3d{position.x, position.y, position.z};
            ++held;
        } while ((event = stylus.next(true, pose)) == TrackedTarget::EVENT_POSE);
        // Losing the tracker during the hold gives up the whole step, including the targets
        // touched before, rather than averaging the part that was received.
        if (event == TrackedTarget::EVENT_LOST)
            return error("the tracker lost the stylus (no pose for %.1f s) while the button was held on target %d: "
                         "nothing is calibrated",
                         options.lostAfterSeconds, number),
                   1;
        // Each pose has the same weight: x positions of 0.100, 0.102 and 0.101 m give 0.101 m.
        const Vector3d tip = sum * (1.0 / held);
        touched.push_back(tip);
        displayPoints.push_back(
            displayPoint(targets[i], display->width, display->height, physicalWidth, physicalHeight));
        numbers.push_back(number);
        shown.mark(static_cast<int>(i), true);
        std::printf("  touched at (%.4f, %.4f, %.4f) m (%d poses)\n", tip.x, tip.y, tip.z, held);
    }

    shown.close();
    // Removes the reference to shown, so that a later capture would not update the closed window.
    stylus.setBeforeEachCapture({});

    // The function has already printed the reason, so only the exit status is left to give.
    if (!touchesCanBeSolved(touched, numbers))
        return 1;
    calibration::DisplayPlacementFit fit;
    // Points are paired by index: where each target lies on the picture, and where the tip was
    // when it was touched.
    calibration::fitDisplayPlacement(displayPoints, touched, fit);

    // The left column is the unrestricted solution, the right one the placement limited to the two
    // angles that can be stored. A right column much larger than the left points to the missing
    // rotation rather than to careless touching.
    std::printf("\nResiduals (mm): free fit, and the placement the settings hold\n");
    for (std::size_t i = 0; i < touched.size(); ++i)
        std::printf("  target %d: %.2f  %.2f\n", numbers[i], fit.solved.residuals[i] * 1000.0,
                    fit.expressible.residuals[i] * 1000.0);
    std::printf("  RMS: %.2f  %.2f, largest: %.2f  %.2f\n", fit.solved.rms * 1000.0, fit.expressible.rms * 1000.0,
                fit.solved.maxResidual * 1000.0, fit.expressible.maxResidual * 1000.0);
    std::printf("Placement: offset (%.6f, %.6f, %.6f) m, angle x %.3f deg, angle y %.3f deg\n", fit.offset.x,
                fit.offset.y, fit.offset.z, fit.angleX, fit.angleY);
    std::printf("The settings turn a display by two angles (about the tracker's x axis, then its y axis), which "
                "cannot hold every rotation: the placement written is turned %.2f deg from the solved one and misses "
                "the touches by %.2f mm RMS (%.2f mm at most) where the solved one misses by %.2f mm RMS.\n",
                fit.unexpressedDegrees, fit.expressible.rms * 1000.0, fit.expressible.maxResidual * 1000.0,
                fit.solved.rms * 1000.0);

    // Exactly 90 degrees still passes. This check comes before the residual limit and does not
    // look at options.force, so --force cannot get such a placement written.
    if (fit.angleX < -90.0 || fit.angleX > 90.0 || fit.angleY < -90.0 || fit.angleY > 90.0)
        return error("the solved display faces away from the viewer (angles beyond +-90 deg): were the targets "
                     "touched in the order shown? Nothing is written"),
               1;
    // Testing for >= 0 lets "--max-residual 0" count as a real limit; the default of -1 selects
    // the built-in one.
    const double limit =
        options.maxResidualMm >= 0.0 ? options.maxResidualMm : CalibrationLimits::DISPLAY_MAX_RESIDUAL_MM;
    // The limit applies to the placement that would be written, not to the free fit. With a limit
    // of 3 mm, largest residuals of 1.2 mm for the free fit and 3.4 mm for the storable one are
    // too large.
    const bool tooLarge = fit.expressible.maxResidual * 1000.0 > limit;
    if (tooLarge)
    {
        // Starting at 0 is valid because at least three touches got this far. On a tie the earlier
        // touch is named.
        std::size_t worst = 0;
        for (std::size_t i = 1; i < touched.size(); ++i)
            if (fit.expressible.residuals[i] > fit.expressible.residuals[worst])
                worst = i;
        // The message is printed with --force too; the option only lets the step continue past it.
        error("the touch of target %d is %.2f mm from where the placement puts it, above the limit of %.2f mm%s",
              numbers[worst], fit.expressible.residuals[worst] * 1000.0, limit, forceOutcome(options.force));
        if (!options.force)
            return 1;
    }
    // A run without --write ends here with status 0, as the result has been printed. One above the
    // limit has already returned 1, so the status tells whether the result was good enough even
    // when nothing is saved.
    if (notAskedToWrite(options.write, settings.path()))
        return 0;
    // The fit works in double and is narrowed to the float values the settings writer takes only
    // now, after the checks and the printed report.
    const float offset[3] = {static_cast<float>(fit.offset.x), static_cast<float>(fit.offset.y),
                             static_cast<float>(fit.offset.z)};
    const float angle[2] = {static_cast<float>(fit.angleX), static_cast<float>(fit.angleY)};
    std::string problem;
    if (!settings.writeDisplayPlacement(display->displayId, display->monitorInfoDeviceName, offset, angle,
                                        static_cast<float>(physicalWidth), static_cast<float>(physicalHeight), problem))
        return error("%s", problem.c_str()), 1;
    std::printf("Written: display %d in %s\n", display->displayId, settings.path().c_str());
    return 0;
}

} // namespace holvek::calibrate
