#include "SimulatedDevice.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>

#if defined(_WIN32)
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace holvek::simulated
{

namespace
{

const double TWO_PI = 6.283185307179586;

// The angle between the rotations of two poses, from the trace of A^T B.
double angleBetween(const Matrix4& a, const Matrix4& b)
{
    double trace = 0.0;
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            trace += static_cast<double>(a.m[r][c]) * b.m[r][c];
    }
    const double cosine = std::max(-1.0, std::min(1.0, (trace - 1.0) / 2.0));
    return std::acos(cosine);
}

double distanceBetween(const Matrix4& a, const Matrix4& b)
{
    double sum = 0.0;
    for (int r = 0; r < 3; ++r)
    {
        const double d = static_cast<double>(a.m[r][3]) - b.m[r][3];
        sum += d * d;
    }
    return std::sqrt(sum);
}

// A rotation by angle about a unit axis, as a quaternion w, x, y, z.
void axisAngle(float angle, float x, float y, float z, float out[4])
{
    const float s = std::sin(angle / 2.0f);
    out[0] = std::cos(angle / 2.0f);
    out[1] = x * s;
    out[2] = y * s;
    out[3] = z * s;
}

// a * b for quaternions w, x, y, z: b turns first.
void multiply(const float a[4], const float b[4], float out[4])
{
    out[0] = a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3];
    out[1] = a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2];
    out[2] = a[0] * b[2] - a[1] * b[3] + a[2] * b[0] + a[3] * b[1];
    out[3] = a[0] * b[3] + a[1] * b[2] - a[2] * b[1] + a[3] * b[0];
}

// The script named by HOLVEK_SIMULATED_TRACKER_SCRIPT, or empty. Windows: read from the process
// environment, which every C runtime of the process shares.
std::string scriptPathFromEnvironment()
{
#if defined(_WIN32)
    char buffer[32768];
    const DWORD length = GetEnvironmentVariableA("HOLVEK_SIMULATED_TRACKER_SCRIPT", buffer, sizeof buffer);
    return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string();
#else
    const char* value = std::getenv("HOLVEK_SIMULATED_TRACKER_SCRIPT");
    return value ? std::string(value) : std::string();
#endif
}

} // namespace

Matrix4 poseOf(const float p[3], const float q[4])
{
    const float w = q[0], x = q[1], y = q[2], z = q[3];
    return Matrix4(1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y), p[0], //
                   2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x), p[1], //
                   2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y), p[2], //
                   0, 0, 0, 1);
}

void SimulatedTarget::capture(double time, const Matrix4* pose, unsigned int buttons)
{
    m_hasNewPose = pose != nullptr;
    m_visible = pose != nullptr;
    if (pose)
        m_pose = *pose;
    m_buttons.set(buttons);
    if (pose)
        fireMoveEvent(time);
}

ITrackerCapability* SimulatedTarget::getCapability(ITrackerCapability::Type type)
{
    return m_hasButtons && type == ITrackerCapability::CAPABILITY_TYPE_BUTTON ? &m_buttons : nullptr;
}

bool SimulatedTarget::getPose(Matrix4& pose)
{
    if (!m_hasNewPose)
        return false;
    pose = m_pose;
    return true;
}

bool SimulatedTarget::addMoveHandler(const MoveEventHandler& handler)
{
    if (handler.isEmpty())
        return false;
    try
    {
        m_handlers.push_back(handler);
        return true;
    }
    catch (...)
    {
        return false;
    }
}

bool SimulatedTarget::removeMoveHandler(const MoveEventHandler& handler)
{
    auto found = std::find(m_handlers.begin(), m_handlers.end(), handler);
    if (found == m_handlers.end())
        return false;
    m_handlers.erase(found);
    return true;
}

bool SimulatedTarget::setThreshold(float value, float& threshold)
{
    if (!(value >= 0.0f) || !std::isfinite(value))
        return false;
    threshold = value;
    return true;
}

void SimulatedTarget::fireMoveEvent(double time)
{
    if (m_handlers.empty())
        return;
    if (m_hasEvent)
    {
        if (time - m_eventTime < m_timeThreshold)
            return;
        if (distanceBetween(m_pose, m_eventPose) <= m_distanceThreshold &&
            angleBetween(m_pose, m_eventPose) <= m_rotationThreshold)
            return;
    }
    m_hasEvent = true;
    m_eventTime = time;
    m_eventPose = m_pose;
    MoveEventArgs args;
    args.targetId = m_id;
    args.time = time;
    args.pose = m_pose;
    // By index: a handler may remove itself (or another) while it runs.
    for (std::size_t i = 0; i < m_handlers.size(); ++i)
    {
        const MoveEventHandler handler = m_handlers[i];
        handler(args);
        if (i < m_handlers.size() && !(m_handlers[i] == handler))
            --i;
    }
}

SimulatedDevice::SimulatedDevice() : SimulatedDevice(scriptPathFromEnvironment()) {}

SimulatedDevice::SimulatedDevice(const std::string& scriptPath)
    : m_scripted(!scriptPath.empty()), m_start(std::chrono::steady_clock::now())
{
    if (!m_scripted)
        return;
    std::ifstream file(scriptPath);
    if (!file)
    {
        std::cerr << "HVTP_Simulated: cannot open the script " << scriptPath << "; no poses will come\n";
        return;
    }
    readScript(file, scriptPath, {HEAD_ID, STYLUS_ID}, m_frames, std::cerr);
}

ITrackerPhysicalTarget* SimulatedDevice::getTarget(int id)
{
    if (id == HEAD_ID)
        return &m_head;
    if (id == STYLUS_ID)
        return &m_stylus;
    return nullptr;
}

void SimulatedDevice::captureTargets()
{
    if (m_scripted)
        captureScript();
    else
        captureMotion();
}

void SimulatedDevice::captureScript()
{
    if (m_nextFrame >= m_frames.size())
    {
        // After the last frame: the time stays, nothing new arrives.
        m_head.capture(m_captureTime, nullptr, 0);
        m_stylus.capture(m_captureTime, nullptr, 0);
        return;
    }
    const ScriptFrame& frame = m_frames[m_nextFrame++];
    m_captureTime = frame.time;
    SimulatedTarget* targets[2] = {&m_head, &m_stylus};
    for (SimulatedTarget* target : targets)
    {
        // The last sample of the frame for the target counts.
        const ScriptSample* sample = nullptr;
        for (const ScriptSample& s : frame.samples)
        {
            if (s.targetId == target->getId())
                sample = &s;
        }
        if (sample)
        {
            const Matrix4 pose = poseOf(sample->position, sample->orientation);
            target->capture(m_captureTime, &pose, sample->buttons);
        }
        else
            target->capture(m_captureTime, nullptr, 0);
    }
}

// The head sways in front of the display, about half a metre away, turned towards its centre;
// the stylus sweeps across in front of it, pointing in, and clicks its first button every three
// seconds. Tracker space: metres, the display's centre at the origin, +z towards the viewer.
void SimulatedDevice::captureMotion()
{
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    // steady_clock never goes back, but keep the promise even against a coarse clock.
    m_captureTime = std::max(m_captureTime, t);

    const float head[3] = {static_cast<float>(0.12 * std::sin(TWO_PI * t / 4.0)),
                           static_cast<float>(0.03 * std::sin(TWO_PI * t / 3.0)),
                           static_cast<float>(0.5 + 0.04 * std::sin(TWO_PI * t / 6.0))};
    float headTurn[4];
    axisAngle(std::atan2(head[0], head[2]), 0.0f, 1.0f, 0.0f, headTurn);
    const Matrix4 headPose = poseOf(head, headTurn);
    m_head.capture(m_captureTime, &headPose, 0);

    const float stylus[3] = {static_cast<float>(0.15 * std::sin(TWO_PI * t / 5.0)), -0.05f, 0.15f};
    float yaw[4], pitch[4], stylusTurn[4];
    axisAngle(static_cast<float>(-0.3 * std::sin(TWO_PI * t / 5.0)), 0.0f, 1.0f, 0.0f, yaw);
    axisAngle(-0.4f, 1.0f, 0.0f, 0.0f, pitch);
    multiply(yaw, pitch, stylusTurn);
    const Matrix4 stylusPose = poseOf(stylus, stylusTurn);
    m_stylus.capture(m_captureTime, &stylusPose, std::fmod(t, 3.0) < 0.15 ? 1u : 0u);
}

} // namespace holvek::simulated
