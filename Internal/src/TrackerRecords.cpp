// The plain records of the tracker section: plug-in entries, targets and devices.
#include "holvek/internal/TrackerSettings.h"

#include "NoThrow.h"

#include <algorithm>

namespace holvek::internal
{

namespace
{

// Row-major, with the ones at indices 0, 4 and 8.
const float IDENTITY_ROTATION[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};

void assignName(std::string& name, const char* text)
{
    // Null keeps the old name, since a std::string cannot be assigned from a null pointer; an
    // empty text does clear it.
    if (text)
        detail::noThrow([&] { name = text; });
}

void copyFloats(const float* source, int count, float* target)
{
    // A null on either side makes the copy do nothing, which is how the position and rotation
    // accessors tolerate null. Otherwise both arrays must hold count floats.
    if (source && target)
        std::copy(source, source + count, target);
}

// Row-major 4-by-4 for column vectors: rotation in the upper-left block, position in the last column.
void composeTransform(const float (&rotation)[9], const float (&position)[3], float* transform)
{
    // The caller's array must hold 16 floats.
    if (!transform)
        return;
    for (int row = 0; row < 3; ++row)
    {
        // The row stride grows from 3 to 4: rotation[5], row 1 and column 2, goes to transform[6],
        // and position[1] follows in transform[7].
        for (int column = 0; column < 3; ++column)
            transform[row * 4 + column] = rotation[row * 3 + column];
        transform[row * 4 + 3] = position[row];
    }
    // The bottom row 0 0 0 1 lets the matrix rotate and move points without any projection.
    transform[12] = 0.0f;
    transform[13] = 0.0f;
    transform[14] = 0.0f;
    transform[15] = 1.0f;
}

// Guards the indexing of m_pluginInfos: only these three values may be used as an index there.
bool isPlatformSlot(TrackerSettings::TrackerPluginPlatform platform)
{
    return platform == TrackerSettings::PLUGIN_PLATFORM_WIN32 || platform == TrackerSettings::PLUGIN_PLATFORM_WIN64 ||
           platform == TrackerSettings::PLUGIN_PLATFORM_LINUX;
}

} // namespace

// Until setPlatform is called the record belongs to no slot, and setTrackerPluginInfo ignores it.
TrackerSettings::TrackerPluginInfo::TrackerPluginInfo() : m_platform(PLUGIN_PLATFORM_INVALID) {}

void TrackerSettings::TrackerPluginInfo::setPlatform(TrackerPluginPlatform platform)
{
    m_platform = platform;
}

TrackerSettings::TrackerPluginPlatform TrackerSettings::TrackerPluginInfo::getPlatform() const
{
    return m_platform;
}

void TrackerSettings::TrackerPluginInfo::setDebugName(const char* name)
{
    assignName(m_debugName, name);
}

const char* TrackerSettings::TrackerPluginInfo::getDebugName() const
{
    // The pointer belongs to the record and is good only until the name changes or the record goes
    // away. The other getters that return text work the same way.
    return m_debugName.c_str();
}

void TrackerSettings::TrackerPluginInfo::setReleaseName(const char* name)
{
    assignName(m_releaseName, name);
}

const char* TrackerSettings::TrackerPluginInfo::getReleaseName() const
{
    return m_releaseName.c_str();
}

// A new target has id -1 and an invalid type, so one that was never filled in can be told apart;
// its pose is the origin without rotation.
TrackerSettings::TrackerTargetInfo::TrackerTargetInfo()
    : m_id(-1), m_type(TARGET_TYPE_INVALID), m_position{0.0f, 0.0f, 0.0f}
{
    copyFloats(IDENTITY_ROTATION, 9, m_rotation);
}

void TrackerSettings::TrackerTargetInfo::setName(const char* name)
{
    assignName(m_name, name);
}

const char* TrackerSettings::TrackerTargetInfo::getName() const
{
    return m_name.c_str();
}

void TrackerSettings::TrackerTargetInfo::setDeviceName(const char* name)
{
    assignName(m_deviceName, name);
}

const char* TrackerSettings::TrackerTargetInfo::getDeviceName() const
{
    return m_deviceName.c_str();
}

void TrackerSettings::TrackerTargetInfo::setId(int id)
{
    m_id = id;
}

int TrackerSettings::TrackerTargetInfo::getId() const
{
    return m_id;
}

void TrackerSettings::TrackerTargetInfo::setType(TrackerTargetType type)
{
    m_type = type;
}

TrackerSettings::TrackerTargetType TrackerSettings::TrackerTargetInfo::getType() const
{
    return m_type;
}

void TrackerSettings::TrackerTargetInfo::setPosition(const float* const position)
{
    // Takes three floats; null leaves the position as it was.
    copyFloats(position, 3, m_position);
}

void TrackerSettings::TrackerTargetInfo::getPosition(float* const position) const
{
    copyFloats(m_position, 3, position);
}

void TrackerSettings::TrackerTargetInfo::setRotation(const float* const rotation)
{
    // Takes nine floats, row by row, and stores them as given, without checking that they form a
    // rotation.
    copyFloats(rotation, 9, m_rotation);
}

void TrackerSettings::TrackerTargetInfo::getRotation(float* const rotation) const
{
    copyFloats(m_rotation, 9, rotation);
}

void TrackerSettings::TrackerTargetInfo::getTransform(float* const transform) const
{
    composeTransform(m_rotation, m_position, transform);
}

void TrackerSettings::TrackerTargetInfo::setFilterAttribute(const char* name, const char* value)
{
    if (!name || !value)
        return;
    // A name already present gets its value replaced in place, so names stay unique and keep the
    // order in which they were first added. The comparison is case-sensitive.
    for (auto& attribute : m_filterAttributes)
        if (attribute.first == name)
        {
            assignName(attribute.second, value);
            return;
        }
    // Out of memory the attribute is lost, as a name would be.
    detail::noThrow([&] { m_filterAttributes.emplace_back(name, value); });
}

const char* TrackerSettings::TrackerTargetInfo::getFilterAttribute(const char* name) const
{
    if (!name)
        return nullptr;
    for (const auto& attribute : m_filterAttributes)
        if (attribute.first == name)
            return attribute.second.c_str();
    // Null means the name is not there, while an attribute set to empty text returns an empty
    // string.
    return nullptr;
}

unsigned int TrackerSettings::TrackerTargetInfo::getNumFilterAttributes() const
{
    return static_cast<unsigned int>(m_filterAttributes.size());
}

const char* TrackerSettings::TrackerTargetInfo::getFilterAttributeName(unsigned int index) const
{
    // Pairs with getFilterAttributeValue: the same index gives the name and value of one
    // attribute. Indices run from 0 to getNumFilterAttributes() - 1, and null comes back beyond
    // that.
    return index < m_filterAttributes.size() ? m_filterAttributes[index].first.c_str() : nullptr;
}

const char* TrackerSettings::TrackerTargetInfo::getFilterAttributeValue(unsigned int index) const
{
    return index < m_filterAttributes.size() ? m_filterAttributes[index].second.c_str() : nullptr;
}

void TrackerSettings::TrackerTargetInfo::removeFilterAttributes()
{
    m_filterAttributes.clear();
}

TrackerSettings::TrackerDeviceInfo::TrackerDeviceInfo() : m_position{0.0f, 0.0f, 0.0f}
{
    // A device starts unrotated at the origin, so getTransform gives the identity before anything
    // is set.
    copyFloats(IDENTITY_ROTATION, 9, m_rotation);
}

void TrackerSettings::TrackerDeviceInfo::setName(const char* name)
{
    assignName(m_name, name);
}

const char* TrackerSettings::TrackerDeviceInfo::getName() const
{
    return m_name.c_str();
}

void TrackerSettings::TrackerDeviceInfo::setPosition(const float* const position)
{
    copyFloats(position, 3, m_position);
}

void TrackerSettings::TrackerDeviceInfo::getPosition(float* const position) const
{
    copyFloats(m_position, 3, position);
}

void TrackerSettings::TrackerDeviceInfo::setRotation(const float* const rotation)
{
    copyFloats(rotation, 9, m_rotation);
}

void TrackerSettings::TrackerDeviceInfo::getRotation(float* const rotation) const
{
    copyFloats(m_rotation, 9, rotation);
}

void TrackerSettings::TrackerDeviceInfo::getTransform(float* const transform) const
{
    composeTransform(m_rotation, m_position, transform);
}

void TrackerSettings::TrackerDeviceInfo::setTrackerPluginInfo(const TrackerPluginInfo& info)
{
    // The record's own platform picks the slot, so a second record for the same platform replaces
    // the first. A record with any other platform is ignored.
    if (isPlatformSlot(info.getPlatform()))
        detail::noThrow([&] { m_pluginInfos[info.getPlatform()] = info; });
}

const TrackerSettings::TrackerPluginInfo&
TrackerSettings::TrackerDeviceInfo::getTrackerPluginInfo(TrackerPluginPlatform platform) const
{
    // A platform without a slot falls back to the WIN32 record, so the reference is always valid;
    // the caller can compare getPlatform() with what it asked for.
    return m_pluginInfos[isPlatformSlot(platform) ? platform : PLUGIN_PLATFORM_WIN32];
}

const char* TrackerSettings::TrackerDeviceInfo::getPluginName() const
{
#if !defined(_WIN32)
    // A file written for both systems names the Linux library beside the Windows one.
    if (*m_pluginInfos[PLUGIN_PLATFORM_LINUX].getReleaseName())
        return m_pluginInfos[PLUGIN_PLATFORM_LINUX].getReleaseName();
#endif
    // Used on Windows, and elsewhere when the Linux record has no release name. The debug name
    // plays no part, and with neither name set the result is empty text, not null.
    return m_pluginInfos[PLUGIN_PLATFORM_WIN32].getReleaseName();
}

void TrackerSettings::TrackerDeviceInfo::addTrackerTargetInfo(const TrackerTargetInfo& info)
{
    // Stores a copy at the end, so later changes to info do not reach the device. Duplicate names
    // are not checked. Adding may move the list, so a reference from getTrackerTargetInfo should
    // not be kept across this call.
    detail::noThrow([&] { m_targetInfos.push_back(info); });
}

const TrackerSettings::TrackerTargetInfo&
TrackerSettings::TrackerDeviceInfo::getTrackerTargetInfo(unsigned int index) const
{
    // An index past the end gets a record with default values rather than reading past the list.
    static const TrackerTargetInfo s_none;
    // The result refers to the stored record, not to a copy; the default record is shared by all
    // devices.
    return index < m_targetInfos.size() ? m_targetInfos[index] : s_none;
}

unsigned int TrackerSettings::TrackerDeviceInfo::getNumTrackerTargetInfos() const
{
    return static_cast<unsigned int>(m_targetInfos.size());
}

void TrackerSettings::TrackerDeviceInfo::removeAllTrackerTargetInfos()
{
    // References handed out by getTrackerTargetInfo for stored targets are dead after this;
    // position, rotation and plug-in records stay.
    m_targetInfos.clear();
}

} // namespace holvek::internal
