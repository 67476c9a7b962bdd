#pragma once

#include <string>
#include <vector>

namespace holvek::test
{

// The text of a settings file for a test, built piece by piece instead of written out by hand:
//   SettingsXml().acceptDisplay("HVKA1B2", "stereo display").display(2, "side", placement).text()
// Numbers are written as the settings library writes them (six decimals, whatever the locale);
// attribute values are escaped.
class SettingsXml
{
public:
    // Where a display sits, as its settings entry gives it: the fields of DisplayInfo::Display.
    struct Placement
    {
        float offset[3]; // metres
        float angle[2];  // degrees about the tracker's X and Y axes
        float width;     // metres
        float height;    // metres
    };

    // An attribute of the root element, such as log_dir.
    SettingsXml& attribute(const std::string& name, const std::string& value);
    // An accepted display identity (manufacturer code and model number, as in "HVKA1B2").
    SettingsXml& acceptDisplay(const std::string& identity, const std::string& comment);
    // The primary_id of the display list; 1 unless set.
    SettingsXml& primaryDisplay(int id);
    // A display entry, keyed by its display id.
    SettingsXml& display(int id, const std::string& name, const Placement& placement);

    std::string text() const;

private:
    std::vector<std::string> m_attributes;
    std::vector<std::string> m_acceptedDisplays;
    std::vector<std::string> m_displays;
    int m_primaryDisplay = 1;
};

} // namespace holvek::test
