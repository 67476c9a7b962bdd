// A tiny application against the installed kit: only the umbrella headers and the imported targets.
#include <holvek/common.h>
#include <holvek/internal.h>
#include <holvek/stereo.h>
#include <holvek/system/LeftRightAutoDetectionListener.h>
#include <holvek/system/SystemClient.h>
#include <holvek/system/SystemClientFactory.h>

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

int main()
{
    Pattern pattern;
    Listener listener;
    holvek::stereo::ILeftRightPatternWindow& plugin = pattern;
    holvek::system::LeftRightAutoDetectionListener& relay = listener;
    bool outsideOk = plugin.beginPattern(0, 0, 1920, 1080, nullptr);
    plugin.renderPattern(200);
    plugin.endPattern();
    relay.onLeftRightAutoDetection();
    outsideOk = outsideOk && pattern.m_frames == 1 && listener.m_requests == 1 &&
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
    return converted == 6 && inches > 39.0f && settingsOk && outsideOk ? 0 : 1;
}
