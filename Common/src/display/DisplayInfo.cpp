/*
 * Takes a snapshot of the attached displays at construction and answers queries from that table
 * afterwards, so later display changes do not show. The constructor first enumerates the displays
 * and then merges in their settings. Each object also holds a system client of its own, used for
 * the hardware query, which is null when creation failed.
 */
#include "holvek/common/DisplayInfo.h"

#include "DisplayEnumeration.h"
#include "SystemClientLibrary.h"

#include "holvek/shared/NoThrow.h"
#include "holvek/system/SystemClient.h"

#include <cstring>

namespace holvek::common
{

namespace
{

constexpr const char* CLIENT_NAME = "DisplayInfo";

system::SystemClient* createClient()
{
    return shared::noThrow<system::SystemClient*>(nullptr, []
                                                  { return SystemClientLibrary::shared().createClient(CLIENT_NAME); });
}

} // namespace

DisplayInfo::DisplayInfo() : m_displays{}, m_numDisplays(0), m_systemClient(createClient())
{
    // Captured by reference and kept current by the enumeration, so it is still right when an
    // exception ends the walk early.
    int count = 0;
    const bool complete = shared::noThrow(false,
                                          [&]
                                          {
                                              display::enumerateDisplays(m_displays, MAX_NUM_DISPLAYS, count);
                                              // Must follow the enumeration, since settings are
                                              // looked up by the displayId and EDID identity it
                                              // fills in.
                                              display::applyDisplaySettings(m_displays, count);
                                              return true;
                                          });
    // Out of memory in the middle of the walk: keep the complete records, the rest stays empty.
    if (!complete)
        std::memset(static_cast<void*>(m_displays + count), 0, sizeof(Display) * (MAX_NUM_DISPLAYS - count));
    m_numDisplays = count;
}

// Copies the table but creates a separate client: the destructor destroys its client, so a shared
// one would be destroyed twice.
DisplayInfo::DisplayInfo(const DisplayInfo& other)
    : m_displays{}, m_numDisplays(other.m_numDisplays), m_systemClient(createClient())
{
    std::memcpy(static_cast<void*>(m_displays), other.m_displays, sizeof m_displays);
}

DisplayInfo::~DisplayInfo()
{
    if (m_systemClient)
        SystemClientLibrary::shared().destroyClient(m_systemClient);
}

DisplayInfo& DisplayInfo::operator=(const DisplayInfo& other)
{
    // Guards memcpy against overlapping ranges. The client is left alone, as it does not depend on
    // the table.
    if (this != &other)
    {
        std::memcpy(static_cast<void*>(m_displays), other.m_displays, sizeof m_displays);
        m_numDisplays = other.m_numDisplays;
    }
    return *this;
}

int DisplayInfo::getNumDisplays() const
{
    return m_numDisplays;
}

const DisplayInfo::Display* DisplayInfo::getDisplay(int index) const
{
    if (index < 0 || index >= m_numDisplays)
        return nullptr;
    return &m_displays[index];
}

const DisplayInfo::Display* DisplayInfo::getDisplay(int x, int y) const
{
    // A point outside every display gives index -1, which the index overload turns into null.
    return getDisplay(getDisplayIndex(x, y));
}

int DisplayInfo::getDisplayIndex(int x, int y) const
{
    for (int i = 0; i < m_numDisplays; ++i)
    {
        // Left and top edges are inside, right and bottom are not: a display at x = 1920 with
        // width 1920 covers 1920 to 3839. Where rectangles overlap, the lowest index wins.
        const Display& display = m_displays[i];
        // Differences rather than sums, so that a rectangle near INT_MAX cannot overflow.
        if (x >= display.x && y >= display.y && static_cast<long long>(x) - display.x < display.width &&
            static_cast<long long>(y) - display.y < display.height)
            return i;
    }
    return -1;
}

bool DisplayInfo::isHolvekHardwarePresent() const
{
    if (!m_systemClient)
        return false;
    bool present = false;
    return shared::noThrow(false, [&] { return m_systemClient->isHardwarePresent(present); });
}

} // namespace holvek::common
