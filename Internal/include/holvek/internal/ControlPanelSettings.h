#pragma once

#include "holvek/internal/InternalExport.h"
#include "holvek/internal/SettingsBase.h"

namespace holvek::internal
{

/// The control-panel section (Settings/Software/ControlPanel): the size of the control panel
/// window and where it is placed on the screen.
///
/// Thread safety: single-thread: a section and every copy that shares its XML document belong to
/// one thread at a time (the document is not locked).
class HV_INTERNAL_API ControlPanelSettings : public SettingsBase
{
public:
    /// A pair of integers: a size in pixels or a position on the screen.
    struct IntegerPoint
    {
        /// (0, 0), or the given values.
        ///@{
        IntegerPoint() : x(0), y(0) {}
        IntegerPoint(int pointX, int pointY) : x(pointX), y(pointY) {}
        ///@}

        /// Exact comparison of both values.
        ///@{
        bool operator==(const IntegerPoint& other) const { return x == other.x && y == other.y; }
        bool operator!=(const IntegerPoint& other) const { return !(*this == other); }
        ///@}

        /// Width and height, or horizontal and vertical position, pixels.
        ///@{
        int x;
        int y;
        ///@}
    };

    /// XML "center" and "point" (exact case); any other text reads as LOCATION_MODE_INVALID,
    /// which is written back as "center".
    enum LocationMode : int
    {
        LOCATION_MODE_INVALID = -1,
        LOCATION_MODE_CENTER = 0,
        LOCATION_MODE_POINT = 1
    };

    /// Default values, not dirty; the document is not owned.
    explicit ControlPanelSettings(TiXmlDocument* document);

    bool load() override;
    bool save() override;
    /// Has no built-in defaults: does nothing and returns false.
    bool loadFromDefault();

    /// Each setter marks the section dirty only when the value changes.
    ///@{
    void setSize(const IntegerPoint& size);
    const IntegerPoint& getSize() const;
    void setLocation(const IntegerPoint& location);
    const IntegerPoint& getLocation() const;
    void setLocationMode(LocationMode mode);
    LocationMode getLocationMode() const;
    ///@}

private:
    static const char* convertLocationModeToString(LocationMode mode);
    static LocationMode convertStringToLocationMode(const char* text);

    IntegerPoint m_size;
    LocationMode m_locationMode;
    IntegerPoint m_location;
};

} // namespace holvek::internal
