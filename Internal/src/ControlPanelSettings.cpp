/*
 * Holds the control panel's size, location and location mode, and exchanges them with the
 * Settings/Software/ControlPanel element of the shared XML document. Both points use the same pair
 * of read and write helpers, and the mode is stored as a word found by its position in a table.
 * Setters mark the section dirty only on a real change, and the document sees new values when
 * save() runs.
 */
#include "holvek/internal/ControlPanelSettings.h"

#include "Assign.h"
#include "SectionIo.h"
#include "Text.h"
#include "XmlValue.h"

#include "holvek/internal/TiXmlUtil.h"

#include <tinyxml.h>

namespace holvek::internal
{

namespace
{

// Indexed by LocationMode.
const char* const LOCATION_MODE_WORDS[] = {"center", "point"};

// A null element or a missing coordinate leaves the old number in place, so x can change while y
// stays.
void readPoint(const TiXmlElement* element, ControlPanelSettings::IntegerPoint& point)
{
    TiXmlUtil::getAttribute(element, "x", point.x);
    TiXmlUtil::getAttribute(element, "y", point.y);
}

void writePoint(TiXmlElement* element, const ControlPanelSettings::IntegerPoint& point)
{
    detail::setIntAttribute(element, "x", point.x);
    detail::setIntAttribute(element, "y", point.y);
}

} // namespace

ControlPanelSettings::ControlPanelSettings(TiXmlDocument* document)
    : SettingsBase(document), m_locationMode(LOCATION_MODE_CENTER)
{
}

// Leaves every member as it is.
bool ControlPanelSettings::loadFromDefault()
{
    return false;
}

bool ControlPanelSettings::load()
{
    return detail::loadSection(m_document, {"Settings", "Software", "ControlPanel"}, m_dirty,
                               [&](TiXmlElement* panel)
                               {
                                   readPoint(TiXmlUtil::getChildElement(panel, "Size", false), m_size);
                                   // Without a Location element both mode and position are kept;
                                   // with one that lacks "mode", the mode becomes invalid while
                                   // the position is still read.
                                   if (TiXmlElement* location = TiXmlUtil::getChildElement(panel, "Location", false))
                                   {
                                       // A missing "mode" counts as unrecognised text.
                                       m_locationMode = convertStringToLocationMode(location->Attribute("mode"));
                                       readPoint(location, m_location);
                                   }
                               });
}

bool ControlPanelSettings::save()
{
    return detail::saveSection(m_document, {"Settings", "Software", "ControlPanel"}, m_dirty,
                               [&](TiXmlElement* panel)
                               {
                                   writePoint(TiXmlUtil::getChildElement(panel, "Size", true), m_size);
                                   // Created when missing, then shared by the mode and the
                                   // coordinates.
                                   TiXmlElement* location = TiXmlUtil::getChildElement(panel, "Location", true);
                                   detail::setTextAttribute(location, "mode",
                                                            convertLocationModeToString(m_locationMode));
                                   writePoint(location, m_location);
                               });
}

// An equal size leaves the dirty flag as it was.
void ControlPanelSettings::setSize(const IntegerPoint& size)
{
    detail::assignIfChanged(m_size, size, m_dirty);
}

// Returns a reference to the member, so a later setSize() or load() shows through it.
const ControlPanelSettings::IntegerPoint& ControlPanelSettings::getSize() const
{
    return m_size;
}

void ControlPanelSettings::setLocation(const IntegerPoint& location)
{
    detail::assignIfChanged(m_location, location, m_dirty);
}

const ControlPanelSettings::IntegerPoint& ControlPanelSettings::getLocation() const
{
    return m_location;
}

// The mode is stored unchecked, even one that has no word in the table.
void ControlPanelSettings::setLocationMode(LocationMode mode)
{
    detail::assignIfChanged(m_locationMode, mode, m_dirty);
}

ControlPanelSettings::LocationMode ControlPanelSettings::getLocationMode() const
{
    return m_locationMode;
}

// The last argument is the fallback for a mode without a word, so an invalid mode is saved as
// "center" and no longer loads as invalid.
const char* ControlPanelSettings::convertLocationModeToString(LocationMode mode)
{
    return detail::wordAt(LOCATION_MODE_WORDS, mode, "center");
}

// The cast relies on the table order matching the enumeration: "point" stands at index 1 and
// becomes the mode with value 1.
ControlPanelSettings::LocationMode ControlPanelSettings::convertStringToLocationMode(const char* text)
{
    // Unknown text and a missing attribute give -1, LOCATION_MODE_INVALID.
    return static_cast<LocationMode>(detail::indexOfWord(LOCATION_MODE_WORDS, text));
}

} // namespace holvek::internal
