// A tiny application against the installed kit: only the umbrella headers and the imported targets.
#include <holvek/common.h>
#include <holvek/internal.h>
#include <holvek/stereo.h>

#include <cstdio>
#include <cstring>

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
    return converted == 6 && inches > 39.0f && settingsOk ? 0 : 1;
}
