#pragma once

#include "holvek/internal/InternalExport.h"
#include "holvek/internal/SettingsBase.h"

#include <string>

class TiXmlElement;

namespace holvek::internal
{

/// The calibration section (Settings/Hardware/Calibration): how the tracking cameras are
/// calibrated and driven, and the camera sensor settings for the stylus and the glasses.
///
/// Thread safety: single-thread: a section and every copy that shares its XML document belong to
/// one thread at a time (the document is not locked).
class HV_INTERNAL_API CalibrationSettings : public SettingsBase
{
public:
    /// Camera sensor settings. Valid when exposure is 1..480, illumination 0..15 and threshold
    /// 3..250, bounds included.
    struct SensorData
    {
        /// Exposure time, 1 to 480.
        int exposure;
        /// Illumination level, 0 to 15.
        int illumination;
        /// Detection threshold, 3 to 250.
        int threshold;
    };

    /// Default values, not dirty; the document is not owned.
    explicit CalibrationSettings(TiXmlDocument* document);

    bool load() override;
    bool save() override;
    /// Has no built-in defaults: does nothing and returns false.
    bool loadFromDefault();

    /// Automatic calibration, client pinging and the rate, read and set; each setter always marks the
    /// section dirty.
    ///@{
    void setAuto(bool automatic);
    bool isAuto() const;
    void setClientPinging(bool pinging);
    bool isClientPinging() const;
    void setRate(int rate); ///< milliseconds
    int getRate() const;
    ///@}

    /// "KALMAN" or "HEURISTIC" in any letter case, stored in upper case; other names are ignored.
    ///@{
    void setStylusAlgorithm(const char* algorithm);
    const char* getStylusAlgorithm() const;
    ///@}

    /// Store data and return true when it is valid; otherwise keep the old record and return
    /// false. Neither marks the section dirty.
    ///@{
    bool setStylusSensorData(const SensorData& data);
    bool setGlassesSensorData(const SensorData& data);
    void getStylusSensorData(SensorData& data) const;
    void getGlassesSensorData(SensorData& data) const;
    ///@}

private:
    void readSensorData(TiXmlElement* element, SensorData& data);
    void writeSensorData(TiXmlElement* element, const SensorData& data);
    bool verifyAndSetSensorData(const SensorData& source, SensorData& target);

    bool m_auto;
    bool m_clientPinging;
    int m_rate;
    std::string m_stylusAlgorithm;
    SensorData m_stylusSensorData;
    SensorData m_glassesSensorData;
};

} // namespace holvek::internal
