/*
 * Fills report.displays with one entry for each display DisplayInfo lists, and words the reason
 * why it is or is not accepted. The verdict, the geometry and the placement values come from
 * DisplayInfo; the display settings only supply the list of accepted identities and tell whether
 * the placement has an entry there. That list is gathered once, before the loop.
 */
#include "Collect.h"

#include "holvek/common/DisplayInfo.h"
#include "holvek/internal/DisplaySettings.h"
#include "holvek/internal/Settings.h"

namespace holvek::info
{

namespace
{

// The accepted identities of the settings, for telling why a display is not one of them.
std::vector<std::string> acceptedIdentities(internal::DisplaySettings* section)
{
    std::vector<std::string> identities;
    // A null section ends the loop at once, so missing display settings read as an empty list.
    for (unsigned int i = 0; section && i < section->getNumDisplayEdids(); ++i)
    {
        internal::DisplaySettings::DisplayManufacturerModelEdidData data;
        section->getDisplayEdidByIndex(i, data);
        identities.push_back(data.string);
    }
    return identities;
}

std::string listed(const std::vector<std::string>& items)
{
    // The separator goes in only once there is text before it: A and B give "A, B", and no items
    // give an empty text.
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

} // namespace

void collectDisplays(InfoReport& report)
{
    internal::Settings settings(true);
    auto* section = static_cast<internal::DisplaySettings*>(settings.getSettings(internal::SettingsBase::TYPE_DISPLAY));
    const std::vector<std::string> accepted = acceptedIdentities(section);

    const common::DisplayInfo displays;
    for (int i = 0; i < displays.getNumDisplays(); ++i)
    {
        const common::DisplayInfo::Display& d = *displays.getDisplay(i);
        DisplayReport out;
        out.index = i;
        out.id = d.displayId;
        out.name = d.monitorInfoDeviceName;
        // An empty manufacturer code counts as no EDID; the JSON output then leaves the edid
        // object out.
        out.hasEdid = d.manufacturerCode[0] != '\0';
        out.manufacturer = d.manufacturerCode;
        out.product = d.modelNumber;
        out.serial = d.serialNumber;
        out.productName = d.hasProductName ? d.productName : "";
        out.width = d.width;
        out.height = d.height;
        out.x = d.x;
        out.y = d.y;
        out.refreshRate = d.refreshRate;
        out.physicalWidth = d.physicalWidth;
        out.physicalHeight = d.physicalHeight;
        internal::DisplaySettings::DisplayData data;
        // Only the answer matters here: data is not read, as the offset and angles below are taken
        // from d.
        out.placementFromSettings = section && section->getDisplayById(static_cast<unsigned int>(d.displayId), data);
        for (int k = 0; k < 3; ++k)
            out.offset[k] = d.offset[k];
        out.angle[0] = d.angle[0];
        out.angle[1] = d.angle[1];
        out.accepted = d.isHolvekDisplay;
        // Manufacturer and product are joined without a separator, so ABC and 1234 read ABC1234.
        const std::string identity = out.manufacturer + out.product;
        // The first case that fits gives the reason. A missing EDID has to come before the two
        // cases on the list, because their sentences quote an identity that such a display does
        // not have.
        if (out.accepted)
            out.acceptance = "its EDID identity " + identity + " is on the accepted list";
        else if (!out.hasEdid)
            out.acceptance = "no EDID identity was read for it";
        else if (accepted.empty())
            out.acceptance = "the settings accept no display (Settings/Hardware/DisplayHolvekEdids is empty or "
                             "missing); its EDID identity is " +
                             identity;
        else
            out.acceptance =
                "its EDID identity " + identity + " is not on the accepted list (" + listed(accepted) + ")";
        report.displays.push_back(out);
    }
}

} // namespace holvek::info
