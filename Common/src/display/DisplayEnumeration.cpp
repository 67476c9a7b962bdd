#include "DisplayEnumeration.h"

#include "EdidDecoder.h"

#include "holvek/common/Log.h"
#include "holvek/platform/Display.h"

#include <algorithm>
#include <cstring>

namespace holvek::common::display
{

namespace
{

// RegEnumValueA buffers of the EDID search.
constexpr unsigned int VALUE_NAME_BUFFER_SIZE = 128;
constexpr unsigned int VALUE_DATA_BUFFER_SIZE = 1024;

// Copies with truncation to the field; the terminator always fits.
template <std::size_t N> void copyText(char (&target)[N], const char* text)
{
    std::size_t length = 0;
    for (; length + 1 < N && text[length]; ++length)
        target[length] = text[length];
    target[length] = '\0';
}

void logEntry(Log::EntryType type, const char* message)
{
    if (Log* log = Log::get())
        log->log(type, "%s", message);
}

// Owns a device context until the record is filled.
class DisplayContext
{
public:
    explicit DisplayContext(const char* deviceName) : m_context(platform::createDisplayContext(deviceName)) {}
    ~DisplayContext() { platform::deleteDisplayContext(m_context); }
    DisplayContext(const DisplayContext&) = delete;
    DisplayContext& operator=(const DisplayContext&) = delete;

    platform::DeviceContext get() const { return m_context; }

private:
    platform::DeviceContext m_context;
};

// Looks through one monitor device key for a matching "EDID" value.
bool examineKey(platform::MonitorDeviceKey key, DisplayInfo::Display& record)
{
    char name[VALUE_NAME_BUFFER_SIZE];
    unsigned char data[VALUE_DATA_BUFFER_SIZE];
    for (unsigned int index = 0;; ++index)
    {
        unsigned int nameLength = sizeof name;
        unsigned int dataLength = sizeof data;
        platform::RegistryValueResult result =
            platform::enumRegistryValue(key, index, name, nameLength, data, dataLength);
        if (result == platform::REGISTRY_VALUE_NO_MORE_ITEMS || result == platform::REGISTRY_VALUE_FAILED)
            return false;
        if (result != platform::REGISTRY_VALUE_READ)
            continue; // a value too large for the buffers is not an EDID block of ours
        name[std::min<unsigned int>(nameLength, sizeof name - 1)] = '\0';
        if (std::strcmp(name, "EDID") != 0)
            continue;
        bool complete = decodeEdid(data, std::min<unsigned int>(dataLength, sizeof data), record);
        if (complete && edidMatchesMonitorDeviceId(record, record.monitorDeviceId))
            return true;
    }
}

// Searches the monitor devices for an "EDID" value that belongs to the record's monitor device id
// and decodes it into the record. Without a match the record's EDID fields are left zero, so that a
// monitor without EDID never shows the identity of another monitor.
void lookupEdid(DisplayInfo::Display& record)
{
    bool matched = false;
    platform::MonitorDeviceList devices = platform::openMonitorDeviceList();
    if (devices)
    {
        for (unsigned int index = 0; !matched; ++index)
        {
            platform::MonitorDeviceKey key = nullptr;
            if (!platform::enumMonitorDevice(devices, index, key))
                break;
            if (!key)
                continue;
            matched = examineKey(key, record);
            platform::closeMonitorDeviceKey(key);
        }
        platform::closeMonitorDeviceList(devices);
    }
    if (!matched)
        clearEdidFields(record);
}

// Fills the next record for one attached monitor; false when the monitor is skipped.
bool addDisplay(DisplayInfo::Display& record, int displayId, unsigned int adapterIndex,
                const platform::DisplayDevice& adapter, unsigned int monitorIndex,
                const platform::DisplayDevice& monitor)
{
    // An adapter without a readable mode has no rectangle on the desktop to describe.
    platform::DisplayMode mode = {};
    if (!platform::getDisplayMode(adapter.deviceName, platform::DISPLAY_SETTINGS_CURRENT, mode) &&
        !platform::getDisplayMode(adapter.deviceName, platform::DISPLAY_SETTINGS_REGISTRY, mode))
        return false;
    platform::MonitorHandle handle = platform::monitorFromPoint(mode.x, mode.y);
    if (!handle)
        return false;
    char infoDeviceName[platform::MONITOR_INFO_DEVICE_NAME_LENGTH] = {};
    if (!platform::getMonitorInfoDeviceName(handle, infoDeviceName))
        return false;
    DisplayContext context(infoDeviceName);
    if (!context.get())
        return false;

    record.displayId = displayId;
    record.x = mode.x;
    record.y = mode.y;
    record.width = mode.width;
    record.height = mode.height;
    record.refreshRate = platform::getDeviceCaps(context.get(), platform::DEVICE_CAPS_VERTICAL_REFRESH);
    record.adapterIndex = static_cast<int>(adapterIndex);
    copyText(record.adapterDeviceName, adapter.deviceName);
    copyText(record.adapterDeviceString, adapter.deviceString);
    copyText(record.adapterDeviceId, adapter.deviceId);
    copyText(record.adapterDeviceKey, adapter.deviceKey);
    record.monitorIndex = static_cast<int>(monitorIndex);
    copyText(record.monitorDeviceName, monitor.deviceName);
    copyText(record.monitorDeviceString, monitor.deviceString);
    copyText(record.monitorDeviceId, monitor.deviceId);
    copyText(record.monitorDeviceKey, monitor.deviceKey);
    copyText(record.monitorInfoDeviceName, infoDeviceName);
    record.isHolvekDisplay = false;
    lookupEdid(record);
    return true;
}

} // namespace

void enumerateDisplays(DisplayInfo::Display* table, int capacity, int& count)
{
    count = 0;
    for (unsigned int adapterIndex = 0; count < capacity; ++adapterIndex)
    {
        platform::DisplayDevice adapter = {};
        if (!platform::enumDisplayDevice(nullptr, adapterIndex, adapter))
        {
            if (adapterIndex == 0)
                logEntry(Log::ENTRY_ERROR, "No graphics adapters found.\n");
            return;
        }
        if (!(adapter.stateFlags & platform::DISPLAY_DEVICE_STATE_ATTACHED_TO_DESKTOP))
            continue;
        for (unsigned int monitorIndex = 0; count < capacity; ++monitorIndex)
        {
            platform::DisplayDevice monitor = {};
            if (!platform::enumDisplayDevice(adapter.deviceName, monitorIndex, monitor))
            {
                if (monitorIndex == 0)
                    logEntry(Log::ENTRY_WARNING, "No monitors found.\n");
                break;
            }
            if (!(monitor.stateFlags & platform::DISPLAY_DEVICE_STATE_MONITOR_ATTACHED))
                continue;
            if (addDisplay(table[count], count + 1, adapterIndex, adapter, monitorIndex, monitor))
                ++count;
        }
    }
}

} // namespace holvek::common::display
