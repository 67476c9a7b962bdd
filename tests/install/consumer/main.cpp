// A tiny application against the installed kit: only the umbrella headers and the imported targets.
#include <holvek/common.h>
#include <holvek/internal.h>
#include <holvek/stereo.h>
#include <holvek/stereooutput.h>
#include <holvek/system/LeftRightAutoDetectionListener.h>
#include <holvek/system/SystemClient.h>
#include <holvek/system/SystemClientFactory.h>
#include <holvek/tracker.h>

#include <cstdio>
#include <cstring>

// What a third party writes against the installed headers: a detection pattern and a listener of
// the system service.
class Pattern : public holvek::stereo::ILeftRightPatternWindow
{
public:
    bool beginPattern(int, int, int width, int height, void*) override { return width > 0 && height > 0; }
    void renderPattern(int value) override { m_frames += value > 0 ? 1 : 0; }
    void endPattern() override {}
    int m_frames = 0;
};

class Listener : public holvek::system::LeftRightAutoDetectionListener
{
public:
    void onLeftRightAutoDetection() override { ++m_requests; }
    int m_requests = 0;
};

namespace
{

// The pose of target 0 after two captures of a device on the named plug-in; false when none came.
bool captureWith(const char* plugin, holvek::common::Matrix4& pose)
{
    using holvek::tracker::TrackerDevice;
    using holvek::tracker::TrackerTarget;
    TrackerDevice* device = new TrackerDevice("Device", plugin);
    TrackerTarget* target = new TrackerTarget("Target", 0, TrackerTarget::TARGET_TYPE_HEAD);
    device->addTarget(target);
    device->setEnabled(true);
    device->captureTargets();
    device->captureTargets();
    const bool delivered = device->isEnabled() && target->getPose(pose);
    target->removeReference();
    device->removeReference();
    return delivered;
}

} // namespace

int main()
{
    Pattern pattern;
    Listener listener;
    holvek::stereo::ILeftRightPatternWindow& plugin = pattern;
    holvek::system::LeftRightAutoDetectionListener& relay = listener;
    bool detectionOk = plugin.beginPattern(0, 0, 1920, 1080, nullptr);
    plugin.renderPattern(200);
    plugin.endPattern();
    relay.onLeftRightAutoDetection();
    detectionOk = detectionOk && pattern.m_frames == 1 && listener.m_requests == 1 &&
                  std::strcmp(holvek::system::SYSTEM_CLIENT_LIBRARY_NAME, "HVSystemClient_Win32") == 0;
    // Before initialize the detection does nothing.
    holvek::stereo::StereoLeftRightDetect::update();

    char upper[8] = {};
    int converted = holvek::internal::StringUtil::toUpper("holvek", upper);
    float inches = holvek::common::Unit::getMeterToUnitScale(holvek::common::Unit::INCHES);
    // A settings document on a file that does not exist: defaults, and no section without a document.
    holvek::internal::Settings settings("no-such-folder/Settings.xml");
    bool settingsOk = std::strcmp(settings.getVersion(), "Unknown") == 0 &&
                      settings.getSettings(holvek::internal::SettingsBase::TYPE_DISPLAY) == nullptr;
    std::printf("%s %d %.5f %s\n", upper, converted, inches, settings.getVersion());

    // A plug-in built outside the kit (beside this program), and the kit's own simulated tracker,
    // installed with the kit's libraries.
    holvek::common::Matrix4 outside, simulated;
    const bool outsideOk =
        captureWith("HVTP_Outside", outside) && outside.getTrans() == holvek::common::Vector3(1.0f, 2.0f, 3.0f);
    const bool simulatedOk = captureWith("HVTP_Simulated", simulated);
    std::printf("outside plug-in %s, simulated tracker %s (head at z %.2f)\n", outsideOk ? "ok" : "FAILED",
                simulatedOk ? "ok" : "FAILED", simulated.getTrans().z);
    // The stereo output helper installed beside the kit: its format words, and a compositor that
    // says it has no OpenGL context to draw with.
    holvek::stereooutput::StereoFormat::Type format = holvek::stereooutput::StereoFormat::FORMAT_MONO;
    holvek::stereooutput::StereoCompositor compositor;
    const bool outputOk = holvek::stereooutput::StereoFormat::fromName("ROW_INTERLEAVED", format) &&
                          format == holvek::stereooutput::StereoFormat::FORMAT_ROW_INTERLEAVED && !compositor.isValid();
    std::printf("stereo output %s (%s)\n", outputOk ? "ok" : "FAILED", compositor.getError());
    return converted == 6 && inches > 39.0f && settingsOk && detectionOk && outsideOk && simulatedOk && outputOk ? 0
                                                                                                                 : 1;
}
