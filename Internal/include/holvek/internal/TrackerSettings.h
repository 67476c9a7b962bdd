#pragma once

#include "holvek/internal/InternalExport.h"
#include "holvek/internal/SettingsBase.h"

#include <string>
#include <utility>
#include <vector>

class TiXmlElement;

namespace holvek::internal
{

/// The tracker section (Settings/Hardware/Tracker): the tracker devices with the plug-in that
/// drives each on each platform, the targets of each device with their base pose, and which device
/// target plays the head, primary and secondary role by default.
///
/// Thread safety: single-thread: a section and every copy that shares its XML document belong to
/// one thread at a time (the document is not locked); the record classes are plain values.
class HV_INTERNAL_API TrackerSettings : public SettingsBase
{
public:
    /// The role of a target; XML "HEAD", "PRIMARY", "SECONDARY" (exact case).
    enum TrackerTargetType : int
    {
        TARGET_TYPE_INVALID = -1,
        TARGET_TYPE_HEAD = 0,
        TARGET_TYPE_PRIMARY = 1,
        TARGET_TYPE_SECONDARY = 2
    };

    /// The platform of a plug-in entry; XML "Win32", "Win64", "Linux" (exact case).
    enum TrackerPluginPlatform : int
    {
        PLUGIN_PLATFORM_INVALID = -1,
        PLUGIN_PLATFORM_WIN32 = 0,
        PLUGIN_PLATFORM_WIN64 = 1,
        PLUGIN_PLATFORM_LINUX = 2
    };

    /// The plug-in library names of a device on one platform.
    class HV_INTERNAL_API TrackerPluginInfo
    {
    public:
        /// No platform (PLUGIN_PLATFORM_INVALID), empty names.
        TrackerPluginInfo();

        /// The platform the entry is for; any value is stored.
        ///@{
        void setPlatform(TrackerPluginPlatform platform);
        TrackerPluginPlatform getPlatform() const;
        ///@}

        /// The library names of the debug and the release build; a null name keeps the old one.
        ///@{
        void setDebugName(const char* name);
        const char* getDebugName() const;
        void setReleaseName(const char* name);
        const char* getReleaseName() const;
        ///@}

    private:
        TrackerPluginPlatform m_platform;
        std::string m_debugName;
        std::string m_releaseName;
    };

    /// A tracked object of a device and its base pose. A new record has zero position and the
    /// identity rotation, as a record read from a file without them.
    ///
    /// It also carries the target's pose filter: the attributes of its Filter element as text in
    /// document order ("type" and the filter's settings; the tracker system reads them). A record
    /// without any has no Filter element and keeps the target's default filter.
    class HV_INTERNAL_API TrackerTargetInfo
    {
    public:
        /// Empty names, id -1, TARGET_TYPE_INVALID, zero position, identity rotation.
        TrackerTargetInfo();

        /// The target's name and its device's name; a null name keeps the old one.
        ///@{
        void setName(const char* name);
        const char* getName() const;
        void setDeviceName(const char* name);
        const char* getDeviceName() const;
        ///@}

        /// The id by which the plug-in device knows the target.
        ///@{
        void setId(int id);
        int getId() const;
        ///@}

        /// The role of the target.
        ///@{
        void setType(TrackerTargetType type);
        TrackerTargetType getType() const;
        ///@}

        /// The base position: 3 floats, metres.
        ///@{
        void setPosition(const float* const position); ///< 3 floats
        void getPosition(float* const position) const; ///< 3 floats
        ///@}

        /// The base rotation: 9 floats, row-major.
        ///@{
        void setRotation(const float* const rotation); ///< 9 floats, row-major
        void getRotation(float* const rotation) const; ///< 9 floats, row-major
        ///@}

        /// 16 floats, row-major for column vectors: rotation in the upper-left block, position in
        /// the last column, last row 0, 0, 0, 1.
        void getTransform(float* const transform) const;

        /// Replaces the value of an attribute of that name, or appends one; a null name or value is
        /// refused.
        void setFilterAttribute(const char* name, const char* value);
        /// The value of the attribute of that name; null when there is none.
        const char* getFilterAttribute(const char* name) const;
        /// How many Filter attributes the record holds.
        unsigned int getNumFilterAttributes() const;
        /// The name or value of the attribute at index, in document order; null for an index at or
        /// past the count.
        const char* getFilterAttributeName(unsigned int index) const;
        /// \copydoc getFilterAttributeName
        const char* getFilterAttributeValue(unsigned int index) const;
        /// Forgets every Filter attribute: the target keeps its default filter.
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

    /// A tracker device: its base pose, one plug-in entry per platform and its targets. A new
    /// record has zero position and the identity rotation.
    class HV_INTERNAL_API TrackerDeviceInfo
    {
    public:
        /// Empty name, zero position, identity rotation, empty plug-in entries, no targets.
        TrackerDeviceInfo();

        /// The device's name; a null name keeps the old one.
        ///@{
        void setName(const char* name); ///< a null name keeps the old one
        const char* getName() const;
        ///@}

        /// The base position: 3 floats, metres.
        ///@{
        void setPosition(const float* const position);
        void getPosition(float* const position) const;
        ///@}

        /// The base rotation: 9 floats, row-major.
        ///@{
        void setRotation(const float* const rotation);
        void getRotation(float* const rotation) const;
        ///@}

        /// The base pose as 16 floats, as TrackerTargetInfo::getTransform.
        void getTransform(float* const transform) const; ///< as TrackerTargetInfo::getTransform

        /// Stored in the slot of info's platform; an entry for no known platform is ignored.
        void setTrackerPluginInfo(const TrackerPluginInfo& info);
        /// The entry of platform 0, 1 or 2; any other value gives the Win32 slot.
        const TrackerPluginInfo& getTrackerPluginInfo(TrackerPluginPlatform platform) const;
        /// The library the tracker system loads: the release name of the Win32 entry; on Linux the
        /// release name of the Linux entry when it has one, else that of the Win32 entry.
        const char* getPluginName() const;

        /// Appends a copy of the target record.
        void addTrackerTargetInfo(const TrackerTargetInfo& info);
        /// The target record at an index below getNumTrackerTargetInfos(); a record with default
        /// values otherwise.
        const TrackerTargetInfo& getTrackerTargetInfo(unsigned int index) const;
        /// How many target records the device holds.
        unsigned int getNumTrackerTargetInfos() const;
        /// Forgets every target record.
        void removeAllTrackerTargetInfos();

    private:
        std::string m_name;
        float m_position[3];
        float m_rotation[9];
        TrackerPluginInfo m_pluginInfos[3];
        std::vector<TrackerTargetInfo> m_targetInfos;
    };

    /// Not dirty, no devices; the document is not owned and may be null.
    explicit TrackerSettings(TiXmlDocument* document);

    /// Reads the tracker section of the document; false when its element is missing.
    bool load() override;
    /// Writes the tracker section into the document and the document to its file; false without a
    /// document or when writing fails.
    bool save() override;
    /// Has no built-in defaults: does nothing and returns false.
    bool loadFromDefault();

    /// How many device records the section holds, in file order.
    unsigned int getNumDevices() const;
    /// Copies the device record at index into info; false, info unchanged, past the end.
    bool getDeviceByIndex(unsigned int index, TrackerDeviceInfo& info) const;
    /// The first device whose name equals name exactly; false, info unchanged, when there is none.
    bool getDevice(const char* name, TrackerDeviceInfo& info) const;
    /// Appends a copy and marks the section dirty; devices of the same name are allowed (lookups
    /// then find the first).
    bool addDevice(const TrackerDeviceInfo& info);
    /// Removes the device record at index and marks the section dirty; false past the end.
    bool removeDeviceByIndex(unsigned int index);
    /// Removes the first device of that name; false when there is none.
    bool removeDevice(const char* name);
    /// Replaces the first device of that name with info; false when there is none.
    bool updateDevice(const char* name, const TrackerDeviceInfo& info);

    /// Copies info into the default slot of type (0..2); does not mark dirty.
    void setDefaultTargetInfo(TrackerTargetType type, const TrackerTargetInfo& info);
    /// Copies the default slot of type into info; false when the slot was never defined (its type
    /// field is still -1).
    bool getDefaultTrackerTargetInfo(TrackerTargetType type, TrackerTargetInfo& info) const;

    /// The section's "tracking_server_hidden" attribute, read and written with the file (no part of
    /// the kit acts on it); the setter does not mark dirty.
    ///@{
    void setTrackerServerHidden(bool hidden); ///< does not mark dirty
    bool isTrackerServerHidden() const;
    ///@}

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
