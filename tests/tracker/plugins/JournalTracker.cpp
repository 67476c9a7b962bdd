// HVTP_TestJournal: a tracker plug-in for the tests that writes every call it receives into the
// journal (holvek/test/PluginJournal.h) and gives fixed answers, so a test can check what the kit
// calls, how often and in which order.
//
// Targets: ids 0 and 1 exist, every other id answers null. Capture n (from 1) has the time stamp
// 0.004 n and gives target id the pose translated by (id, n, 0). Target 0 answers every query with
// true (getters write 0.5), target 1 with false (getters leave their argument); neither has a
// capability.
#include "holvek/tracker/ITrackerPhysicalDevice.h"
#include "holvek/tracker/TrackerExport.h"

#include "holvek/test/PluginJournal.h"

namespace
{

using holvek::common::Matrix4;
using holvek::test::writeJournal;
using holvek::tracker::ITrackerCapability;
using holvek::tracker::ITrackerPhysicalTarget;
using holvek::tracker::MoveEventHandler;

class JournalTarget final : public ITrackerPhysicalTarget
{
public:
    JournalTarget(int id, const int& captures) : m_id(id), m_captures(captures) {}

    ITrackerCapability* getCapability(ITrackerCapability::Type type) override
    {
        writeJournal("target %d getCapability %d", m_id, static_cast<int>(type));
        return nullptr;
    }
    void setEnabled(bool enabled) override { writeJournal("target %d setEnabled %d", m_id, enabled ? 1 : 0); }
    bool isEnabled() override { return answer("isEnabled"); }
    void setInitialPose(const Matrix4& pose) override
    {
        writeJournal("target %d setInitialPose %g %g %g", m_id, pose.m[0][3], pose.m[1][3], pose.m[2][3]);
    }
    bool getPose(Matrix4& pose) override
    {
        writeJournal("target %d getPose", m_id);
        if (m_captures == 0)
            return false;
        pose =
            Matrix4(1, 0, 0, static_cast<float>(m_id), 0, 1, 0, static_cast<float>(m_captures), 0, 0, 1, 0, 0, 0, 0, 1);
        return true;
    }
    bool isVisible() override { return answer("isVisible"); }
    bool addMoveHandler(const MoveEventHandler&) override { return answer("addMoveHandler"); }
    bool removeMoveHandler(const MoveEventHandler&) override { return answer("removeMoveHandler"); }
    bool setMoveEventTimeThreshold(float value) override { return set("setMoveEventTimeThreshold", value); }
    bool getMoveEventTimeThreshold(float& value) override { return get("getMoveEventTimeThreshold", value); }
    bool setMoveEventDistanceThreshold(float value) override { return set("setMoveEventDistanceThreshold", value); }
    bool getMoveEventDistanceThreshold(float& value) override { return get("getMoveEventDistanceThreshold", value); }
    bool setMoveEventRotationThreshold(float value) override { return set("setMoveEventRotationThreshold", value); }
    bool getMoveEventRotationThreshold(float& value) override { return get("getMoveEventRotationThreshold", value); }

private:
    bool answer(const char* operation)
    {
        writeJournal("target %d %s", m_id, operation);
        return m_id == 0;
    }
    bool set(const char* operation, float value)
    {
        writeJournal("target %d %s %g", m_id, operation, value);
        return m_id == 0;
    }
    bool get(const char* operation, float& value)
    {
        if (m_id == 0)
            value = 0.5f;
        return answer(operation);
    }

    int m_id;
    const int& m_captures;
};

class JournalDevice final : public holvek::tracker::ITrackerPhysicalDevice
{
public:
    void setEnabled(bool enabled) override
    {
        writeJournal("setEnabled %d", enabled ? 1 : 0);
        m_enabled = enabled;
    }
    bool isEnabled() override
    {
        writeJournal("isEnabled");
        return m_enabled;
    }
    void captureTargets() override
    {
        ++m_captures;
        writeJournal("captureTargets");
    }
    ITrackerPhysicalTarget* getTarget(int id) override
    {
        writeJournal("getTarget %d", id);
        return id == 0 ? &m_first : id == 1 ? &m_second : nullptr;
    }
    double getCaptureTime() override
    {
        writeJournal("getCaptureTime");
        return 0.004 * m_captures;
    }

private:
    bool m_enabled = false;
    int m_captures = 0;
    JournalTarget m_first{0, m_captures};
    JournalTarget m_second{1, m_captures};
};

JournalDevice* s_device = nullptr;

} // namespace

extern "C" HV_TRACKER_PLUGIN_EXPORT holvek::tracker::ITrackerPhysicalDevice* createInstance()
{
    writeJournal("createInstance");
    if (!s_device)
        s_device = new JournalDevice();
    return s_device;
}

extern "C" HV_TRACKER_PLUGIN_EXPORT void destroyInstance()
{
    writeJournal("destroyInstance");
    delete s_device;
    s_device = nullptr;
}
