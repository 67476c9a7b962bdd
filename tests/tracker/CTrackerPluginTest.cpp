// A tracker plug-in written in C against the slot tables alone (tests/tracker/plugins/CTracker.c),
// loaded by the kit from a real Settings.xml: every operation of the kit reaches the slot of its
// name, arguments and results cross intact, and the reserved slots are never called.
#include "CTrackerRecord.h"
#include "TrackerFixture.h"

#include "holvek/common/LibraryLoader.h"
#include "holvek/test/CaseName.h"
#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerSystem.h"
#include "holvek/tracker/TrackerTarget.h"

#include <functional>
#include <ostream>
#include <vector>

namespace holvek::tracker::test
{
namespace
{

using common::LibraryLoader;
using common::Matrix4;

// One slot of one of the plug-in's tables.
enum Table
{
    // The values index TABLE_NAMES, so both must keep the same order. The head and the stylus have
    // the same table layout but are counted apart.
    DEVICE,
    HEAD,
    STYLUS,
    CAPABILITY
};

struct Slot
{
    Table table;
    int index;
};

// HEAD and STYLUS both fall through to the size of a target table.
int slotCount(Table table)
{
    return table == DEVICE ? C_DEVICE_SLOTS : table == CAPABILITY ? C_CAPABILITY_SLOTS : C_TARGET_SLOTS;
}

// Reads the counter for one slot. The index is not checked here, so callers must stay below
// slotCount for the table.
int calls(const CTrackerRecord& record, Slot slot)
{
    switch (slot.table)
    {
    case DEVICE:
        return record.deviceCalls[slot.index];
    case HEAD:
        return record.targetCalls[C_HEAD][slot.index];
    case STYLUS:
        return record.targetCalls[C_STYLUS][slot.index];
    // Leaves the switch for the return below it, which gives the function a result on every path.
    case CAPABILITY:
        break;
    }
    return record.capabilityCalls[slot.index];
}

// The slots the kit never calls: slot 0 of every table and the targets' setEnabled.
const Slot RESERVED_SLOTS[] = {{DEVICE, 0}, {HEAD, 0}, {HEAD, 2}, {STYLUS, 0}, {STYLUS, 2}, {CAPABILITY, 0}};

// Indexed by Table, for failure messages.
const char* const TABLE_NAMES[] = {"device", "head", "stylus", "capability"};

// Loads the plug-in the way an application would and holds a pointer to its live record. Calls
// made during set-up are already counted there, so a test either compares with a copy taken
// beforehand or allows for them.
class CTrackerPlugin : public TrackerFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base set-up only returns from that function; the wrapper makes
        // this one stop too.
        ASSERT_NO_FATAL_FAILURE(TrackerFixture::SetUp());
        // The part after the @ in the default targets must match the device name "C", and the
        // settings have to be in place before the system looks for them.
        writeSettings(defaultsXml("Head@C", "Stylus@C") + "<Devices>" +
                      deviceXml("C", "HVTP_TestC",
                                targetXml("Head", C_HEAD_ID, "HEAD") + targetXml("Stylus", C_STYLUS_ID, "PRIMARY")) +
                      "</Devices>");
        m_system = new TrackerSystem();
        // Asking for the head loads the plug-in and enables its device.
        m_head = m_system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD);
        m_stylus = m_system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_PRIMARY);
        // The head is dereferenced just below, so a plug-in that failed to load has to stop the
        // set-up here.
        ASSERT_NE(m_head, nullptr);
        ASSERT_NE(m_stylus, nullptr);
        m_device = m_head->getTrackerDevice();
        // The library the kit loaded (the loader hands out the same one again), for its record.
        m_library = LibraryLoader::loadLibrary("HVTP_TestC");
        ASSERT_NE(m_library, nullptr);
        // The symbol comes back without a type. It has to be checked before the call, since a
        // library lacking it would leave nothing to call.
        auto recordOf =
            reinterpret_cast<CTrackerRecordFunction>(LibraryLoader::findSymbol(m_library, "cTrackerRecord"));
        ASSERT_NE(recordOf, nullptr);
        m_record = recordOf();
    }

    // The order matters: releasing the system first lets the calls made while shutting down be
    // counted, and the record is read before the library it came from is freed. This also runs
    // after a failed SetUp, so the pointers may still be null.
    void TearDown() override
    {
        if (m_system)
            m_system->removeReference();
        // Unloading gave the instance back without touching the reserved slots either.
        if (m_record)
        {
            expectReservedSlotsUncalled();
        }
        LibraryLoader::freeLibrary(m_library);
        TrackerFixture::TearDown();
    }

    // Looks at totals since loading, not at differences, so calls made by set-up and shutdown
    // count as well. EXPECT lets the loop report each offending slot instead of stopping at the
    // first.
    void expectReservedSlotsUncalled() const
    {
        for (const Slot& slot : RESERVED_SLOTS)
            EXPECT_EQ(calls(*m_record, slot), 0) << TABLE_NAMES[slot.table] << " slot " << slot.index;
    }

    // The one reference the fixture owns and releases; the device and targets below are used
    // without being released here.
    TrackerSystem* m_system = nullptr;
    TrackerDevice* m_device = nullptr;
    TrackerTarget* m_head = nullptr;
    TrackerTarget* m_stylus = nullptr;
    // The test's own handle, given back in TearDown separately from whatever the system holds.
    platform::LibraryHandle m_library = nullptr;
    CTrackerRecord* m_record = nullptr;
};

TEST_F(CTrackerPlugin, IsEnabledFromTheSettingsAndAskedForEachTargetById)
{
    EXPECT_EQ(m_record->enabled, 1);
    // Lower bounds, because how often the kit repeats these calls while loading is not part of
    // what is tested.
    EXPECT_GE(m_record->deviceCalls[1], 1) << "setEnabled(true)";
    EXPECT_GE(m_record->deviceCalls[4], 2) << "getTarget for each target";
    // The record keeps a single id, and the order in which the kit asks for the two targets is
    // left open, so either one passes.
    EXPECT_TRUE(m_record->requestedId == C_HEAD_ID || m_record->requestedId == C_STYLUS_ID) << m_record->requestedId;
    EXPECT_TRUE(m_device->isEnabled());
    expectReservedSlotsUncalled();
}

// --- Every operation reaches its own slot -----------------------------------------------------

struct OperationCase
{
    const char* name;
    // The slots the operation must reach, each as often as it is listed; no other slot may move.
    std::vector<Slot> slots;
    // Calls the kit's operation and checks what crossed.
    std::function<void(TrackerDevice&, TrackerTarget& head, TrackerTarget& stylus, const CTrackerRecord&)> run;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const OperationCase& c, std::ostream* out)
{
    *out << c.name;
}

// All sixteen values differ, so a transposed, shifted or partly copied matrix cannot compare
// equal. Their magnitudes run from 3.0e-7 to 9.5e20.
const Matrix4 INITIAL_POSE(0.1f, -2.5f, 3.0e-7f, 12345.678f, -0.0f, 1.0f / 3.0f, 7.0f, -8.25f, 9.5e20f, 10.0f, -11.0f,
                           0.5f, 13.0f, 14.0f, 15.0f, 1.0f);

// A pose as the plug-in writes it: base + step * i at row-major index i.
Matrix4 pluginPose(float base, float step)
{
    Matrix4 pose;
    // Index 6, for example, lands in m[1][2] and holds base + 6 * step.
    for (int i = 0; i < 16; ++i)
        pose.m[i / 4][i % 4] = base + step * static_cast<float>(i);
    return pose;
}

// Exists only to give a handler something to point at; the tests look at the handler's address.
void onMove(const TrackerTarget::MoveEventArgs&) {}

// Both directions of one threshold on the head, which keeps it, with a value that shows whether it
// arrived as the float it was.
template <bool (TrackerTarget::*Set)(float), bool (TrackerTarget::*Get)(float&)>
void roundTrip(TrackerTarget& head, float value)
{
    EXPECT_TRUE((head.*Set)(value));
    // Zero is none of the values passed in, so a getter that returned true without writing would
    // fail the comparison.
    float read = 0.0f;
    EXPECT_TRUE((head.*Get)(read));
    EXPECT_EQ(read, value);
}

// A case that calls an operation twice must list its slot twice, and any kit call made just to
// reach the object under test needs its slot listed too.
const OperationCase OPERATION_CASES[] = {
    {"DeviceSetEnabled",
     {{DEVICE, 1}},
     [](TrackerDevice& device, TrackerTarget&, TrackerTarget&, const CTrackerRecord& record)
     {
         // Set-up left the device enabled, so switching it off is the change that can be seen in
         // the record.
         device.setEnabled(false);
         EXPECT_EQ(record.enabled, 0);
     }},
    {"DeviceIsEnabled",
     {{DEVICE, 2}},
     [](TrackerDevice& device, TrackerTarget&, TrackerTarget&, const CTrackerRecord&)
     { EXPECT_TRUE(device.isEnabled()); }},
    // A capture samples the plug-in, reads its time stamp and buffers the head, whose ring then
    // holds the double the plug-in returned, to the last bit.
    {"DeviceCaptureTargetsAndGetCaptureTime",
     {{DEVICE, 3}, {DEVICE, 5}, {HEAD, 5}},
     [](TrackerDevice& device, TrackerTarget& head, TrackerTarget&, const CTrackerRecord& record)
     {
         // Buffering is switched on for the head alone, which is why the capture must read the
         // head's pose slot but not the stylus's.
         head.setPoseBufferingEnabled(true);
         device.captureTargets();
         TrackerTarget::PoseData buffered;
         // A failed ASSERT returns from this lambda only; the slot counts are still compared
         // afterwards.
         ASSERT_EQ(head.getPoseBuffer(1, &buffered), 1);
         EXPECT_EQ(buffered.time, C_CAPTURE_TIME_BASE + 1.0 / 3.0);
         EXPECT_EQ(buffered.time, record.captureTime);
         // Tests the expected value itself: if it fitted into a float, a time stamp narrowed on
         // its way would pass unnoticed. The added third fills the low bits of the double.
         EXPECT_NE(buffered.time, static_cast<double>(static_cast<float>(buffered.time))) << "a double, not a float";
     }},
    {"TargetGetCapabilityOfTheStylus",
     {{STYLUS, 1}},
     [](TrackerDevice&, TrackerTarget&, TrackerTarget& stylus, const CTrackerRecord& record)
     {
         EXPECT_NE(stylus.getCapability(ITrackerCapability::CAPABILITY_TYPE_BUTTON), nullptr);
         EXPECT_EQ(record.capabilityType[C_STYLUS], 0);
     }},
    {"TargetGetCapabilityOfAnotherType",
     {{HEAD, 1}},
     [](TrackerDevice&, TrackerTarget& head, TrackerTarget&, const CTrackerRecord& record)
     {
         // The unusual type must still reach the plug-in, so the null has to come from there and
         // not from a check in the kit.
         EXPECT_EQ(head.getCapability(static_cast<ITrackerCapability::Type>(7)), nullptr);
         EXPECT_EQ(record.capabilityType[C_HEAD], 7);
     }},
    {"TargetIsEnabled",
     {{HEAD, 3}, {STYLUS, 3}},
     [](TrackerDevice&, TrackerTarget& head, TrackerTarget& stylus, const CTrackerRecord&)
     {
         // The two targets answer differently here, and the other way round for visibility, so
         // mixing up either the targets or slots 3 and 6 shows.
         EXPECT_TRUE(head.isEnabled());
         EXPECT_FALSE(stylus.isEnabled());
     }},
    {"TargetSetInitialPose",
     {{HEAD, 4}},
     [](TrackerDevice&, TrackerTarget& head, TrackerTarget&, const CTrackerRecord& record)
     {
         head.setInitialPose(INITIAL_POSE);
         for (int i = 0; i < 16; ++i)
             EXPECT_EQ(record.initialPose[C_HEAD][i], INITIAL_POSE.m[i / 4][i % 4]) << "element " << i;
     }},
    {"TargetGetPose",
     {{HEAD, 5}, {STYLUS, 5}},
     [](TrackerDevice&, TrackerTarget& head, TrackerTarget& stylus, const CTrackerRecord&)
     {
         // One matrix serves both reads. The poses step in opposite directions, so a stale head
         // pose cannot pass for the stylus's.
         Matrix4 pose;
         ASSERT_TRUE(head.getLocalPose(pose));
         EXPECT_EQ(pose, pluginPose(C_HEAD_POSE_BASE, 1.0f));
         ASSERT_TRUE(stylus.getLocalPose(pose));
         EXPECT_EQ(pose, pluginPose(C_STYLUS_POSE_BASE, -1.0f));
     }},
    {"TargetIsVisible",
     {{HEAD, 6}, {STYLUS, 6}},
     [](TrackerDevice&, TrackerTarget& head, TrackerTarget& stylus, const CTrackerRecord&)
     {
         EXPECT_FALSE(head.isVisible());
         EXPECT_TRUE(stylus.isVisible());
     }},
    {"TargetAddMoveHandler",
     {{HEAD, 7}},
     [](TrackerDevice&, TrackerTarget& head, TrackerTarget&, const CTrackerRecord& record)
     {
         // A named object, so that its address can be compared: the kit must hand on this very
         // handler and not a copy. The recorded address outlives the handler and is good for
         // comparison only.
         const TrackerTarget::MoveEventHandler handler(&onMove);
         EXPECT_TRUE(head.addMoveHandler(handler));
         EXPECT_EQ(record.handler[C_HEAD], static_cast<const void*>(&handler));
     }},
    {"TargetRemoveMoveHandler",
     {{STYLUS, 8}},
     [](TrackerDevice&, TrackerTarget&, TrackerTarget& stylus, const CTrackerRecord& record)
     {
         // Nothing was added before; the false is the plug-in's own answer, the opposite of the
         // one for adding.
         const TrackerTarget::MoveEventHandler handler(&onMove);
         EXPECT_FALSE(stylus.removeMoveHandler(handler));
         EXPECT_EQ(record.handler[C_STYLUS], static_cast<const void*>(&handler));
     }},
    {"TargetTimeThreshold",
     {{HEAD, 9}, {HEAD, 10}},
     [](TrackerDevice&, TrackerTarget& head, TrackerTarget&, const CTrackerRecord&) {
         roundTrip<&TrackerTarget::setMoveEventTimeThreshold, &TrackerTarget::getMoveEventTimeThreshold>(head,
                                                                                                         0.015625f);
     }},
    {"TargetDistanceThreshold",
     {{HEAD, 11}, {HEAD, 12}},
     [](TrackerDevice&, TrackerTarget& head, TrackerTarget&, const CTrackerRecord&)
     {
         roundTrip<&TrackerTarget::setMoveEventDistanceThreshold, &TrackerTarget::getMoveEventDistanceThreshold>(
             head, 1234.5f);
     }},
    {"TargetRotationThreshold",
     {{HEAD, 13}, {HEAD, 14}},
     [](TrackerDevice&, TrackerTarget& head, TrackerTarget&, const CTrackerRecord&)
     {
         // A negative threshold is passed on purpose: it must cross unchanged, without the kit
         // clamping or rejecting it.
         roundTrip<&TrackerTarget::setMoveEventRotationThreshold, &TrackerTarget::getMoveEventRotationThreshold>(
             head, -3.0e-5f);
     }},
    // The stylus refuses every threshold: false comes back, and the getters leave their argument.
    {"TargetRefusedThresholds",
     {{STYLUS, 9}, {STYLUS, 10}, {STYLUS, 11}, {STYLUS, 12}, {STYLUS, 13}, {STYLUS, 14}},
     [](TrackerDevice&, TrackerTarget&, TrackerTarget& stylus, const CTrackerRecord&)
     {
         // Shared by all three getters without being reset, so one check at the end shows that
         // none of them wrote to it.
         float value = 42.0f;
         EXPECT_FALSE(stylus.setMoveEventTimeThreshold(1.0f));
         EXPECT_FALSE(stylus.getMoveEventTimeThreshold(value));
         EXPECT_FALSE(stylus.setMoveEventDistanceThreshold(1.0f));
         EXPECT_FALSE(stylus.getMoveEventDistanceThreshold(value));
         EXPECT_FALSE(stylus.setMoveEventRotationThreshold(1.0f));
         EXPECT_FALSE(stylus.getMoveEventRotationThreshold(value));
         EXPECT_EQ(value, 42.0f);
     }},
    {"CapabilityGetNumButtons",
     {{STYLUS, 1}, {CAPABILITY, 1}},
     [](TrackerDevice&, TrackerTarget&, TrackerTarget& stylus, const CTrackerRecord&)
     {
         // Fetching the capability is itself a counted call, which is why stylus slot 1 is listed
         // for this case.
         ITrackerCapability* buttons = stylus.getCapability(ITrackerCapability::CAPABILITY_TYPE_BUTTON);
         ASSERT_NE(buttons, nullptr);
         EXPECT_EQ(buttons->getNumButtons(), static_cast<unsigned int>(C_BUTTON_COUNT));
     }},
    {"CapabilityIsButtonPressed",
     {{STYLUS, 1}, {CAPABILITY, 2}, {CAPABILITY, 2}, {CAPABILITY, 2}, {CAPABILITY, 2}},
     [](TrackerDevice&, TrackerTarget&, TrackerTarget& stylus, const CTrackerRecord& record)
     {
         ITrackerCapability* buttons = stylus.getCapability(ITrackerCapability::CAPABILITY_TYPE_BUTTON);
         ASSERT_NE(buttons, nullptr);
         EXPECT_TRUE(buttons->isButtonPressed(0));
         EXPECT_FALSE(buttons->isButtonPressed(1));
         EXPECT_TRUE(buttons->isButtonPressed(2));
         // The index is 2147483649, with the top and the lowest bit set. A cut to 16 bits would
         // give 1, which is also not pressed, so the recorded index is what proves the full value
         // arrived.
         EXPECT_FALSE(buttons->isButtonPressed(0x80000001u));
         EXPECT_EQ(record.buttonIndex, 0x80000001u);
     }},
};

// Each case gets its own run of the fixture's SetUp and TearDown, so a device disabled by one case
// does not affect the next.
class CTrackerPluginOperation : public CTrackerPlugin, public testing::WithParamInterface<OperationCase>
{
};

TEST_P(CTrackerPluginOperation, ReachesTheSlotOfItsNameWithItsArgumentsAndResultsIntact)
{
    const OperationCase& c = GetParam();
    // A full copy, because m_record keeps changing as the kit calls the plug-in; a second pointer
    // would make every difference zero.
    const CTrackerRecord before = *m_record;
    c.run(*m_device, *m_head, *m_stylus, *m_record);
    // Walks every slot of every table, not just the listed ones, so a call that strays into a
    // neighbouring slot fails as well.
    for (Table table : {DEVICE, HEAD, STYLUS, CAPABILITY})
    {
        for (int index = 0; index < slotCount(table); ++index)
        {
            // Counts how often the slot is listed. For CapabilityIsButtonPressed that is 4 for
            // capability slot 2, 1 for stylus slot 1 and 0 elsewhere.
            int expected = 0;
            for (const Slot& slot : c.slots)
                expected += slot.table == table && slot.index == index ? 1 : 0;
            const Slot slot{table, index};
            EXPECT_EQ(calls(*m_record, slot) - calls(before, slot), expected)
                << "calls of " << TABLE_NAMES[table] << " slot " << index;
        }
    }
    expectReservedSlotsUncalled();
}

// The cases must stay defined above this line: objects in one source file are initialised in
// order, and ValuesIn reads the array here.
INSTANTIATE_TEST_SUITE_P(Slots, CTrackerPluginOperation, testing::ValuesIn(OPERATION_CASES), holvek::test::CaseName());

// A session as an application runs it never calls a reserved slot (the checks run again after the
// system has given the instance back).
TEST_F(CTrackerPlugin, AWholeSessionNeverCallsTheReservedSlots)
{
    // Makes each capture store the head's pose too, which brings the buffering path into the
    // session.
    m_head->setPoseBufferingEnabled(true);
    for (int frame = 0; frame < 4; ++frame)
    {
        m_system->captureTargets();
        Matrix4 pose;
        EXPECT_TRUE(m_head->getPose(pose));
        // Must succeed from the first frame on, when only one capture has been made.
        EXPECT_TRUE(m_head->getInterpolatedPose(0.0, pose));
        EXPECT_TRUE(m_stylus->isVisible());
    }
    // An exact total, one per captureTargets call in the loop, so it also requires that set-up
    // captured nothing.
    EXPECT_EQ(m_record->deviceCalls[3], 4);
    expectReservedSlotsUncalled();
}

} // namespace
} // namespace holvek::tracker::test
