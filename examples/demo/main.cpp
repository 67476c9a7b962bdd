// The Holvek demo: a desk stereo display described by the demo's Settings.xml, a head moving in front
// of it, what the frustum makes of each head position, and the stereo pictures drawn with those
// matrices: a box behind the display, things at the display plane and in front of it, the stylus ray.
//
//   holvek-demo [--frames N] [--out FOLDER] [--settings FILE] [--live [--fullscreen]]
#include "DemoMachine.h"
#include "DemoReport.h"
#include "DemoTracking.h"
#include "HeadPath.h"
#include "StylusReport.h"
#include "TopView.h"
#include "render/StereoCamera.h"

#if defined(HOLVEK_DEMO_RENDERING)
#include "DemoPictures.h"
#endif
#if defined(HOLVEK_DEMO_LIVE)
#include "LiveWindow.h"
#endif

#include <holvek/common.h>
#include <holvek/internal.h>
#include <holvek/stereo.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

using holvek::common::DisplayInfo;
using holvek::common::Matrix4;
using holvek::common::Ref;
using holvek::common::Unit;
using holvek::common::Vector3;
using holvek::stereo::StereoFrustum;
using holvek::stereo::StereoViewport;
using holvek::stereo::StereoWindow;

namespace
{

struct Options
{
    int frames = 3;
    bool live = false;
    bool fullscreen = false;
    std::string out;
    std::string settings;
};

void printUsage()
{
    std::printf("usage: holvek-demo [--frames N] [--out FOLDER] [--settings FILE] [--live [--fullscreen]]\n"
                "  --frames N       head positions along the path (pictures: 1 .. 50, default 3;\n"
                "                   with --live the number of frames shown, 0 = until the window closes)\n"
                "  --out FOLDER     where the pictures and the top view go (default: the temporary folder)\n"
                "  --settings FILE  the Settings.xml to run on (default: the demo's own; a bare name such as\n"
                "                   Settings-opentrack.xml not in the working folder is one of the demo's)\n"
                "  --live           show the stereo pair in a window on the X display, in the settings'\n"
                "                   stereo format (Settings/Hardware/StereoOutput)\n"
                "  --fullscreen     with --live: borderless over the display the settings name (primary_id)\n");
}

// Empty when the arguments are usable; otherwise what is wrong, naming the argument.
std::string parse(int argc, char** argv, Options& options)
{
    bool framesGiven = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        const bool takesValue = arg == "--frames" || arg == "--out" || arg == "--settings";
        if (takesValue && !hasValue)
            return arg + " needs a value";
        if (arg == "--live")
            options.live = true;
        else if (arg == "--fullscreen")
            options.fullscreen = true;
        else if (arg == "--frames")
        {
            const std::string text = argv[++i];
            char* end = nullptr;
            const long value = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0')
                return "--frames " + text + ": not a whole number";
            if (value < 0 || value > 100000)
                return "--frames " + text + ": out of range";
            options.frames = static_cast<int>(value);
            framesGiven = true;
        }
        else if (arg == "--out")
            options.out = argv[++i];
        else if (arg == "--settings")
            options.settings = argv[++i];
        else
            return arg + ": not an argument of holvek-demo";
    }
    // No file, or a bare name that is not in the working folder ("Settings-opentrack.xml"): one of
    // the demo's own, from the source tree, else the copy the build puts beside the program (a
    // program copied to another machine, or run under Windows where the source path means nothing).
    std::error_code error;
    const std::filesystem::path given = options.settings.empty()
                                            ? std::filesystem::path(HOLVEK_DEMO_SETTINGS).filename()
                                            : std::filesystem::path(options.settings);
    if (options.settings.empty() || (!given.has_parent_path() && !std::filesystem::exists(given, error)))
    {
        options.settings = (std::filesystem::path(HOLVEK_DEMO_SETTINGS).parent_path() / given).string();
        // Beside the program in the build tree; installed, the example settings in the prefix's
        // share/holvek/.
        const std::filesystem::path program = std::filesystem::path(argv[0]).parent_path();
        for (const std::filesystem::path& folder :
             {program / "holvek-demo-settings", program / ".." / "share" / "holvek"})
            if (!std::filesystem::exists(options.settings, error))
                options.settings = (folder / given).string();
    }
    if (options.live && !framesGiven)
        options.frames = 0;
    if (options.fullscreen && !options.live)
        return "--fullscreen: only with --live";
    if (!options.live && (options.frames < 1 || options.frames > 50))
        return "--frames " + std::to_string(options.frames) + ": the pictures take 1 to 50 head positions";
    return std::string();
}

// Why the settings file cannot be used, or empty: read by the kit alone, the profiles untouched.
std::string settingsProblem(const std::string& file)
{
    holvek::internal::Settings::setProcessFile(file.c_str());
    const holvek::internal::Settings settings(true);
    holvek::internal::Settings::setProcessFile(nullptr);
    if (settings.getLoadFailure() == holvek::internal::Settings::LOAD_FAILURE_NONE)
        return std::string();
    return std::string(settings.getLoadFailurePath()) + ": " + settings.getLoadFailureReason();
}

// Empty when a file can be written in folder; otherwise the system's reason.
std::string writeProblem(const std::string& folder)
{
    const std::filesystem::path probe = std::filesystem::path(folder) / ".holvek-demo-probe";
    errno = 0;
    std::FILE* file = std::fopen(probe.string().c_str(), "w");
    if (!file)
        return std::strerror(errno);
    std::fclose(file);
    std::error_code error;
    std::filesystem::remove(probe, error);
    return std::string();
}

std::string outputFolder(const Options& options, std::error_code& error)
{
    std::filesystem::path folder = options.out;
    if (folder.empty())
    {
        folder = std::filesystem::temp_directory_path(error);
        if (error)
            folder = std::filesystem::current_path();
        folder /= "holvek-demo";
    }
    std::filesystem::create_directories(folder, error);
    return folder.string();
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    const std::string wrong = parse(argc, argv, options);
    if (!wrong.empty())
    {
        std::printf("holvek-demo: %s\n", wrong.c_str());
        printUsage();
        return 2;
    }
    // What would fail later is told first: a settings file the kit cannot read, a display --live
    // cannot open, an --out folder that takes no files.
    std::error_code error;
    if (!std::filesystem::exists(options.settings, error))
    {
        std::printf("holvek-demo: --settings %s: no such file\n", options.settings.c_str());
        return 1;
    }
    const std::string unreadable = settingsProblem(options.settings);
    if (!unreadable.empty())
        std::printf("holvek-demo: the settings file cannot be read, the demo runs on the kit's defaults:\n  %s\n",
                    unreadable.c_str());
#if defined(HOLVEK_DEMO_LIVE)
    if (options.live)
    {
        const std::string noDisplay = demo::liveDisplayProblem();
        if (!noDisplay.empty())
        {
            std::printf("holvek-demo: --live: %s\n", noDisplay.c_str());
            return 1;
        }
    }
#endif
    const std::string folder = outputFolder(options, error);
    const std::string unwritable = error ? error.message() : options.live ? std::string() : writeProblem(folder);
    if (!unwritable.empty())
    {
        std::printf("holvek-demo: --out %s: cannot write there: %s\n", folder.c_str(), unwritable.c_str());
        return 1;
    }
    std::printf("Holvek demo: head-tracked stereo\n");

    // The demo's settings, in a profile folder of its own; the process reads that file alone (a
    // HOLVEK_SETTINGS of the user's is not used).
    const demo::DemoMachine machine(options.settings, !options.live);
    if (!machine.ready())
    {
        std::printf("  %s\n", machine.error().c_str());
        return 1;
    }
    holvek::internal::Settings::setProcessFile(machine.settingsPath().c_str());
    demo::printTitle("Settings");
    std::printf("  %s, copied from %s\n  (a profile folder of the demo's own, removed when it ends)\n",
                machine.settingsPath().c_str(), options.settings.c_str());
    if (machine.simulatedDisplay())
        std::printf("  displays: a simulated 1920 x 1080 desk panel (EDID HVK2401), not this machine's monitors\n");

    // The window takes its own snapshot of the displays and covers the first one.
    const DisplayInfo displays;
    demo::printDisplays(displays);
    const DisplayInfo::Display* first = displays.getDisplay(0);
    // The Refs hold the creator's references and release them when main returns.
    const Ref<StereoWindow> window = Ref<StereoWindow>::adopt(
        first ? new StereoWindow(first->x, first->y, first->width, first->height) : new StereoWindow(0, 0, 1600, 1200));
    const Ref<StereoViewport> viewport = Ref<StereoViewport>::adopt(new StereoViewport);
    viewport->setUsingWindowSize(true);
    window->addStereoViewport(viewport.get());
    StereoFrustum* frustum = viewport->getStereoFrustum();

    demo::printTitle("Stereo window");
    std::printf("  window    %u x %u at (%d, %d) on %s\n", window->getWidth(), window->getHeight(), window->getX(),
                window->getY(), window->getCurrentDisplay() ? "display #1" : "no display (built-in geometry)");
    std::printf("  viewport  follows the window: %u x %u\n", viewport->getWidth(), viewport->getHeight());
    std::printf("  frustum   eyes %.3f m apart, stereo level %.1f, near %.2f m, far %.0f m, world scale %.1f\n",
                frustum->getInterPupillaryDistance(Unit::METERS), frustum->getStereoLevel(),
                frustum->getNearClip(Unit::METERS), frustum->getFarClip(Unit::METERS), frustum->getWorldScale());
    std::printf("  matrices  row-major, for column vectors (translation in the last column)\n");

    const demo::DisplayPlacement display = demo::DisplayPlacement::of(window->getCurrentDisplay());
    const demo::HeadPath path(display);

    // The poses come through the tracker system. For the pictures the simulated tracker plays the
    // demo's path from a script, so every run draws the same frames; live it moves on its own. A
    // head from another plug-in (opentrack) is what that tracker reports; until its first pose the
    // head rests at the middle of the demo's path.
    std::string script;
    if (!options.live)
    {
        script = (std::filesystem::path(machine.profileFolder()) / "head-path.txt").string();
        if (!demo::writeTrackerScript(script, path, options.frames))
            script.clear();
    }
    demo::DemoTracking tracking(script);
    tracking.setRestingHead(path.headPose(1, 3));
    demo::PathPoses ownPath(path, options.live ? 0 : options.frames);
    demo::PoseSource& poses = tracking.ready() ? static_cast<demo::PoseSource&>(tracking) : ownPath;
    const std::string scripted = script.empty() ? std::string("the simulated tracker moves on its own")
                                                : "playing the demo's path from " + script;
    demo::printTitle("Tracking");
    if (!tracking.ready())
        std::printf("  no tracker (%s): the demo moves the head itself\n", tracking.why().c_str());
    else if (tracking.headIsSimulated())
        std::printf("  %s\n  %s\n", tracking.describe().c_str(), scripted.c_str());
    else
    {
        const std::string plugin = tracking.headPlugin();
        std::printf("  %s\n", tracking.describe().c_str());
        if (plugin == "HVTP_OpentrackUdp")
            std::printf("  the head comes from opentrack through the plug-in %s (opentrack's \"UDP over network\"\n"
                        "  output; the plug-in listens on 127.0.0.1:4242 unless HOLVEK_OPENTRACK_ADDRESS or\n"
                        "  HOLVEK_OPENTRACK_PORT say otherwise)\n",
                        plugin.c_str());
        else
            std::printf("  the head comes from the plug-in %s\n", plugin.c_str());
        if (tracking.hasStylus() && tracking.stylusPlugin() == "HVTP_Simulated")
            std::printf("  the stylus: %s\n", scripted.c_str());
        // The pictures need a head that has been seen: wait for the first pose a moment.
        constexpr double FIRST_POSE_WAIT = 2.0;
        if (!options.live)
            std::printf("  %s\n", tracking.waitForHead(FIRST_POSE_WAIT)
                                      ? "the head's first pose has come"
                                      : "no pose came within 2 s: the head rests at the middle of the demo's path");
    }

    int status = 0;
    if (options.live)
    {
#if defined(HOLVEK_DEMO_LIVE)
        status = demo::runLiveWindow(*viewport, display, poses, options.frames, options.fullscreen);
#else
        std::printf("  --live needs the demo built with an X display's OpenGL (GLX; not in this build)\n");
        status = 1;
#endif
    }
    else
    {
#if defined(HOLVEK_DEMO_RENDERING)
        demo::DemoPictures pictures(*viewport, display, folder);
#endif
        demo::TopView topView(display.width);
        demo::letStylusPointAt(window->getCurrentDisplay());
        for (int frame = 0; frame < options.frames; ++frame)
        {
            Matrix4 pose;
            Matrix4 stylus;
            poses.next(frame, pose, stylus);
            frustum->setHeadPose(pose, Unit::METERS);
            const Vector3 inDisplay = display.displayFromTracker() * pose.getTrans();
            demo::printStep(frame + 1, options.frames, pose.getTrans(), inDisplay, *frustum);
            demo::printStylusHit(stylus);

            Vector3 eyes[3];
            StereoFrustum::Bounds bounds[3];
            for (int e = 0; e < 3; ++e)
            {
                eyes[e] = frustum->getEyePosition(static_cast<StereoFrustum::StereoEye>(e));
                bounds[e] = frustum->getBounds(static_cast<StereoFrustum::StereoEye>(e));
            }
            topView.addEyes(eyes);
            if (frame == options.frames / 2)
                topView.setFrusta(eyes, bounds);
#if defined(HOLVEK_DEMO_RENDERING)
            pictures.render(frame + 1, stylus);
#endif
        }

        const std::string topViewPath = (std::filesystem::path(folder) / "holvek-demo-topview.svg").string();
        demo::printTitle("Written");
#if defined(HOLVEK_DEMO_RENDERING)
        status = pictures.report();
#else
        std::printf("  (this build draws no stereo pictures: it has no OpenGL)\n");
#endif
        if (topView.write(topViewPath))
            std::printf("  top view            %s\n", topViewPath.c_str());
        else
        {
            std::printf("  could not write %s: %s\n", topViewPath.c_str(), std::strerror(errno));
            status = 1;
        }
    }

    return status;
}
