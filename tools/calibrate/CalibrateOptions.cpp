/*
 * Reads the holvek-calibrate command line into a CalibrateOptions, or gives the reason why it
 * cannot be read, and holds the text that explains the options. One pass from left to right stores
 * each argument as it is met, and checks that involve more than one argument follow once the pass
 * is over. The caller must hand in a freshly constructed CalibrateOptions, because the defaults in
 * it are how the parser recognises that a step or a distance has not been given yet. After a false
 * return the options may be partly filled and only the error text is meaningful.
 */
#include "CalibrateOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace holvek::calibrate
{

// The defaults quoted here are plain text, not derived from the initialisers in CalibrateOptions
// (200 samples, 1 second of holding, 5 seconds until lost), so a change to one has to be repeated
// in the other.
const char* const CALIBRATE_USAGE =
    "usage: holvek-calibrate display [--display ID] [--size WIDTH HEIGHT] [--max-residual MM] [--no-window]\n"
    "                                [--write [--force]]\n"
    "       holvek-calibrate tip [--samples N] [--max-residual MM] [--write [--force]]\n"
    "       holvek-calibrate head [--seat X Y Z | [--display ID] --distance METRES] [--hold SECONDS] [--write]\n"
    "       holvek-calibrate --help\n"
    "\n"
    "Registers a tracked station from the settings file the kit finds (Settings.xml per user, else\n"
    "machine-wide, or the one --settings or HOLVEK_SETTINGS names), with the tracker devices it names.\n"
    "\n"
    "  display  touch each numbered target on the display with the stylus tip and press the first\n"
    "           stylus button (the second skips a target); from three or more touches the display's\n"
    "           offset and angles are solved by least squares, with the residual of every touch.\n"
    "           The targets are shown in a window over the display (the one to touch highlighted)\n"
    "           and printed as pixels; without a window system they are printed only.\n"
    "  tip      rest the stylus tip on one spot, press the first button, and pivot the stylus about\n"
    "           the tip; the tip's offset in the stylus frame is solved from the poses.\n"
    "  head     sit at the seat and hold still; the head device's base transform is set so that\n"
    "           this pose becomes the seat (for trackers whose zero is where the user centred them).\n"
    "\n"
    "  --display ID        the display number (1 = the first display); default: the first accepted\n"
    "                      stereo display, else display 1 (head: the display the seat faces)\n"
    "  --size W H          the picture's physical width and height, metres (default: the settings')\n"
    "  --max-residual MM   display: the largest residual of a touch, default 3 mm; tip: the RMS\n"
    "                      residual, default 1.5 mm; above it nothing is written unless --force\n"
    "  --samples N         tip: poses collected while pivoting (default 200, at least 10)\n"
    "  --seat X Y Z        head: the seat's head position in tracker space, metres\n"
    "  --distance METRES   head: the seat straight out from the display centre (default 0.4572 m)\n"
    "  --hold SECONDS      head: how long to hold still (default 1)\n"
    "  --settings FILE     read and write this settings file instead of searching the profiles\n"
    "  --lost-after SECONDS  give up when the tracker has not seen the target for this long (default 5)\n"
    "  --no-window         display: print the targets only, without showing the window\n"
    "  --write             save the result into the settings file (atomically); without it nothing changes\n"
    "  --force             with --write: save even when the residuals are above the limit\n"
    "\n"
    "Exit status: 0 when the step succeeded (and was saved with --write), 1 when it was refused or\n"
    "failed, 2 for a command line it cannot read.\n";

namespace
{

// Accepts text only if the whole of it is one finite number: "1.5" passes, while "1.5mm" fails
// because end stops at the first m. The value may be overwritten even when the result is false.
bool readNumber(const char* text, double& value)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a value left by an
    // earlier call would make a good number fail.
    errno = 0;
    value = std::strtod(text, &end);
    // The errno test catches overflow such as "1e999"; isfinite is still needed because strtod
    // reads "inf" and "nan" without reporting an error.
    return errno == 0 && end && *end == '\0' && std::isfinite(value);
}

} // namespace

bool parseCalibrateOptions(int argc, char** argv, CalibrateOptions& options, std::string& error)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        // Reads the count values after the current argument into values, each at least minimum. It
        // holds i by reference and moves it past the values on success, so the loop does not meet
        // them again as arguments.
        auto numbers = [&](int count, double* values, double minimum)
        {
            // The last value would sit at index i + count, which must be below argc: "--size 0.6"
            // at the end has i + 2 == argc and is refused before argv is read.
            if (i + count >= argc)
            {
                error = argument + " needs " + (count == 1 ? "a value" : std::to_string(count) + " values");
                return false;
            }
            for (int k = 0; k < count; ++k)
            {
                const char* text = argv[i + 1 + k];
                if (!readNumber(text, values[k]) || values[k] < minimum)
                {
                    char least[64] = "";
                    // A minimum of -1e300 or lower means that there is no real bound, so the
                    // message leaves it out. With a bound, "--samples 5" reports that "5" is not a
                    // number of at least 10.
                    if (minimum > -1e300)
                        std::snprintf(least, sizeof least, " of at least %g", minimum);
                    error = argument + ": \"" + text + "\" is not a number" + least;
                    return false;
                }
            }
            i += count;
            return true;
        };
        double value = 0.0;
        // A step word matches only while no step is chosen, so in "tip head" the second word falls
        // through to the unknown argument error.
        if (argument == "--help" || argument == "-h")
            options.help = true;
        else if (argument == "display" && options.step == CalibrateOptions::STEP_NONE)
            options.step = CalibrateOptions::STEP_DISPLAY;
        else if (argument == "tip" && options.step == CalibrateOptions::STEP_NONE)
            options.step = CalibrateOptions::STEP_TIP;
        else if (argument == "head" && options.step == CalibrateOptions::STEP_NONE)
            options.step = CalibrateOptions::STEP_HEAD;
        else if (argument == "--write")
            options.write = true;
        else if (argument == "--force")
            options.force = true;
        else if (argument == "--no-window")
            options.noWindow = true;
        else if (argument == "--settings")
        {
            if (i + 1 >= argc || !*argv[i + 1])
            {
                error = "--settings needs a file";
                return false;
            }
            options.settingsFile = argv[++i];
        }
        else if (argument == "--display")
        {
            // The minimum of 1 keeps 0 free to mean that no display was named.
            if (!numbers(1, &value, 1.0))
                return false;
            options.displayId = static_cast<int>(value);
        }
        else if (argument == "--size")
        {
            if (!numbers(2, options.size, 1e-3))
                return false;
            options.hasSize = true;
        }
        else if (argument == "--max-residual")
        {
            // Zero is a valid limit; only the negative default stands for the step's own limit.
            if (!numbers(1, &options.maxResidualMm, 0.0))
                return false;
        }
        else if (argument == "--lost-after")
        {
            if (!numbers(1, &options.lostAfterSeconds, 0.0))
                return false;
        }
        else if (argument == "--samples")
        {
            if (!numbers(1, &value, 10.0))
                return false;
            options.samples = static_cast<int>(value);
        }
        else if (argument == "--hold")
        {
            if (!numbers(1, &options.holdSeconds, 0.1))
                return false;
        }
        else if (argument == "--seat")
        {
            if (!numbers(3, options.seat, -1e308))
                return false;
            options.hasSeat = true;
        }
        else if (argument == "--distance")
        {
            if (!numbers(1, &options.distance, 0.01))
                return false;
        }
        else
        {
            error = "unknown argument \"" + argument + "\"";
            return false;
        }
    }
    // Help needs no step, but the arguments around it are still checked, so "--help --bogus"
    // fails.
    if (!options.help && options.step == CalibrateOptions::STEP_NONE)
    {
        error = "name a step: display, tip or head";
        return false;
    }
    if (options.force && !options.write)
    {
        error = "--force only goes with --write";
        return false;
    }
    // The default distance is -1 and a given one is at least 0.01, so a positive value shows that
    // the option was used. The seat needs its own flag, since 0 0 0 is a legitimate position.
    if (options.hasSeat && options.distance > 0.0)
    {
        error = "give --seat or --distance, not both";
        return false;
    }
    return true;
}

} // namespace holvek::calibrate
