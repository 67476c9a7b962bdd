#include "holvek/platform/Display.h"

#include "DisplaySnapshot.h"

#include <cstdint>
#include <cstring>

namespace holvek::platform
{

using posix::DisplaySnapshot;
using posix::OutputRecord;

namespace
{

const OutputRecord* findAdapter(const DisplaySnapshot& snapshot, const char* adapterName)
{
    if (!adapterName)
        return nullptr;
    for (const OutputRecord& record : snapshot)
        if (std::strcmp(record.adapter.deviceName, adapterName) == 0)
            return &record;
    return nullptr;
}

// What a device context of a display answers.
struct DisplayContext
{
    int widthMm;
    int heightMm;
    int width;
    int height;
    int refreshRate;
};

// A key of one monitor device: its EDID block, empty when the monitor has none.
struct MonitorKey
{
    std::vector<unsigned char> edid;
};

struct MonitorList
{
    std::vector<MonitorKey> devices;
};

constexpr char EDID_VALUE_NAME[] = "EDID";

} // namespace

bool enumDisplayDevice(const char* adapterName, unsigned int index, DisplayDevice& device)
{
    if (!adapterName)
    {
        const DisplaySnapshot& snapshot = index == 0 ? posix::refreshThreadSnapshot() : posix::threadSnapshot();
        if (index >= snapshot.size())
            return false;
        device = snapshot[index].adapter;
        return true;
    }
    const OutputRecord* adapter = findAdapter(posix::threadSnapshot(), adapterName);
    if (!adapter || !adapter->hasMonitor || index != 0)
        return false;
    device = adapter->monitor;
    return true;
}

bool getDisplayMode(const char* adapterName, DisplaySettingsSource /*source*/, DisplayMode& mode)
{
    const OutputRecord* adapter = findAdapter(posix::threadSnapshot(), adapterName);
    if (!adapter || !adapter->hasMode)
        return false;
    mode = adapter->mode;
    return true;
}

MonitorHandle monitorFromPoint(int x, int y)
{
    const DisplaySnapshot& snapshot = posix::threadSnapshot();
    for (std::size_t i = 0; i < snapshot.size(); ++i)
    {
        const OutputRecord& record = snapshot[i];
        if (record.hasMonitor && posix::containsPoint(record, x, y))
            // The position in the snapshot plus one, so that no monitor is null.
            return reinterpret_cast<MonitorHandle>(static_cast<std::uintptr_t>(i + 1));
    }
    return nullptr;
}

bool getMonitorInfoDeviceName(MonitorHandle monitor, char (&deviceName)[MONITOR_INFO_DEVICE_NAME_LENGTH])
{
    const DisplaySnapshot& snapshot = posix::threadSnapshot();
    std::uintptr_t position = reinterpret_cast<std::uintptr_t>(monitor);
    if (position == 0 || position > snapshot.size())
        return false;
    posix::copyText(deviceName, snapshot[position - 1].adapter.deviceName);
    return true;
}

DeviceContext createDisplayContext(const char* deviceName)
{
    const OutputRecord* adapter = findAdapter(posix::threadSnapshot(), deviceName);
    // A name from an older walk or from another thread: look at the displays as they are now.
    if (!adapter || !adapter->hasMode)
        adapter = findAdapter(posix::refreshThreadSnapshot(), deviceName);
    if (!adapter || !adapter->hasMode)
        return nullptr;
    return new DisplayContext{adapter->widthMm, adapter->heightMm, adapter->mode.width, adapter->mode.height,
                              adapter->mode.refreshRate};
}

int getDeviceCaps(DeviceContext context, int index)
{
    if (!context)
        return 0;
    const DisplayContext& display = *static_cast<const DisplayContext*>(context);
    switch (index)
    {
    case DEVICE_CAPS_HORIZONTAL_SIZE_MM:
        return display.widthMm;
    case DEVICE_CAPS_VERTICAL_SIZE_MM:
        return display.heightMm;
    case DEVICE_CAPS_HORIZONTAL_RESOLUTION:
        return display.width;
    case DEVICE_CAPS_VERTICAL_RESOLUTION:
        return display.height;
    case DEVICE_CAPS_VERTICAL_REFRESH:
        return display.refreshRate;
    default:
        return 0;
    }
}

void deleteDisplayContext(DeviceContext context)
{
    delete static_cast<DisplayContext*>(context);
}

MonitorDeviceList openMonitorDeviceList()
{
    auto* list = new MonitorList;
    for (const OutputRecord& record : posix::threadSnapshot())
        if (record.hasMonitor)
            list->devices.push_back(MonitorKey{record.edid});
    return list;
}

bool enumMonitorDevice(MonitorDeviceList list, unsigned int index, MonitorDeviceKey& key)
{
    const auto* devices = static_cast<const MonitorList*>(list);
    if (!devices || index >= devices->devices.size())
        return false;
    key = new MonitorKey(devices->devices[index]);
    return true;
}

RegistryValueResult enumRegistryValue(MonitorDeviceKey key, unsigned int index, char* name, unsigned int& nameLength,
                                      unsigned char* data, unsigned int& dataLength)
{
    const auto* monitor = static_cast<const MonitorKey*>(key);
    if (!monitor)
        return REGISTRY_VALUE_FAILED;
    if (index > 0 || monitor->edid.empty())
        return REGISTRY_VALUE_NO_MORE_ITEMS;
    // As RegEnumValueA: the name needs room for its NUL, the data must fit whole.
    if (!name || !data)
        return REGISTRY_VALUE_FAILED;
    if (nameLength < sizeof EDID_VALUE_NAME || monitor->edid.size() > dataLength)
        return REGISTRY_VALUE_MORE_DATA;
    std::memcpy(name, EDID_VALUE_NAME, sizeof EDID_VALUE_NAME);
    nameLength = sizeof EDID_VALUE_NAME - 1;
    std::memcpy(data, monitor->edid.data(), monitor->edid.size());
    dataLength = static_cast<unsigned int>(monitor->edid.size());
    return REGISTRY_VALUE_READ;
}

void closeMonitorDeviceKey(MonitorDeviceKey key)
{
    delete static_cast<MonitorKey*>(key);
}

void closeMonitorDeviceList(MonitorDeviceList list)
{
    delete static_cast<MonitorList*>(list);
}

} // namespace holvek::platform
