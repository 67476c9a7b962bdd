#include "DisplaySnapshot.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace holvek::platform::posix
{

namespace
{

// The monitor's plug-and-play id as Windows builds it from the EDID: the three manufacturer
// letters and the product code in upper-case hex ("ABC1234"); "Default_Monitor" without EDID.
std::string plugAndPlayId(const std::vector<unsigned char>& edid)
{
    if (edid.size() < 12)
        return "Default_Monitor";
    char id[8];
    id[0] = static_cast<char>(((edid[8] >> 2) & 0x1F) + 0x40);
    id[1] = static_cast<char>((((edid[8] & 0x03) << 3) | (edid[9] >> 5)) + 0x40);
    id[2] = static_cast<char>((edid[9] & 0x1F) + 0x40);
    std::snprintf(id + 3, sizeof id - 3, "%.2X%.2X", edid[11], edid[10]);
    return id;
}

// $HOLVEK_DRM_ROOT when set, else /sys/class/drm.
std::string drmRoot()
{
    const char* root = std::getenv("HOLVEK_DRM_ROOT");
    return root && *root ? root : "/sys/class/drm";
}

// Physical size (mm) from an EDID block: the first detailed timing's image size, else the basic
// size in centimetres. Zeros when the block holds neither.
void edidPhysicalSize(const std::vector<unsigned char>& edid, int& widthMm, int& heightMm)
{
    widthMm = 0;
    heightMm = 0;
    // First detailed timing (bytes 54..71): a non-zero pixel clock marks a timing, whose bytes
    // 12..14 hold the image size in millimetres.
    if (edid.size() >= 72 && (edid[54] | edid[55]) != 0)
    {
        widthMm = edid[66] | ((edid[68] & 0xF0) << 4);
        heightMm = edid[67] | ((edid[68] & 0x0F) << 8);
    }
    if ((widthMm == 0 || heightMm == 0) && edid.size() >= 23)
    {
        widthMm = edid[21] * 10;
        heightMm = edid[22] * 10;
    }
}

} // namespace

bool containsPoint(const OutputRecord& record, int x, int y)
{
    // In 64 bits: a rectangle that ends at the top of the int range must not overflow.
    const DisplayMode& mode = record.mode;
    return record.hasMode && x >= mode.x && x < static_cast<long long>(mode.x) + mode.width && y >= mode.y &&
           y < static_cast<long long>(mode.y) + mode.height;
}

std::size_t cardPrefixLength(const std::string& name)
{
    if (name.compare(0, 4, "card") != 0)
        return 0;
    std::size_t digits = 4;
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits])))
        ++digits;
    return digits > 4 && digits < name.size() && name[digits] == '-' ? digits + 1 : 0;
}

std::string comparableConnectorName(const std::string& name)
{
    std::string rest = name.substr(cardPrefixLength(name));
    for (const char* typed : {"HDMI-A-", "HDMI-B-"})
        if (rest.compare(0, 7, typed) == 0)
            rest = "HDMI-" + rest.substr(7);
    std::string comparable;
    for (char c : rest)
        if (c != '-')
            comparable += c;
    return comparable;
}

int edidRefreshRate(const std::vector<unsigned char>& edid, int width, int height)
{
    if (edid.size() < 72)
        return 0;
    const unsigned char* t = edid.data() + 54;
    double pixelClock = (t[0] | (t[1] << 8)) * 10000.0;
    int active = t[2] | ((t[4] & 0xF0) << 4);
    int blank = t[3] | ((t[4] & 0x0F) << 8);
    int activeLines = t[5] | ((t[7] & 0xF0) << 4);
    int blankLines = t[6] | ((t[7] & 0x0F) << 8);
    double total = static_cast<double>(active + blank) * static_cast<double>(activeLines + blankLines);
    if (pixelClock <= 0.0 || total <= 0.0 || active != width || activeLines != height)
        return 0;
    return static_cast<int>(std::lround(pixelClock / total));
}

namespace
{

// Turns the sources into records: adapter and monitor strings, state flags, physical sizes.
DisplaySnapshot makeSnapshot(std::vector<OutputSource> sources)
{
    DisplaySnapshot snapshot;
    snapshot.reserve(sources.size());
    bool primaryGiven = false;
    for (OutputSource& source : sources)
    {
        OutputRecord record;
        copyText(record.adapter.deviceName, source.connector);
        copyText(record.adapter.deviceString, source.description);
        copyText(record.adapter.deviceId, source.adapterId);
        copyText(record.adapter.deviceKey, source.adapterKey);
        record.hasMode = source.driven && source.hasMode;
        record.mode = source.mode;
        if (source.driven)
            record.adapter.stateFlags |= DISPLAY_DEVICE_STATE_ATTACHED_TO_DESKTOP;
        if (!primaryGiven && containsPoint(record, 0, 0))
        {
            record.adapter.stateFlags |= DISPLAY_DEVICE_STATE_PRIMARY_DEVICE;
            primaryGiven = true;
        }
        record.hasMonitor = source.connected;
        if (source.connected)
        {
            copyText(record.monitor.deviceName, source.connector + "\\Monitor0");
            copyText(record.monitor.deviceString, "Monitor on " + source.connector);
            copyText(record.monitor.deviceId, "MONITOR\\" + plugAndPlayId(source.edid) + "\\" + source.connector);
            copyText(record.monitor.deviceKey, source.monitorKey);
            record.monitor.stateFlags = DISPLAY_DEVICE_STATE_MONITOR_ATTACHED;
            if (source.driven)
                record.monitor.stateFlags |= DISPLAY_DEVICE_STATE_MONITOR_ACTIVE;
        }
        record.widthMm = source.widthMm;
        record.heightMm = source.heightMm;
        if (record.widthMm <= 0 || record.heightMm <= 0)
            edidPhysicalSize(source.edid, record.widthMm, record.heightMm);
        record.edid = std::move(source.edid);
        snapshot.push_back(std::move(record));
    }
    return snapshot;
}

} // namespace

DisplaySnapshot takeDisplaySnapshot()
{
    std::vector<OutputSource> outputs;
    if (!readX11Outputs(outputs))
        return makeSnapshot(readDrmConnectors(drmRoot()));
    // Some X drivers publish no EDID property; the kernel's connector of the same name has it.
    bool missing = false;
    for (const OutputSource& output : outputs)
        missing = missing || output.edid.empty();
    if (missing)
    {
        std::vector<OutputSource> connectors = readDrmConnectors(drmRoot());
        for (OutputSource& output : outputs)
        {
            if (!output.edid.empty())
                continue;
            std::string name = comparableConnectorName(output.connector);
            for (OutputSource& connector : connectors)
            {
                if (!connector.edid.empty() && comparableConnectorName(connector.connector) == name)
                {
                    output.edid = connector.edid;
                    output.monitorKey = connector.monitorKey;
                    break;
                }
            }
        }
    }
    return makeSnapshot(std::move(outputs));
}

namespace
{

struct ThreadSnapshot
{
    bool taken = false;
    DisplaySnapshot outputs;
};

// One per thread, so that walks on different threads never share state and need no lock.
ThreadSnapshot& threadState()
{
    thread_local ThreadSnapshot state;
    return state;
}

} // namespace

DisplaySnapshot& threadSnapshot()
{
    ThreadSnapshot& state = threadState();
    if (!state.taken)
        return refreshThreadSnapshot();
    return state.outputs;
}

DisplaySnapshot& refreshThreadSnapshot()
{
    ThreadSnapshot& state = threadState();
    state.outputs = takeDisplaySnapshot();
    state.taken = true;
    return state.outputs;
}

} // namespace holvek::platform::posix
