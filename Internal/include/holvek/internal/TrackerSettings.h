#pragma once

#include "holvek/internal/InternalExport.h"
#include "holvek/internal/SettingsBase.h"

#include <string>
#include <utility>
#include <vector>

class TiXmlElement;

namespace holvek::internal
{

// The tracker section (Settings/Hardware/Tracker): the tracker devices with the plug-in that
// drives each on each platform, the targets of each device with their base pose, and which
// device target plays the head, primary and secondary role by default.
class HV_INTERNAL_API TrackerSettings : public SettingsBase
{
public:
    // The role of a target; XML "HEAD", "PRIMARY", "SECONDARY" (exact case).
    enum TrackerTargetType : int
    {
        TARGET_TYPE_INVALID = -1,
        TARGET_TYPE_HEAD = 0,
        TARGET_TYPE_PRIMARY = 1,
        TARGET_TYPE_SECONDARY = 2
    };

    // XML "Win32", "Win64", "Linux" (exact case).
    enum TrackerPluginPlatform : int
    {
        PLUGIN_PLATFORM_INVALID = -1,
        PLUGIN_PLATFORM_WIN32 = 0,
        PLUGIN_PLATFORM_WIN64 = 1,
        PLUGIN_PLATFORM_LINUX = 2
    };

    // The plug-in library names of a device on one platform.
    class HV_INTERNAL_API TrackerPluginInfo
    {
    public:
        TrackerPluginInfo();

        void setPlatform(TrackerPluginPlatform platform);
        TrackerPluginPlatform getPlatform() const;
        // A null name keeps the old one.
        void setDebugName(const char* name);
        const char* getDebugName() const;
        void setReleaseName(const char* name);
        const char* getReleaseName() const;

    private:
        TrackerPluginPlatform m_platform;
        std::string m_debugName;
        std::string m_releaseName;
    };

    // A tracked object of a device and its base pose. A new record has zero position and the
    // identity rotation, as a record read from a file without them.
    class HV_INTERNAL_API TrackerTargetInfo
    {
    public:
        TrackerTargetInfo();

        // A null name keeps the old one.
        void setName(const char* name);
        const char* getName() const;
        void setDeviceName(const char* name);
        const char* getDeviceName() const;
        void setId(int id);
        int getId() const;
        void setType(TrackerTargetType type);
        TrackerTargetType getType() const;
        void setPosition(const float* const position); // 3 floats
        void getPosition(float* const position) const; // 3 floats
        void setRotation(const float* const rotation); // 9 floats, row-major
        void getRotation(float* const rotation) const; // 9 floats, row-major
        // 16 floats, row-major for column vectors: rotation in the upper-left block, position in
        // the last column, last row 0, 0, 0, 1.
        void getTransform(float* const transform) const;

        // The target's pose filter, the attributes of its Filter element as text in document
        // order ("type" and the filter's settings; the tracker system reads them). A record without
        // any has no Filter element and keeps the target's default filter.
        // Replaces the value of an attribute of that name, or appends one; null is refused.
        void setFilterAttribute(const char* name, const char* value);
        // Null when there is no attribute of that name.
        const char* getFilterAttribute(const char* name) const;
        unsigned int getNumFilterAttributes() const;
        // index below the count.
        const char* getFilterAttributeName(unsigned int index) const;
        const char* getFilterAttributeValue(unsigned int index) const;
        void removeFilterAttributes();

    private:
        std::string m_name;
        std::string m_deviceName;
        int m_id;
        TrackerTargetType m_type;
        float m_position[3];
        float m_rotation[9];
        std::vector<std::pair<std::string, std::string>> m_filterAttributes;
    };

    // A tracker device: its base pose, one plug-in entry per platform and its targets. A new
    // record has zero position and the identity rotation.
    class HV_INTERNAL_API TrackerDeviceInfo
    {
    public:
        TrackerDeviceInfo();

        void setName(const char* name); // a null name keeps the old one
        const char* getName() const;
        void setPosition(const float* const position);
        void getPosition(float* const position) const;
        void setRotation(const float* const rotation);
        void getRotation(float* const rotation) const;
        void getTransform(float* const transform) const; // as TrackerTargetInfo::getTransform

        // Stored in the slot of info's platform; an entry for no known platform is ignored.
        void setTrackerPluginInfo(const TrackerPluginInfo& info);
        // platform 0, 1 or 2; any other value gives the Win32 slot.
        const TrackerPluginInfo& getTrackerPluginInfo(TrackerPluginPlatform platform) const;
        // The library the tracker system loads: the release name of the Win32 entry; on Linux the
        // release name of the Linux entry when it has one, else that of the Win32 entry.
        const char* getPluginName() const;

        void addTrackerTargetInfo(const TrackerTargetInfo& info);
        // index below getNumTrackerTargetInfos(); a record with default values otherwise.
        const TrackerTargetInfo& getTrackerTargetInfo(unsigned int index) const;
        unsigned int getNumTrackerTargetInfos() const;
        void removeAllTrackerTargetInfos();

    private:
        std::string m_name;
        float m_position[3];
        float m_rotation[9];
        TrackerPluginInfo m_pluginInfos[3];
        std::vector<TrackerTargetInfo> m_targetInfos;
    };

    explicit TrackerSettings(TiXmlDocument* document);

    bool load() override;
    bool save() override;
    // Has no built-in defaults: does nothing and returns false.
    bool loadFromDefault();

    unsigned int getNumDevices() const;
    bool getDeviceByIndex(unsigned int index, TrackerDeviceInfo& info) const;
    // The first device whose name equals name exactly.
    bool getDevice(const char* name, TrackerDeviceInfo& info) const;
    // Appends a copy; devices of the same name are allowed (lookups then find the first).
    bool addDevice(const TrackerDeviceInfo& info);
    bool removeDeviceByIndex(unsigned int index);
    bool removeDevice(const char* name);
    // Replaces the first device of that name with info; false when there is none.
    bool updateDevice(const char* name, const TrackerDeviceInfo& info);

    // Copies info into the default slot of type (0..2); does not mark dirty.
    void setDefaultTargetInfo(TrackerTargetType type, const TrackerTargetInfo& info);
    // False when the slot was never defined (its type field is still -1).
    bool getDefaultTrackerTargetInfo(TrackerTargetType type, TrackerTargetInfo& info) const;

    void setTrackerServerHidden(bool hidden); // does not mark dirty
    bool isTrackerServerHidden() const;

private:
    int findDeviceIndex(const char* name) const;
    void readTrackerDevice(TiXmlElement* element, TrackerDeviceInfo& info);
    void writeTrackerDevice(TiXmlElement* element, const TrackerDeviceInfo& info);
    void readTrackerPlugin(TiXmlElement* element, TrackerPluginInfo& info);
    void writeTrackerPlugin(TiXmlElement* element, const TrackerPluginInfo& info);
    void readTrackerTarget(TiXmlElement* element, TrackerTargetInfo& info);
    void writeTrackerTarget(TiXmlElement* element, const TrackerTargetInfo& info);
    void readDefaultTrackerTarget(TiXmlElement* element, const char* type);
    void writeDefaultTrackerTargets(TiXmlElement* element);

    static const char* convertTargetTypeToString(TrackerTargetType type);
    static TrackerTargetType convertStringToTargetType(const char* text);
    static const char* convertPluginPlatformToString(TrackerPluginPlatform platform);
    static TrackerPluginPlatform converStringToPluginPlatform(const char* text);

    TrackerTargetInfo m_defaultTargetInfos[3];
    std::vector<TrackerDeviceInfo> m_deviceInfos;
    bool m_trackerServerHidden;
};

} // namespace holvek::internal
