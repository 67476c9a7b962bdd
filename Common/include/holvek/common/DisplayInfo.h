#pragma once

#include "holvek/common/CommonExport.h"
#include "holvek/common/Matrix4.h"
#include "holvek/common/Vector3.h"

#include <cstdint>

namespace holvek::system
{
class SystemClient;
} // namespace holvek::system

namespace holvek::common
{

/// The placement a display gets when the display settings hold no entry for it (or cannot be read):
/// centred below and in front of the tracker, tilted back by 60 degrees, with the active area of the
/// stereo display. Fields as in DisplayInfo::Display: metres, degrees about the tracker's X and Y axes.
///
/// Thread safety: constants only: any thread.
struct DefaultDisplayPlacement
{
    /// Centre of the display relative to the tracker, metres (x, y, z).
    static constexpr float OFFSET[3] = {0.0f, -0.345f, -0.222f};
    /// Rotation about the tracker's X and Y axes, degrees.
    static constexpr float ANGLE[2] = {-60.0f, 0.0f};
    /// Width of the active area, metres.
    static constexpr float PHYSICAL_WIDTH = 0.525f;
    /// Height of the active area, metres.
    static constexpr float PHYSICAL_HEIGHT = 0.297f;
};

/// A snapshot of the displays attached to the desktop, taken once at construction: each display's
/// desktop rectangle, refresh rate, the operating system's adapter and monitor strings, the identity
/// read from its EDID, whether that identity is an accepted stereo display, and its placement
/// relative to the tracker from the display settings. Queries are const and never allocate.
///
/// Thread safety: a built snapshot is read-only: its const queries may run on any threads at once.
/// Build snapshots on one thread at a time: building reads the display settings and asks the window
/// system and the display's system service.
class HV_COMMON_API DisplayInfo
{
public:
    /// The capacity of the table and of the text fields of a Display, terminator included.
    ///@{
    static constexpr int MAX_NUM_DISPLAYS = 128;
    static constexpr int DEVICE_NAME_MAX_LENGTH = 32;
    static constexpr int DEVICE_STRING_MAX_LENGTH = 128;
    static constexpr int DEVICE_ID_MAX_LENGTH = 128;
    static constexpr int DEVICE_KEY_MAX_LENGTH = 128;
    static constexpr int MONITOR_DEVICE_NAME_MAX_LENGTH = 32;
    ///@}

    /// One display. A plain record: all zero is the empty state; every character array is
    /// NUL-terminated.
    struct Display
    {
        /// The EDID manufacturer code and model number are on the accepted list of the settings.
        bool isHolvekDisplay;

        /// Identity decoded from the monitor's EDID block.
        ///@{
        char manufacturerCode[4];      ///< three letters, e.g. "ABC"
        char modelNumber[5];           ///< product code as four upper-case hex digits
        std::uint32_t serialNumber;    ///< bytes 12..15, little-endian
        bool isWeekOfManufactureValid; ///< the week byte lies in 1..54
        int weekOfManufacture;         ///< set only when valid
        int isYearOfManufacture;       ///< 0 when the week byte is 0xFF (a model year)
        int yearOfManufacture;         ///< year byte + 1990
        int edidVersion;
        int edidRevision;
        int isDigitalInput;         ///< bit 7 of the video input byte
        int colorBitDepth;          ///< 0 undefined, 1..6 = 6..16 bits per primary
        int digitalInterface;       ///< 0 undefined, 1 DVI, 2 HDMI-a, 3 HDMI-b, 4 MDDI, 5 DisplayPort
        bool hasSerialNumberString; ///< descriptor tag 0xFF
        char serialNumberString[14];
        bool hasDataString; ///< descriptor tag 0xFE
        char dataString[14];
        bool hasProductName; ///< descriptor tag 0xFC
        char productName[14];
        ///@}

        /// 1-based number in enumeration order; the key of the display's settings entry.
        int displayId;

        /// Rectangle on the virtual desktop (pixels) and the current mode's refresh rate (Hz).
        ///@{
        int x;
        int y;
        int width;
        int height;
        float physicalWidth;  ///< metres
        float physicalHeight; ///< metres
        int refreshRate;
        ///@}

        /// Placement relative to the tracker: centre position (metres) and the rotation about the
        /// tracker's X axis (angle[0]) and Y axis (angle[1]), degrees.
        ///@{
        float offset[3];
        float angle[2];
        ///@}

        /// The operating system's identification of the adapter and of the monitor on it.
        ///@{
        int adapterIndex;
        char adapterDeviceName[DEVICE_NAME_MAX_LENGTH];
        char adapterDeviceString[DEVICE_STRING_MAX_LENGTH];
        char adapterDeviceId[DEVICE_ID_MAX_LENGTH];
        char adapterDeviceKey[DEVICE_KEY_MAX_LENGTH];
        int monitorIndex;
        char monitorDeviceName[DEVICE_NAME_MAX_LENGTH];
        char monitorDeviceString[DEVICE_STRING_MAX_LENGTH];
        ///@}

        /// "MONITOR\" + manufacturer code + product code + "\" + further text.
        ///@{
        char monitorDeviceId[DEVICE_ID_MAX_LENGTH];
        char monitorDeviceKey[DEVICE_KEY_MAX_LENGTH];
        ///@}

        /// The name under which a device context of this display is created.
        char monitorInfoDeviceName[MONITOR_DEVICE_NAME_MAX_LENGTH];
    };

    /// Creates the system client (none when its library is missing), enumerates the displays and
    /// reads the display settings. That read can write to disk: without a settings file in the user's
    /// profile, the machine-wide one is copied there (and an unreadable per-user file is kept beside
    /// the copy as Settings.xml.bak).
    DisplayInfo();

    /// Copies the table and the count. The copy creates its own system client, so each object
    /// destroys only the client it created.
    DisplayInfo(const DisplayInfo& other);

    /// Destroys the system client, if any.
    ~DisplayInfo();

    /// Copies the table and the count; this object keeps its own system client.
    DisplayInfo& operator=(const DisplayInfo& other);

    /// The number of displays in the snapshot, 0 to MAX_NUM_DISPLAYS.
    int getNumDisplays() const;

    /// The record at index, or null when index < 0 or index >= getNumDisplays().
    const Display* getDisplay(int index) const;

    /// The first record whose rectangle contains the desktop point, or null.
    const Display* getDisplay(int x, int y) const;

    /// Index of the first record with x <= px < x + width and y <= py < y + height; -1 when none.
    int getDisplayIndex(int x, int y) const;

    /// False without a system client; otherwise the client's answer to its hardware query.
    bool isHolvekHardwarePresent() const;

    /// Rotation (zero translation) that turns tracker space so that the direction from the tracker
    /// origin to the display centre becomes -z: upper-left 3x3 =
    /// Matrix3::FromEulerAnglesZYX(0, atan2(offset.x, -offset.z), -atan2(offset.y, -offset.z)).
    /// The identity for a null display.
    static Matrix4 getTrackerToCameraSpaceTransform(const Display* display);

    /// Tracker-space offset (metres) of the centre of a viewport at desktop position (x, y) with the
    /// given pixel size from the display centre: X' * (u * physicalWidth) + Y' * (v * physicalHeight),
    /// where X', Y' are the display's rotated axes and u, v the centre's offset in display widths and
    /// heights (v upwards). The zero vector for a null display or one without a pixel size.
    static Vector3 getViewportOffset(const Display* display, int x, int y, int width, int height);

private:
    Display m_displays[MAX_NUM_DISPLAYS];
    int m_numDisplays;
    holvek::system::SystemClient* m_systemClient;
};

} // namespace holvek::common
