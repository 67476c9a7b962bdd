#include "holvek/test/MouseTestAccess.h"

#include "holvek/common/InputInjection.h"
#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerDisplayIntersection.h"
#include "holvek/tracker/TrackerMouseSimulator.h"
#include "holvek/tracker/TrackerSystem.h"
#include "holvek/tracker/TrackerTarget.h"

#include "Cycle.h"

#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The stylus pointing at the desktop: one intersect against 1, 4 and 128 displays, each ray hitting
// only the last display (so every display is tested), beside the same ray-rectangle test written
// with glm over the same precomputed display records; and one TrackerSystem::captureTargets with
// the stylus mouse enabled beside one with it disabled (the injected events go to a handler that
// drops them, so no input reaches the machine running the benchmark).
//
// The displays come from a machine of the benchmark's own: a DRM connector tree and a Settings.xml
// in a temporary folder, without X.

namespace
{

using holvek::common::InputInjection;
using holvek::common::Matrix3;
using holvek::common::Matrix4;
using holvek::common::Vector3;
using holvek::tracker::TrackerDisplayIntersection;
using holvek::tracker::TrackerDisplayIntersectionTestAccess;
using holvek::tracker::TrackerMouseSimulator;
using holvek::tracker::TrackerSystem;
using holvek::tracker::TrackerTarget;

const float SPACING = 0.6f; // display centres along x, metres
const float WIDTH = 0.5f;
const float HEIGHT = 0.3f;

void setVariable(const char* name, const std::string& value)
{
#if defined(_WIN32)
    _putenv_s(name, value.c_str());
#else
    if (value.empty())
        unsetenv(name);
    else
        setenv(name, value.c_str(), 1);
#endif
}

// count displays of 1920 x 1080 side by side, facing the tracker, all intersectable, of the given
// physical size, and the bench tracker plug-in (HVTP_Bench) with its stylus.
class MouseMachine
{
public:
    explicit MouseMachine(int count, float width = WIDTH, float height = HEIGHT)
    {
        m_root = std::filesystem::temp_directory_path() / ("holvek-mouse-bench-" + std::to_string(count));
        std::filesystem::remove_all(m_root);
        std::string displays;
        for (int i = 0; i < count; ++i)
        {
            char name[32];
            std::snprintf(name, sizeof name, "card0-DP-%d", i + 1);
            const std::filesystem::path port = m_root / "drm" / name;
            std::filesystem::create_directories(port);
            std::ofstream(port / "status") << "connected\n";
            std::ofstream(port / "enabled") << "enabled\n";
            std::ofstream(port / "modes") << "1920x1080\n";
            std::ofstream(port / "edid");
            char display[256];
            std::snprintf(display, sizeof display,
                          "<Display id=\"%d\" name=\"bench\"><Angle x=\"0\" y=\"0\"/>"
                          "<Offset x=\"%.6f\" y=\"0\" z=\"0\"/><Size width=\"%.6f\" height=\"%.6f\"/></Display>",
                          i + 1, i * SPACING, width, height);
            displays += display;
        }
        std::filesystem::create_directories(m_root / "user" / "Holvek");
        std::ofstream(m_root / "user" / "Holvek" / "Settings.xml")
            << "<?xml version=\"1.0\" ?><Settings version=\"1\"><Hardware><Displays primary_id=\"1\">" << displays
            << "</Displays><Tracker><Default><Target type=\"PRIMARY\" name=\"Stylus\" device_name=\"Bench\"/>"
               "</Default><Devices><Device name=\"Bench\"><Position x=\"0\" y=\"0\" z=\"0.45\"/>"
               "<Plugin platform=\"Win32\" release_name=\"HVTP_Bench\"/>"
               "<Target name=\"Stylus\" id=\"1\" type=\"PRIMARY\"/></Device></Devices></Tracker></Hardware>"
               "</Settings>\n";
        setVariable("DISPLAY", "");
        setVariable("HOLVEK_DRM_ROOT", (m_root / "drm").string());
        setVariable("UserProfile", (m_root / "user").string());
        TrackerDisplayIntersectionTestAccess::forgetDisplays();
        for (int id = 1; id <= count; ++id)
            TrackerDisplayIntersection::setDisplayIntersectable(id, true);
    }
    ~MouseMachine()
    {
        TrackerDisplayIntersectionTestAccess::forgetDisplays();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

private:
    std::filesystem::path m_root;
};

// Stylus poses 0.3 m in front of the last display, tilted a little: every ray hits it.
std::vector<Matrix4> posesAtTheLast(int count)
{
    std::vector<Matrix4> poses;
    for (int i = 0; i < 64; ++i)
    {
        const float a = 0.1f * static_cast<float>(i % 8) - 0.35f;
        const float b = 0.05f * static_cast<float>(i / 8) - 0.2f;
        Matrix3 turn;
        turn.FromEulerAnglesZYX(holvek::common::Radian(0.0f), holvek::common::Radian(a), holvek::common::Radian(b));
        Matrix4 pose(turn);
        pose.m[0][3] = (count - 1) * SPACING + 0.02f * static_cast<float>(i % 5);
        pose.m[1][3] = -0.01f * static_cast<float>(i % 3);
        pose.m[2][3] = 0.3f;
        poses.push_back(pose);
    }
    return poses;
}

void intersectHolvek(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    MouseMachine machine(count);
    const std::vector<Matrix4> poses = posesAtTheLast(count);
    TrackerDisplayIntersection::IntersectionInfo info;
    holvek::bench::cycle(state, poses.size(),
                         [&](std::size_t i)
                         {
                             TrackerDisplayIntersection::intersect(poses[i], info);
                             benchmark::DoNotOptimize(info);
                         });
    if (info.displayIndex != count - 1)
        state.SkipWithError("the rays missed the last display");
}
BENCHMARK(intersectHolvek)->Arg(1)->Arg(4)->Arg(128);

// --- the glm peer --------------------------------------------------------------------------------

struct GlmDisplay
{
    glm::vec3 centre;
    glm::mat3 toDisplay; // the transpose of the display's axes
    float width;
    float height;
    float x;
    float y;
    float pixelsWide;
    float pixelsHigh;
};

struct GlmHit
{
    int index = -1;
    int x = -1;
    int y = -1;
    int normalizedX = 0;
    int normalizedY = 0;
    float distance = 0.0f;
};

void intersectGlm(const std::vector<GlmDisplay>& displays, const glm::mat4& pose, int desktopWidth, int desktopHeight,
                  GlmHit& hit)
{
    hit.index = -1;
    hit.x = -1;
    hit.y = -1;
    const glm::vec3 position(pose[3]);
    const glm::vec3 direction = -glm::vec3(pose[2]);
    for (std::size_t i = 0; i < displays.size(); ++i)
    {
        const GlmDisplay& d = displays[i];
        const glm::vec3 p = d.toDisplay * (position - d.centre);
        const glm::vec3 r = d.toDisplay * direction;
        if (r.z == 0.0f)
            continue;
        const float t = -p.z / r.z;
        hit.distance = t;
        const float u = (p.x + t * r.x) / d.width + 0.5f;
        const float v = 0.5f - (p.y + t * r.y) / d.height;
        if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
            continue;
        hit.x = static_cast<int>(u * (d.pixelsWide - 1.0f) + d.x);
        hit.y = static_cast<int>(v * (d.pixelsHigh - 1.0f) + d.y);
        hit.normalizedX = static_cast<int>(static_cast<long long>(hit.x) * 65535 / desktopWidth);
        hit.normalizedY = static_cast<int>(static_cast<long long>(hit.y) * 65535 / desktopHeight);
        hit.index = static_cast<int>(i);
        return;
    }
}

void intersectGlmPeer(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<GlmDisplay> displays;
    for (int i = 0; i < count; ++i)
        displays.push_back(
            {glm::vec3(i * SPACING, 0.0f, 0.0f), glm::mat3(1.0f), WIDTH, HEIGHT, 1920.0f * i, 0.0f, 1920.0f, 1080.0f});
    std::vector<glm::mat4> poses;
    for (const Matrix4& pose : posesAtTheLast(count))
    {
        glm::mat4 m;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                m[c][r] = pose.m[r][c];
        poses.push_back(m);
    }
    GlmHit hit;
    holvek::bench::cycle(state, poses.size(),
                         [&](std::size_t i)
                         {
                             intersectGlm(displays, poses[i], 1920 * count, 1080, hit);
                             benchmark::DoNotOptimize(hit);
                         });
    if (hit.index != count - 1)
        state.SkipWithError("the rays missed the last display");
}
BENCHMARK(intersectGlmPeer)->Arg(1)->Arg(4)->Arg(128);

// --- one frame with the stylus mouse ---------------------------------------------------------------

bool dropEvent(int, int, unsigned int)
{
    return true;
}

// Arg 1: the mouse enabled on the stylus; 0: the mouse without a target (the frame without its work).
void captureWithMouse(benchmark::State& state)
{
    // Large enough for the bench plug-in's still stylus to point at.
    MouseMachine machine(1, 2.0f, 1.2f);
    InputInjection::setMouseEventHandler(dropEvent);
    TrackerSystem* system = new TrackerSystem();
    TrackerTarget* stylus = system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_PRIMARY);
    if (!stylus || !stylus->getTrackerDevice()->isEnabled())
    {
        state.SkipWithError("the bench tracker plug-in HVTP_Bench did not load");
        system->removeReference();
        return;
    }
    TrackerMouseSimulator* mouse = system->getTrackerMouseSimulator();
    if (state.range(0) != 0)
    {
        mouse->setTrackerTarget(stylus);
        mouse->setButtonMapping(0, TrackerMouseSimulator::MOUSE_BUTTON_LEFT);
        mouse->setEnabled(true);
    }
    else
    {
        // The buffering the mouse would switch on, so that both frames buffer alike.
        stylus->setPoseBufferingEnabled(true);
    }
    for (auto _ : state)
        system->captureTargets();
    if (state.range(0) != 0 && mouse->getCurrentIntersectionInfo().displayIndex != 0)
        state.SkipWithError("the stylus misses the display");
    system->removeReference();
    InputInjection::resetMouseEventHandler();
}
BENCHMARK(captureWithMouse)->Arg(0)->Arg(1);

} // namespace
