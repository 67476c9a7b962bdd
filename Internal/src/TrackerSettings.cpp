// The tracker section and its XML under Settings/Hardware/Tracker.
#include "holvek/internal/TrackerSettings.h"

#include "NoThrow.h"
#include "RecordList.h"
#include "SectionIo.h"
#include "Text.h"
#include "ValueWarning.h"
#include "XmlValue.h"

#include "holvek/internal/TiXmlUtil.h"

#include <tinyxml.h>

#include <cstring>

namespace holvek::internal
{

namespace
{

// The position in this table is the enum value: convertTargetTypeToString looks a word up by type,
// and convertStringToTargetType casts the found position straight back. "PRIMARY" at position 1
// therefore stands for role 1, which is also slot 1 of m_defaultTargetInfos. Reordering the words
// would change what existing files mean.
const char* const TARGET_TYPE_NAMES[] = {"HEAD", "PRIMARY", "SECONDARY"};
// Kept in the order of TrackerPluginPlatform for the same reason as the table above, with the two
// Windows names first so that a loop from 0 covers just them.
const char* const PLUGIN_PLATFORM_NAMES[] = {"Win32", "Win64", "Linux"};
// Bounds the index into m_defaultTargetInfos in the write loop and in both default-target
// accessors, so it must not exceed that array's size.
const int NUM_DEFAULT_TARGETS = 3;
// Counts the Windows platforms, not the three names above. writeTrackerDevice loops over these two
// and handles Linux separately, so raising this to 3 would write a device's Linux entry twice.
const int NUM_PLUGIN_PLATFORMS = 2;

// A pose as read from a file: missing position components are 0, missing rotation elements
// those of the identity.
template <typename Record> void readPose(TiXmlElement* element, Record& record)
{
    // Both arrays start complete because they are handed to the record as a whole below, whatever
    // the file supplied. A target with no Rotation element thus gets the identity and not leftover
    // memory.
    float position[3] = {0.0f, 0.0f, 0.0f};
    float rotation[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    TiXmlUtil::getAttribute(TiXmlUtil::getChildElement(element, "Position", false), TiXmlUtil::TYPE_VECTOR3, position);
    TiXmlUtil::getAttribute(TiXmlUtil::getChildElement(element, "Rotation", false), TiXmlUtil::TYPE_MATRIX3, rotation);
    record.setPosition(position);
    record.setRotation(rotation);
}

// Counterpart of readPose, used for devices and targets alike. It appends both children without
// looking for existing ones, so the element must be freshly made, as it is in both callers. A
// second call on the same element would leave two Position and two Rotation children.
template <typename Record> void writePose(TiXmlElement* element, const Record& record)
{
    float position[3];
    float rotation[9];
    record.getPosition(position);
    record.getRotation(rotation);
    TiXmlUtil::setAttribute(detail::appendElement(element, "Position"), TiXmlUtil::TYPE_VECTOR3, position);
    TiXmlUtil::setAttribute(detail::appendElement(element, "Rotation"), TiXmlUtil::TYPE_MATRIX3, rotation);
}

// A role or platform text that is there but names none: the user meant one.
void warnUnknownWord(const TiXmlElement* element, const char* attribute, int index, const char* problem)
{
    // The index is the result of the caller's own conversion, negative when the word was not
    // found. An absent or empty attribute stays silent; type="HAED" gives a negative index with a
    // text present, and so a warning.
    const char* text = element->Attribute(attribute);
    if (index < 0 && text && *text)
        detail::warnValue(element, attribute, problem);
}

const char* const UNKNOWN_TARGET_TYPE = "is not a target type (\"HEAD\", \"PRIMARY\" or \"SECONDARY\", in capitals), "
                                        "so the target has no role";

} // namespace

TrackerSettings::TrackerSettings(TiXmlDocument* document) : SettingsBase(document), m_trackerServerHidden(false) {}

// Changes nothing and reports false, so callers cannot count on it to reset the section.
bool TrackerSettings::loadFromDefault()
{
    return false;
}

bool TrackerSettings::load()
{
    return detail::loadSection(m_document, {"Settings", "Hardware", "Tracker"}, m_dirty,
                               [&](TiXmlElement* tracker)
                               {
                                   TiXmlUtil::getAttribute(tracker, "tracking_server_hidden", m_trackerServerHidden);
                                   if (TiXmlElement* defaults = TiXmlUtil::getChildElement(tracker, "Default", false))
                                   {
                                       for (TiXmlElement* target = defaults->FirstChildElement("Target"); target;
                                            target = target->NextSiblingElement("Target"))
                                           readDefaultTrackerTarget(target, target->Attribute("type"));
                                   }
                                   // The list is built apart from m_deviceInfos and swapped in as
                                   // the last step, so an exception while reading a device leaves
                                   // the previous devices in place. Without a Devices element the
                                   // empty list is swapped in, which drops the devices held
                                   // before.
                                   std::vector<TrackerDeviceInfo> devices;
                                   if (TiXmlElement* list = TiXmlUtil::getChildElement(tracker, "Devices", false))
                                   {
                                       for (TiXmlElement* device = list->FirstChildElement("Device"); device;
                                            device = device->NextSiblingElement("Device"))
                                       {
                                           TrackerDeviceInfo info;
                                           readTrackerDevice(device, info);
                                           devices.push_back(info);
                                       }
                                   }
                                   m_deviceInfos.swap(devices);
                               });
}

bool TrackerSettings::save()
{
    return detail::saveSection(m_document, {"Settings", "Hardware", "Tracker"}, m_dirty,
                               [&](TiXmlElement* tracker)
                               {
                                   TiXmlUtil::setAttribute(tracker, "tracking_server_hidden", m_trackerServerHidden);
                                   TiXmlElement* defaults = TiXmlUtil::getChildElement(tracker, "Default", true);
                                   // Clear removes the children left by the last load or save. The
                                   // writer below only appends, so without this each save would
                                   // add another set of Target elements.
                                   defaults->Clear();
                                   writeDefaultTrackerTargets(defaults);
                                   TiXmlElement* devices = TiXmlUtil::getChildElement(tracker, "Devices", true);
                                   // Emptied for the same reason: with two devices in memory, a
                                   // second save would otherwise leave four Device elements, and
                                   // the next load would take all four.
                                   devices->Clear();
                                   for (const TrackerDeviceInfo& info : m_deviceInfos)
                                       writeTrackerDevice(detail::appendElement(devices, "Device"), info);
                               });
}

// Fills one role's slot from a Target under Default. Such an entry refers to a target by its own
// name and its device's name; it carries no pose, id or filter of its own.
void TrackerSettings::readDefaultTrackerTarget(TiXmlElement* element, const char* type)
{
    TrackerTargetType role = convertStringToTargetType(type);
    warnUnknownWord(element, "type", role,
                    "is not a target type (\"HEAD\", \"PRIMARY\" or \"SECONDARY\", in capitals), "
                    "so this default is ignored");
    // Must come before the slot is taken, because the role is used directly as an array index. The
    // warning stands ahead of it so that an ignored entry is still reported.
    if (role == TARGET_TYPE_INVALID)
        return;
    // There is one slot per role, so when two entries have the same type the later one overwrites
    // the names set by the earlier.
    TrackerTargetInfo& slot = m_defaultTargetInfos[role];
    slot.setName(element->Attribute("name"));
    slot.setDeviceName(element->Attribute("device_name"));
    // The stored type also marks the slot as filled: getDefaultTrackerTargetInfo reports false
    // while it is TARGET_TYPE_INVALID.
    slot.setType(role);
}

void TrackerSettings::writeDefaultTrackerTargets(TiXmlElement* element)
{
    // A role is written only when it names both a target and a device.
    for (int role = 0; role < NUM_DEFAULT_TARGETS; ++role)
    {
        const TrackerTargetInfo& slot = m_defaultTargetInfos[role];
        if (!*slot.getName() || !*slot.getDeviceName())
            continue;
        TiXmlElement* target = detail::appendElement(element, "Target");
        // The role comes from the slot's position, not from the type stored in it. A record placed
        // in slot 1 is saved as "PRIMARY" even if its own type says otherwise.
        detail::setTextAttribute(target, "type", convertTargetTypeToString(static_cast<TrackerTargetType>(role)));
        detail::setTextAttribute(target, "name", slot.getName());
        detail::setTextAttribute(target, "device_name", slot.getDeviceName());
    }
}

void TrackerSettings::readTrackerDevice(TiXmlElement* element, TrackerDeviceInfo& info)
{
    info.setName(element->Attribute("name"));
    readPose(element, info);
    for (TiXmlElement* plugin = element->FirstChildElement("Plugin"); plugin;
         plugin = plugin->NextSiblingElement("Plugin"))
    {
        TrackerPluginInfo pluginInfo;
        readTrackerPlugin(plugin, pluginInfo);
        info.setTrackerPluginInfo(pluginInfo); // an entry for no known platform is ignored
    }
    // Targets are appended below, so any that info already holds are removed first to make the
    // result match the element alone.
    info.removeAllTrackerTargetInfos();
    for (TiXmlElement* target = element->FirstChildElement("Target"); target;
         target = target->NextSiblingElement("Target"))
    {
        TrackerTargetInfo targetInfo;
        readTrackerTarget(target, targetInfo);
        info.addTrackerTargetInfo(targetInfo);
    }
}

void TrackerSettings::writeTrackerDevice(TiXmlElement* element, const TrackerDeviceInfo& info)
{
    detail::setTextAttribute(element, "name", info.getName());
    writePose(element, info);
    // Both Windows slots, even one never set: a reader finds the Win32 entry first and the Win64 one
    // second. The Linux entry follows only when the device has one.
    for (int platform = 0; platform < NUM_PLUGIN_PLATFORMS; ++platform)
        writeTrackerPlugin(detail::appendElement(element, "Plugin"),
                           info.getTrackerPluginInfo(static_cast<TrackerPluginPlatform>(platform)));
    // The entry's own platform tells whether the device has one: a value other than Linux here
    // means there is nothing to write.
    const TrackerPluginInfo& linuxEntry = info.getTrackerPluginInfo(PLUGIN_PLATFORM_LINUX);
    if (linuxEntry.getPlatform() == PLUGIN_PLATFORM_LINUX)
        writeTrackerPlugin(detail::appendElement(element, "Plugin"), linuxEntry);
    for (unsigned int index = 0; index < info.getNumTrackerTargetInfos(); ++index)
        writeTrackerTarget(detail::appendElement(element, "Target"), info.getTrackerTargetInfo(index));
}

void TrackerSettings::readTrackerPlugin(TiXmlElement* element, TrackerPluginInfo& info)
{
    // Converted and stored first, since the warning below judges the stored platform. The names
    // are read even for an unknown platform; readTrackerDevice then passes the entry on and it is
    // dropped there.
    info.setPlatform(converStringToPluginPlatform(element->Attribute("platform")));
    warnUnknownWord(element, "platform", info.getPlatform(),
                    "is not a platform (\"Win32\", \"Win64\" or \"Linux\", as written here), so the entry is ignored");
    info.setDebugName(element->Attribute("debug_name"));
    info.setReleaseName(element->Attribute("release_name"));
}

void TrackerSettings::writeTrackerPlugin(TiXmlElement* element, const TrackerPluginInfo& info)
{
    detail::setTextAttribute(element, "platform", convertPluginPlatformToString(info.getPlatform()));
    detail::setTextAttribute(element, "debug_name", info.getDebugName());
    detail::setTextAttribute(element, "release_name", info.getReleaseName());
}

void TrackerSettings::readTrackerTarget(TiXmlElement* element, TrackerTargetInfo& info)
{
    info.setName(element->Attribute("name"));
    // A target without an id attribute gets 0.
    int id = 0;
    TiXmlUtil::getAttribute(element, "id", id);
    info.setId(id);
    info.setType(convertStringToTargetType(element->Attribute("type")));
    // Unlike a default target, one with an unknown type is kept: readTrackerDevice still adds it
    // with its name, id, pose and filter, just without a role.
    warnUnknownWord(element, "type", info.getType(), UNKNOWN_TARGET_TYPE);
    readPose(element, info);
    // The first Filter element, its attributes as they stand.
    if (TiXmlElement* filter = TiXmlUtil::getChildElement(element, "Filter", false))
        for (const TiXmlAttribute* attribute = filter->FirstAttribute(); attribute; attribute = attribute->Next())
            info.setFilterAttribute(attribute->Name(), attribute->Value());
}

void TrackerSettings::writeTrackerTarget(TiXmlElement* element, const TrackerTargetInfo& info)
{
    detail::setTextAttribute(element, "name", info.getName());
    detail::setIntAttribute(element, "id", info.getId());
    detail::setTextAttribute(element, "type", convertTargetTypeToString(info.getType()));
    writePose(element, info);
    // Leaves before the Filter element is made, so a target without filter attributes gets no
    // empty one. Anything to be written for every target has to go above this return.
    if (info.getNumFilterAttributes() == 0)
        return;
    TiXmlElement* filter = detail::appendElement(element, "Filter");
    if (!filter)
        return;
    for (unsigned int index = 0; index < info.getNumFilterAttributes(); ++index)
        detail::setTextAttribute(filter, info.getFilterAttributeName(index), info.getFilterAttributeValue(index));
}

const char* TrackerSettings::convertTargetTypeToString(TrackerTargetType type)
{
    return detail::wordAt(TARGET_TYPE_NAMES, type, "");
}

TrackerSettings::TrackerTargetType TrackerSettings::convertStringToTargetType(const char* text)
{
    return static_cast<TrackerTargetType>(detail::indexOfWord(TARGET_TYPE_NAMES, text));
}

const char* TrackerSettings::convertPluginPlatformToString(TrackerPluginPlatform platform)
{
    return detail::wordAt(PLUGIN_PLATFORM_NAMES, platform, "");
}

TrackerSettings::TrackerPluginPlatform TrackerSettings::converStringToPluginPlatform(const char* text)
{
    return static_cast<TrackerPluginPlatform>(detail::indexOfWord(PLUGIN_PLATFORM_NAMES, text));
}

unsigned int TrackerSettings::getNumDevices() const
{
    return static_cast<unsigned int>(m_deviceInfos.size());
}

bool TrackerSettings::getDeviceByIndex(unsigned int index, TrackerDeviceInfo& info) const
{
    return detail::copyRecordAt(m_deviceInfos, index, info);
}

// Finds the position by name and leaves the copying to getDeviceByIndex. An unknown or null name
// gives false with info untouched.
bool TrackerSettings::getDevice(const char* name, TrackerDeviceInfo& info) const
{
    int index = findDeviceIndex(name);
    return index >= 0 && getDeviceByIndex(static_cast<unsigned int>(index), info);
}

bool TrackerSettings::addDevice(const TrackerDeviceInfo& info)
{
    return detail::appendRecord(m_deviceInfos, info, m_dirty);
}

bool TrackerSettings::removeDeviceByIndex(unsigned int index)
{
    return detail::removeRecordAt(m_deviceInfos, index, m_dirty);
}

bool TrackerSettings::removeDevice(const char* name)
{
    int index = findDeviceIndex(name);
    return index >= 0 && removeDeviceByIndex(static_cast<unsigned int>(index));
}

// The name selects the device as it is called now, while info may carry a different one, so this
// is also how a device is renamed. Its position in the list stays the same.
bool TrackerSettings::updateDevice(const char* name, const TrackerDeviceInfo& info)
{
    int index = findDeviceIndex(name);
    if (index < 0)
        return false;
    return detail::noThrow(false,
                           [&]
                           {
                               m_deviceInfos[static_cast<unsigned int>(index)] = info;
                               // Set after the assignment, so if copying the record throws, the
                               // section is not marked as changed by this call.
                               m_dirty = true;
                               return true;
                           });
}

// A type outside the three roles is ignored without notice, which keeps the array index in range.
// The record's own type is stored as given; if it is TARGET_TYPE_INVALID,
// getDefaultTrackerTargetInfo will treat the slot as empty.
void TrackerSettings::setDefaultTargetInfo(TrackerTargetType type, const TrackerTargetInfo& info)
{
    if (type >= 0 && type < NUM_DEFAULT_TARGETS)
        detail::noThrow([&] { m_defaultTargetInfos[type] = info; });
}

bool TrackerSettings::getDefaultTrackerTargetInfo(TrackerTargetType type, TrackerTargetInfo& info) const
{
    // The range tests come first because the last test indexes the array with type.
    if (type < 0 || type >= NUM_DEFAULT_TARGETS || m_defaultTargetInfos[type].getType() == TARGET_TYPE_INVALID)
        return false;
    return detail::noThrow(false,
                           [&]
                           {
                               info = m_defaultTargetInfos[type];
                               return true;
                           });
}

void TrackerSettings::setTrackerServerHidden(bool hidden)
{
    m_trackerServerHidden = hidden;
}

bool TrackerSettings::isTrackerServerHidden() const
{
    return m_trackerServerHidden;
}

// Gives the first device whose name matches exactly, case included, or -1. Loading does not reject
// repeated names: with "A", "B", "A" a search for "A" gives 0, and the one at position 2 can be
// reached by index alone. The null test is needed because strcmp must not be given a null pointer.
int TrackerSettings::findDeviceIndex(const char* name) const
{
    if (!name)
        return -1;
    for (unsigned int index = 0; index < m_deviceInfos.size(); ++index)
    {
        if (std::strcmp(m_deviceInfos[index].getName(), name) == 0)
            return static_cast<int>(index);
    }
    return -1;
}

} // namespace holvek::internal
