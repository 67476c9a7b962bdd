/*
 * Keeps the calibration values in memory and moves them to and from the
 * Settings/Hardware/Calibration element of the shared XML document. Loading and saving hand a
 * lambda to the shared section helpers, which supply the element and receive the dirty flag;
 * stylus and glasses sensor values go through one common reader and writer. Setters touch only the
 * members, so a new value reaches the document when save() runs. Values from the file are taken as
 * they stand, while the algorithm and sensor setters check theirs first.
 */
#include "holvek/internal/CalibrationSettings.h"

#include "Assign.h"
#include "NoThrow.h"
#include "SectionIo.h"
#include "XmlValue.h"

#include "holvek/internal/StringUtil.h"
#include "holvek/internal/TiXmlUtil.h"

#include <tinyxml.h>

#include <vector>

namespace holvek::internal
{

namespace
{

const char* const KALMAN = "KALMAN";
const char* const HEURISTIC = "HEURISTIC";

} // namespace

// These starting values also serve as fallbacks: an integer or algorithm name that load() does not
// find keeps what is set here.
CalibrationSettings::CalibrationSettings(TiXmlDocument* document)
    : SettingsBase(document), m_auto(false), m_clientPinging(false), m_rate(-2),
      m_stylusAlgorithm(KALMAN), m_stylusSensorData{7, 0, 200}, m_glassesSensorData{25, 15, 200}
{
}

// Changes nothing; the starting values come from the constructor.
bool CalibrationSettings::loadFromDefault()
{
    return false;
}

bool CalibrationSettings::load()
{
    return detail::loadSection(
        m_document, {"Settings", "Hardware", "Calibration"}, m_dirty,
        [&](TiXmlElement* calibration)
        {
            // A missing boolean attribute reads as false, so unlike the integers below these two
            // flags do not keep their earlier value.
            TiXmlUtil::getAttribute(calibration, "auto_recalibrate", m_auto);
            TiXmlUtil::getAttribute(calibration, "client_pinging", m_clientPinging);
            // The lookup gives null when Rate is missing, and the accessor ignores a null element,
            // so m_rate then stays as it was.
            TiXmlUtil::getAttribute(TiXmlUtil::getChildElement(calibration, "Rate", false), "milli_seconds", m_rate);
            if (TiXmlElement* stylus = TiXmlUtil::getChildElement(calibration, "Stylus", false))
            {
                // Taken as written: loaded names and sensor values are not checked.
                if (const char* algorithm = stylus->Attribute("algorithm"))
                    m_stylusAlgorithm = algorithm;
                readSensorData(stylus, m_stylusSensorData);
            }
            // Needs no null check of its own, since a missing Glasses element passes through as
            // null and leaves the data unchanged.
            readSensorData(TiXmlUtil::getChildElement(calibration, "Glasses", false), m_glassesSensorData);
        });
}

bool CalibrationSettings::save()
{
    return detail::saveSection(
        m_document, {"Settings", "Hardware", "Calibration"}, m_dirty,
        [&](TiXmlElement* calibration)
        {
            TiXmlUtil::setAttribute(calibration, "auto_recalibrate", m_auto);
            TiXmlUtil::setAttribute(calibration, "client_pinging", m_clientPinging);
            // Lookups while saving pass true, so a document without these child elements gains
            // them.
            detail::setIntAttribute(TiXmlUtil::getChildElement(calibration, "Rate", true), "milli_seconds", m_rate);
            TiXmlElement* stylus = TiXmlUtil::getChildElement(calibration, "Stylus", true);
            detail::setTextAttribute(stylus, "algorithm", m_stylusAlgorithm.c_str());
            writeSensorData(stylus, m_stylusSensorData);
            writeSensorData(TiXmlUtil::getChildElement(calibration, "Glasses", true), m_glassesSensorData);
        });
}

// Each attribute is read by itself: with only "threshold" present, exposure and illumination keep
// their values.
void CalibrationSettings::readSensorData(TiXmlElement* element, SensorData& data)
{
    TiXmlUtil::getAttribute(element, "exposure", data.exposure);
    TiXmlUtil::getAttribute(element, "illumination", data.illumination);
    TiXmlUtil::getAttribute(element, "threshold", data.threshold);
}

void CalibrationSettings::writeSensorData(TiXmlElement* element, const SensorData& data)
{
    detail::setIntAttribute(element, "exposure", data.exposure);
    detail::setIntAttribute(element, "illumination", data.illumination);
    detail::setIntAttribute(element, "threshold", data.threshold);
}

// Accepts or refuses the record as a whole. Exposure must be 1 to 480, illumination 0 to 15 and
// threshold 3 to 250, ends included; a threshold of 2 leaves all three target values unchanged,
// even if the others fit.
bool CalibrationSettings::verifyAndSetSensorData(const SensorData& source, SensorData& target)
{
    bool valid = source.exposure >= 1 && source.exposure <= 480 && source.illumination >= 0 &&
                 source.illumination <= 15 && source.threshold >= 3 && source.threshold <= 250;
    if (valid)
        target = source;
    return valid;
}

void CalibrationSettings::setAuto(bool automatic)
{
    detail::assignAndMarkDirty(m_auto, automatic, m_dirty);
}

bool CalibrationSettings::isAuto() const
{
    return m_auto;
}

void CalibrationSettings::setClientPinging(bool pinging)
{
    detail::assignAndMarkDirty(m_clientPinging, pinging, m_dirty);
}

bool CalibrationSettings::isClientPinging() const
{
    return m_clientPinging;
}

// Any integer is accepted, and setting the same rate again still marks the section dirty.
void CalibrationSettings::setRate(int rate)
{
    detail::assignAndMarkDirty(m_rate, rate, m_dirty);
}

int CalibrationSettings::getRate() const
{
    return m_rate;
}

// Matches in any letter case by converting to upper case first: "heuristic" is stored as
// "HEURISTIC". Null or an unknown name leaves the algorithm and the dirty flag alone.
void CalibrationSettings::setStylusAlgorithm(const char* algorithm)
{
    if (!algorithm)
        return;
    detail::noThrow(
        [&]
        {
            // One extra byte holds the terminator. The zero fill matters for an empty name,
            // because toUpper then writes nothing and the buffer must still read as an empty
            // string.
            std::vector<char> upper(std::char_traits<char>::length(algorithm) + 1, '\0');
            StringUtil::toUpper(algorithm, upper.data());
            std::string name(upper.data());
            // KALMAN marks dirty even when it is already the algorithm; HEURISTIC only on a change.
            if (name == KALMAN || (name == HEURISTIC && name != m_stylusAlgorithm))
            {
                m_stylusAlgorithm = name;
                m_dirty = true;
            }
        });
}

// The pointer refers to the member's own text, so copy it before a setter or load() changes the
// algorithm.
const char* CalibrationSettings::getStylusAlgorithm() const
{
    return m_stylusAlgorithm.c_str();
}

bool CalibrationSettings::setStylusSensorData(const SensorData& data)
{
    return verifyAndSetSensorData(data, m_stylusSensorData);
}

bool CalibrationSettings::setGlassesSensorData(const SensorData& data)
{
    return verifyAndSetSensorData(data, m_glassesSensorData);
}

void CalibrationSettings::getStylusSensorData(SensorData& data) const
{
    data = m_stylusSensorData;
}

void CalibrationSettings::getGlassesSensorData(SensorData& data) const
{
    data = m_glassesSensorData;
}

} // namespace holvek::internal
