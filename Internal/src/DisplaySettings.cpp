#include "holvek/internal/DisplaySettings.h"

#include "Assign.h"
#include "NoThrow.h"
#include "RecordList.h"
#include "SectionIo.h"
#include "Text.h"
#include "ValueWarning.h"
#include "XmlValue.h"

#include "holvek/internal/TiXmlUtil.h"

#include <tinyxml.h>

#include <cmath>
#include <cstring>

namespace holvek::internal
{

namespace
{

const char* const DISPLAY_ELEMENT = "Display";
const char* const EDID_ELEMENT = "DisplayHolvekEdid";
// Three-letter EDID manufacturer code and four hexadecimal digits of the model number.
const std::size_t IDENTITY_LENGTH = 7;

} // namespace

DisplaySettings::DisplaySettings(TiXmlDocument* document) : SettingsBase(document), m_primaryId(1) {}

bool DisplaySettings::loadFromDefault()
{
    return false;
}

bool DisplaySettings::load()
{
    // The accepted list is read even when the Displays element is missing, and only replaced
    // when the file has one.
    auto readAcceptedList = [&]
    {
        TiXmlElement* edids = detail::findElement(m_document, {"Settings", "Hardware", "DisplayHolvekEdids"}, false);
        if (!edids)
            return true;
        // Filled aside and swapped in at the end: if memory runs out halfway, the exception leaves
        // the previous list whole.
        std::vector<DisplayManufacturerModelEdidData> list;
        for (TiXmlElement* child = edids->FirstChildElement(EDID_ELEMENT); child;
             child = child->NextSiblingElement(EDID_ELEMENT))
        {
            DisplayManufacturerModelEdidData entry;
            readDisplayEdid(child, entry);
            list.push_back(entry);
        }
        m_displayEdids.swap(list);
        return true;
    };
    auto readDisplays = [&](TiXmlElement* displays)
    {
        // Starts from the current id, not a fixed default, and is stored together with the list
        // after the last read, so an exception halfway cannot leave a new id beside the old
        // displays.
        int primaryId = m_primaryId;
        TiXmlUtil::getAttribute(displays, "primary_id", primaryId);
        std::vector<DisplayData> list;
        for (TiXmlElement* child = displays->FirstChildElement(DISPLAY_ELEMENT); child;
             child = child->NextSiblingElement(DISPLAY_ELEMENT))
        {
            // Each record starts from zero: a missing child never inherits the previous display's values.
            DisplayData data;
            readDisplay(child, data);
            list.push_back(data);
        }
        m_primaryId = primaryId;
        m_displays.swap(list);
    };
    return detail::noThrow(false, readAcceptedList) &&
           detail::loadSection(m_document, {"Settings", "Hardware", "Displays"}, m_dirty, readDisplays);
}

bool DisplaySettings::save()
{
    return detail::saveSection(m_document, {"Settings", "Hardware", "Displays"}, m_dirty,
                               [&](TiXmlElement* displays)
                               {
                                   // Clear() removes the child nodes, so the list is written
                                   // afresh; without it a second save would add another copy of
                                   // the displays, and removed ones would stay.
                                   displays->Clear();
                                   detail::setIntAttribute(displays, "primary_id", m_primaryId);
                                   for (const DisplayData& data : m_displays)
                                       writeDisplay(detail::appendElement(displays, DISPLAY_ELEMENT), data);
                                   // DisplayHolvekEdids stays as it was read: this section never writes it.
                               });
}

void DisplaySettings::readDisplay(TiXmlElement* element, DisplayData& data)
{
    TiXmlUtil::getAttribute(element, "id", data.id);
    TiXmlUtil::getAttribute(element, "name", data.name);
    TiXmlElement* angle = TiXmlUtil::getChildElement(element, "Angle", false);
    TiXmlUtil::getAttribute(angle, TiXmlUtil::TYPE_VECTOR2, data.angle);
    // A tilt beyond a full turn is a typing mistake (a digit too many, a missing point).
    const char* const axes[] = {"x", "y"};
    for (int i = 0; i < 2; ++i)
        if (angle && angle->Attribute(axes[i]) && std::fabs(data.angle[i]) > 360.0f)
            detail::warnValue(angle, axes[i], "is beyond a full turn (-360 to 360 degrees); it is used as it is");
    TiXmlUtil::getAttribute(TiXmlUtil::getChildElement(element, "Offset", false), TiXmlUtil::TYPE_VECTOR3, data.offset);
    TiXmlElement* size = TiXmlUtil::getChildElement(element, "Size", false);
    TiXmlUtil::getAttribute(size, "width", data.width);
    TiXmlUtil::getAttribute(size, "height", data.height);
}

void DisplaySettings::writeDisplay(TiXmlElement* element, const DisplayData& data)
{
    detail::setIntAttribute(element, "id", data.id);
    // A caller may have filled all 128 characters without a terminator.
    detail::setTextAttribute(element, "name",
                             std::string(data.name, detail::boundedLength(data.name, sizeof data.name)).c_str());
    TiXmlUtil::setAttribute(detail::appendElement(element, "Angle"), TiXmlUtil::TYPE_VECTOR2, data.angle);
    TiXmlUtil::setAttribute(detail::appendElement(element, "Offset"), TiXmlUtil::TYPE_VECTOR3, data.offset);
    TiXmlElement* size = detail::appendElement(element, "Size");
    detail::setFloatAttribute(size, "width", data.width);
    detail::setFloatAttribute(size, "height", data.height);
}

void DisplaySettings::readDisplayEdid(TiXmlElement* element, DisplayManufacturerModelEdidData& data)
{
    TiXmlUtil::getAttribute(element, "string", data.string);
    TiXmlUtil::getAttribute(element, "comment", data.comment);
}

int DisplaySettings::getPrimaryId() const
{
    return m_primaryId;
}

bool DisplaySettings::setPrimaryId(int id)
{
    detail::assignIfChanged(m_primaryId, id, m_dirty);
    return true;
}

unsigned int DisplaySettings::getNumDisplays() const
{
    return static_cast<unsigned int>(m_displays.size());
}

bool DisplaySettings::getDisplayByIndex(unsigned int index, DisplayData& data) const
{
    return detail::copyRecordAt(m_displays, index, data);
}

// Returns the first match and leaves data untouched when there is none. load() does not reject
// repeated ids, so a second display with the same id can be reached by index alone.
bool DisplaySettings::getDisplayById(unsigned int id, DisplayData& data) const
{
    for (const DisplayData& display : m_displays)
    {
        // The stored id is signed: with 32-bit integers, a display with id -1 is found by asking
        // for 4294967295.
        if (static_cast<unsigned int>(display.id) == id)
        {
            data = display;
            return true;
        }
    }
    return false;
}

// Refuses an id already in the list: once id 2 is there, adding another record with id 2 returns
// false and changes nothing.
bool DisplaySettings::addDisplay(const DisplayData& data)
{
    for (const DisplayData& display : m_displays)
    {
        if (display.id == data.id)
            return false;
    }
    return detail::appendRecord(m_displays, data, m_dirty);
}

bool DisplaySettings::removeDisplayByIndex(unsigned int index)
{
    return detail::removeRecordAt(m_displays, index, m_dirty);
}

bool DisplaySettings::removeDisplayById(int id)
{
    for (unsigned int index = 0; index < m_displays.size(); ++index)
    {
        // Returns right after the erase, which shifts the later records down; a second display
        // with the same id stays.
        if (m_displays[index].id == id)
            return removeDisplayByIndex(index);
    }
    return false;
}

unsigned int DisplaySettings::getNumDisplayEdids() const
{
    return static_cast<unsigned int>(m_displayEdids.size());
}

bool DisplaySettings::getDisplayEdidByIndex(unsigned int index, DisplayManufacturerModelEdidData& data) const
{
    return detail::copyRecordAt(m_displayEdids, index, data);
}

// Joins the code and the number and compares the result, case included, with the accepted strings.
// The joined length is checked but not where the split falls: "ABC" with "1234" and "AB" with
// "C1234" give the same identity.
bool DisplaySettings::isManufacturerCodeModelNumberValidHolvekDisplay(const char* const manufacturerCode,
                                                                      const char* const modelNumber) const
{
    if (!manufacturerCode || !modelNumber)
        return false;
    std::size_t codeLength = std::strlen(manufacturerCode);
    // The lengths must add up to exactly 7, which with the terminator fills the 8-byte buffer; the
    // first test also keeps the subtraction below from wrapping around.
    if (codeLength > IDENTITY_LENGTH || codeLength + std::strlen(modelNumber) != IDENTITY_LENGTH)
        return false;
    char identity[IDENTITY_LENGTH + 1];
    std::memcpy(identity, manufacturerCode, codeLength);
    // The extra byte is the terminator: after a 3-letter code, 7 - 3 + 1 = 5 bytes copy four
    // digits and the NUL.
    std::memcpy(identity + codeLength, modelNumber, IDENTITY_LENGTH - codeLength + 1);
    for (const DisplayManufacturerModelEdidData& entry : m_displayEdids)
    {
        // Bounded by the size of the array, so an entry that fills it without a terminator is not
        // read past its end.
        if (std::strncmp(entry.string, identity, sizeof entry.string) == 0)
            return true;
    }
    return false;
}

} // namespace holvek::internal
