// A tiny application against the installed kit: only the umbrella headers and the imported targets.
#include <holvek/common.h>
#include <holvek/internal.h>
#include <holvek/stereo.h>
#include <holvek/tracker.h>

#include <cstdio>
#include <cstring>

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
    const bool outsideOk = captureWith("HVTP_Outside", outside) &&
                           outside.getTrans() == holvek::common::Vector3(1.0f, 2.0f, 3.0f);
    const bool simulatedOk = captureWith("HVTP_Simulated", simulated);
    std::printf("outside plug-in %s, simulated tracker %s (head at z %.2f)\n", outsideOk ? "ok" : "FAILED",
                simulatedOk ? "ok" : "FAILED", simulated.getTrans().z);
    return converted == 6 && inches > 39.0f && settingsOk && outsideOk && simulatedOk ? 0 : 1;
}
