// How old the head pose is that a render thread reads, with the application capturing once per
// frame and with TrackerSystem's capture thread. The real opentrack plug-in is fed over the
// loopback at 500 Hz (as a fast tracker sends); each datagram carries its sequence number in TX,
// so the reader looks up when that pose was sent. The application draws at 60 Hz and reads the
// head 6 ms into each frame (after its update work), as a frame loop does before drawing.
//
//   HolvekPoseAge    the table (about 6 s: 180 frames in each mode)

#include "OpentrackWire.h"
#include "UdpTestSender.h"

#include "holvek/common/Matrix4.h"
#include "holvek/tracker/TrackerSystem.h"
#include "holvek/tracker/TrackerTarget.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

using holvek::common::Matrix4;
using holvek::tracker::TrackerSystem;
using holvek::tracker::TrackerTarget;
using Clock = std::chrono::steady_clock;

constexpr int SEQUENCES = 10000; // TX = sequence / 100 cm stays within opentrack's range
constexpr double SEND_RATE = 500.0;
constexpr double FRAME_RATE = 60.0;
constexpr double UPDATE_WORK = 0.006;
constexpr int FRAMES = 180;
constexpr double CAPTURE_RATE = 1000.0;

double seconds()
{
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

void sleepUntil(double moment)
{
    const double wait = moment - seconds();
    if (wait > 0.0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

// Sends a pose every 1 / SEND_RATE s and notes when each sequence number went out.
class Sender
{
public:
    explicit Sender(std::uint16_t port) : m_port(port), m_sent(SEQUENCES), m_thread([this] { run(); }) {}
    ~Sender()
    {
        m_done = true;
        m_thread.join();
    }
    double sentAt(int sequence) const { return m_sent[sequence].load(); }

private:
    void run()
    {
        holvek::opentrack::test::UdpTestSender socket;
        double next = seconds();
        for (int n = 0; !m_done; ++n)
        {
            const int sequence = n % SEQUENCES;
            const std::vector<unsigned char> datagram = holvek::opentrack::test::encodeDatagram(
                holvek::opentrack::OpentrackPose{sequence / 100.0, 0, 0, 0, 0, 0});
            m_sent[sequence].store(seconds());
            socket.send(m_port, datagram.data(), datagram.size());
            next += 1.0 / SEND_RATE;
            sleepUntil(next);
        }
    }

    std::uint16_t m_port;
    std::vector<std::atomic<double>> m_sent;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

struct Ages
{
    double median;
    double percentile99;
};

// The ages, in ms, of the poses read in FRAMES frames.
Ages measure(TrackerSystem& system, TrackerTarget& head, const Sender& sender, bool captureThread)
{
    std::vector<double> ages;
    Matrix4 pose;
    double frame = seconds();
    while (static_cast<int>(ages.size()) < FRAMES)
    {
        if (!captureThread)
            system.captureTargets();
        sleepUntil(frame + UPDATE_WORK);
        head.getPose(pose);
        const double now = seconds();
        // x = -TX / 100 m = -sequence / 10000.
        const int sequence = static_cast<int>(std::lround(-pose.m[0][3] * 10000.0));
        if (sequence >= 0 && sequence < SEQUENCES && sender.sentAt(sequence) > 0.0)
            ages.push_back((now - sender.sentAt(sequence)) * 1000.0);
        frame += 1.0 / FRAME_RATE;
        sleepUntil(frame);
    }
    std::sort(ages.begin(), ages.end());
    return Ages{ages[ages.size() / 2], ages[(ages.size() * 99) / 100]};
}

std::string settingsXml()
{
    const std::string identity = "<Position x=\"0\" y=\"0\" z=\"0\"/><Rotation m00=\"1\" m01=\"0\" m02=\"0\" m10=\"0\" "
                                 "m11=\"1\" m12=\"0\" m20=\"0\" m21=\"0\" m22=\"1\"/>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Settings version=\"1\"><Hardware><Tracker>"
           "<Default><Target type=\"HEAD\" name=\"Head\" device_name=\"opentrack\"/></Default>"
           "<Devices><Device name=\"opentrack\">" +
           identity +
           "<Plugin platform=\"Win32\" debug_name=\"HVTP_OpentrackUdp\" release_name=\"HVTP_OpentrackUdp\"/>"
           "<Target name=\"Head\" id=\"0\" type=\"HEAD\">" +
           identity + "</Target></Device></Devices></Tracker></Hardware></Settings>\n";
}

} // namespace

int main()
{
    namespace fs = std::filesystem;
    const fs::path profile = fs::temp_directory_path() / ("holvek-pose-age-" + std::to_string(seconds()));
    fs::create_directories(profile / "Holvek");
    std::ofstream(profile / "Holvek" / "Settings.xml") << settingsXml();
    const std::uint16_t port = holvek::opentrack::test::UdpTestSender::freePort();
    setenv("UserProfile", profile.string().c_str(), 1);
    setenv("AllUsersProfile", profile.string().c_str(), 1);
    setenv("HOLVEK_OPENTRACK_PORT", std::to_string(port).c_str(), 1);
    unsetenv("HOLVEK_OPENTRACK_ADDRESS");
    unsetenv("HOLVEK_OPENTRACK_SENDER");

    TrackerSystem* system = new TrackerSystem();
    TrackerTarget* head = system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD);
    int status = 0;
    if (!head)
    {
        std::fprintf(stderr, "HolvekPoseAge: no head target (is HVTP_OpentrackUdp beside the program?)\n");
        status = 1;
    }
    else
    {
        const Sender sender(port);
        // The first datagrams, before the measurement.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const Ages perFrame = measure(*system, *head, sender, false);
        system->startCaptureThread(CAPTURE_RATE);
        const Ages threaded = measure(*system, *head, sender, true);
        system->stopCaptureThread();
        std::printf("Age of the head pose a render thread reads: opentrack plug-in fed over the loopback at %.0f Hz,\n"
                    "%.0f Hz frames, the pose read %.0f ms into each frame, %d frames each.\n\n",
                    SEND_RATE, FRAME_RATE, UPDATE_WORK * 1000.0, FRAMES);
        std::printf("| capture | median | 99th percentile |\n|---|---|---|\n");
        std::printf("| captureTargets at the start of each frame | %.2f ms | %.2f ms |\n", perFrame.median,
                    perFrame.percentile99);
        std::printf("| capture thread at %.0f Hz | %.2f ms | %.2f ms |\n", CAPTURE_RATE, threaded.median,
                    threaded.percentile99);
    }
    system->removeReference();
    fs::remove_all(profile);
    return status;
}
