// Every entry point of the C interface checks its handle: null, a live handle of another kind and a
// pointer the library never handed out each give HV_ERROR_INVALID_HANDLE with a text naming the
// function, and nothing happens. Required pointers are checked the same way.

#include "SessionFixture.h"

#include "holvek/holvek.h"
#include "holvek/test/CaseName.h"
#include "holvek/test/FileText.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <thread>

namespace holvek::capi::test
{

namespace
{

// Each handle-taking function of the C interface is called through a table row with handles it
// must refuse and then with the one it must take; a second table does the same for null pointers.
// The fixture opens one live handle of each kind into a shared struct, which also holds the
// outputs and inputs the rows' calls use. A row turns an untyped pointer into the call's handle
// type, so one test body can serve the whole table. Further tests compare the table with the
// header's declarations, check the stylus target's handle and owner, and check that the last error
// is kept per thread.
enum class HandleType
{
    SYSTEM,
    DEVICE,
    TARGET,
    DISPLAYS,
    WINDOW,
    VIEWPORT,
    FRUSTUM
};

// One live handle of each kind, on the session machine's settings, and room for every output.
struct Live
{
    // The fixture fills these from top to bottom, as later ones are got from earlier ones: the
    // device from the system, the target from the device, the viewport from the window and the
    // frustum from the viewport. They start null, so a set-up that stops half way leaves null for
    // the handles it did not reach.
    HvTrackerSystem* system = nullptr;
    HvTrackerDevice* device = nullptr;
    HvTrackerTarget* target = nullptr;
    HvDisplays* displays = nullptr;
    HvStereoWindow* window = nullptr;
    HvStereoViewport* viewport = nullptr;
    HvStereoFrustum* frustum = nullptr;

    // Starts as the identity because hvStereoFrustumSetHeadPose reads it as input, while the
    // getters of poses, matrices and the eye position write into it.
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float value = 0.0f, other = 0.0f;
    int number = 0, x = 0, y = 0;
    unsigned int count = 0, width = 0, height = 0;
    const char* text = nullptr;
    // The size must stay at least the 4 that the pose buffer rows pass as their capacity, or a
    // call on the live target could write past the end.
    HvPoseData poses[4] = {};
    HvDisplayInfo display = {};
    HvFrustumBounds bounds = {};
    // Both parameter structs serve the setters as input and the getters as output, so they hold
    // filled-in values rather than zeros.
    HvAdaptiveFilterParameters adaptive = {0.05f, 0.25f, 1.0f, 0.7f};
    HvOneEuroFilterParameters oneEuro = {1.0f, 40.0f, 1.0f};
    // Returned handles go here and not into the fields above. A row such as
    // hvTrackerSystemGetDevice would otherwise overwrite a handle that the test goes on to use.
    HvTrackerDevice* deviceOut = nullptr;
    HvTrackerTarget* targetOut = nullptr;
    HvStereoViewport* viewportOut = nullptr;
    HvStereoFrustum* frustumOut = nullptr;

    // Gives the handle as void* so that the test can pass one kind where another is expected
    // without the compiler objecting.
    void* of(HandleType type) const
    {
        // A new HandleType needs its case here. Without one the lookup gives null, and the test's
        // last step, which expects the right handle to be taken, would fail for its rows.
        switch (type)
        {
        case HandleType::SYSTEM:
            return system;
        case HandleType::DEVICE:
            return device;
        case HandleType::TARGET:
            return target;
        case HandleType::DISPLAYS:
            return displays;
        case HandleType::WINDOW:
            return window;
        case HandleType::VIEWPORT:
            return viewport;
        case HandleType::FRUSTUM:
            return frustum;
        }
        return nullptr;
    }
};

// One row of the table. It stays a plain aggregate so that the macros below can fill it in braces,
// in the order name, type, call.
struct HandleCase
{
    const char* name; // the entry point
    HandleType type;  // of the handle it checks
    // A plain function pointer: the macros' lambdas capture nothing, so they convert to it, and
    // whatever they need reaches them through the Live argument. The conversion also needs the
    // entry point to return exactly int.
    int (*call)(void* handle, Live& live);
};

// The name is made from the function's own token, so the two cannot drift apart. Arguments that
// use the fixture's storage must call it l, the lambda's parameter; the cast to void keeps rows
// with constants only from warning about it. HANDLE_CASE(hvStylusMouseSetEnabled, SYSTEM,
// HvTrackerSystem, 0) gives the name "hvStylusMouseSetEnabled", the type SYSTEM and a call of
// hvStylusMouseSetEnabled(static_cast<HvTrackerSystem*>(h), 0). At least one argument must follow
// the type, as a comma stands before them in the call.
#define HANDLE_CASE(function, handleType, type, ...)                                                                   \
    HandleCase                                                                                                         \
    {                                                                                                                  \
#function, HandleType::handleType, [](void* h, Live& l) {                                                   \
            (void)l;                                                                                                \
            return function(static_cast<type*>(h), __VA_ARGS__);                                                  \
        }          \
    }
// For the functions whose only argument is the handle.
#define HANDLE_ONLY_CASE(function, handleType, type)                                                                   \
    HandleCase                                                                                                         \
    {                                                                                                                  \
#function, HandleType::handleType, [](void* h, Live&) { return function(static_cast<type*>(h)); }              \
    }

// Every row is also run once with the live handle, so its arguments have to be fit for a real
// call, and a destroy row really destroys. That does not reach the next row, since each test gets
// a fixture of its own. A function added to the header with a handle as its first parameter needs
// a row here.
const HandleCase HANDLE_CASES[] = {
    HANDLE_ONLY_CASE(hvTrackerSystemDestroy, SYSTEM, HvTrackerSystem),
    HANDLE_ONLY_CASE(hvTrackerSystemCaptureTargets, SYSTEM, HvTrackerSystem),
    HANDLE_CASE(hvTrackerSystemStartCaptureThread, SYSTEM, HvTrackerSystem, 100.0),
    HANDLE_ONLY_CASE(hvTrackerSystemStopCaptureThread, SYSTEM, HvTrackerSystem),
    HANDLE_CASE(hvTrackerSystemIsCaptureThreadRunning, SYSTEM, HvTrackerSystem, &l.number),
    HANDLE_CASE(hvTrackerSystemGetDeviceCount, SYSTEM, HvTrackerSystem, &l.count),
    HANDLE_CASE(hvTrackerSystemGetDevice, SYSTEM, HvTrackerSystem, 0, &l.deviceOut),
    HANDLE_CASE(hvTrackerSystemFindDevice, SYSTEM, HvTrackerSystem, "Simulated", &l.deviceOut),
    HANDLE_CASE(hvTrackerSystemGetDefaultTarget, SYSTEM, HvTrackerSystem, HV_TARGET_ROLE_HEAD, &l.targetOut),
    HANDLE_CASE(hvStylusMouseSetEnabled, SYSTEM, HvTrackerSystem, 0),
    HANDLE_CASE(hvStylusMouseIsEnabled, SYSTEM, HvTrackerSystem, &l.number),
    HANDLE_CASE(hvStylusMouseSetTarget, SYSTEM, HvTrackerSystem, nullptr),
    HANDLE_CASE(hvStylusMouseSetButtonMapping, SYSTEM, HvTrackerSystem, 0, HV_MOUSE_BUTTON_LEFT),
    HANDLE_CASE(hvTrackerDeviceGetName, DEVICE, HvTrackerDevice, &l.text),
    HANDLE_CASE(hvTrackerDeviceGetPluginName, DEVICE, HvTrackerDevice, &l.text),
    HANDLE_CASE(hvTrackerDeviceSetEnabled, DEVICE, HvTrackerDevice, 1),
    HANDLE_CASE(hvTrackerDeviceIsEnabled, DEVICE, HvTrackerDevice, &l.number),
    HANDLE_CASE(hvTrackerDeviceGetPluginState, DEVICE, HvTrackerDevice, &l.number, &l.text, &l.text),
    HANDLE_ONLY_CASE(hvTrackerDeviceLoadPlugin, DEVICE, HvTrackerDevice),
    HANDLE_CASE(hvTrackerDeviceGetBaseTransform, DEVICE, HvTrackerDevice, l.matrix),
    HANDLE_CASE(hvTrackerDeviceGetTargetCount, DEVICE, HvTrackerDevice, &l.count),
    HANDLE_CASE(hvTrackerDeviceGetTarget, DEVICE, HvTrackerDevice, 0, &l.targetOut),
    HANDLE_CASE(hvTrackerDeviceFindTarget, DEVICE, HvTrackerDevice, "Glasses", &l.targetOut),
    HANDLE_CASE(hvTrackerTargetGetName, TARGET, HvTrackerTarget, &l.text),
    HANDLE_CASE(hvTrackerTargetGetId, TARGET, HvTrackerTarget, &l.number),
    HANDLE_CASE(hvTrackerTargetGetRole, TARGET, HvTrackerTarget, &l.number),
    HANDLE_CASE(hvTrackerTargetGetDevice, TARGET, HvTrackerTarget, &l.deviceOut),
    HANDLE_CASE(hvTrackerTargetGetPose, TARGET, HvTrackerTarget, l.matrix, &l.number),
    HANDLE_CASE(hvTrackerTargetGetLocalPose, TARGET, HvTrackerTarget, l.matrix, &l.number),
    HANDLE_CASE(hvTrackerTargetIsVisible, TARGET, HvTrackerTarget, &l.number),
    HANDLE_CASE(hvTrackerTargetGetButtonCount, TARGET, HvTrackerTarget, &l.count),
    HANDLE_CASE(hvTrackerTargetIsButtonPressed, TARGET, HvTrackerTarget, 0, &l.number),
    HANDLE_CASE(hvTrackerTargetSetPoseBufferingEnabled, TARGET, HvTrackerTarget, 1),
    HANDLE_CASE(hvTrackerTargetIsPoseBufferingEnabled, TARGET, HvTrackerTarget, &l.number),
    HANDLE_CASE(hvTrackerTargetResizePoseBuffer, TARGET, HvTrackerTarget, 8),
    HANDLE_CASE(hvTrackerTargetGetPoseBuffer, TARGET, HvTrackerTarget, 4, l.poses, &l.count),
    HANDLE_CASE(hvTrackerTargetGetPoseBufferRange, TARGET, HvTrackerTarget, 0.0, 1.0, 4, l.poses, &l.count),
    HANDLE_CASE(hvTrackerTargetGetBufferedPose, TARGET, HvTrackerTarget, 0.0, 0.0, l.matrix),
    HANDLE_CASE(hvTrackerTargetGetInterpolatedPose, TARGET, HvTrackerTarget, 0.0, l.matrix),
    HANDLE_CASE(hvTrackerTargetGetPredictedPose, TARGET, HvTrackerTarget, 0.0, l.matrix),
    HANDLE_CASE(hvTrackerTargetSetFilter, TARGET, HvTrackerTarget, HV_FILTER_ADAPTIVE),
    HANDLE_CASE(hvTrackerTargetGetFilter, TARGET, HvTrackerTarget, &l.number),
    HANDLE_CASE(hvTrackerTargetSetAdaptiveFilterParameters, TARGET, HvTrackerTarget, &l.adaptive),
    HANDLE_CASE(hvTrackerTargetGetAdaptiveFilterParameters, TARGET, HvTrackerTarget, &l.adaptive),
    HANDLE_CASE(hvTrackerTargetSetOneEuroFilterParameters, TARGET, HvTrackerTarget, &l.oneEuro),
    HANDLE_CASE(hvTrackerTargetGetOneEuroFilterParameters, TARGET, HvTrackerTarget, &l.oneEuro),
    HANDLE_ONLY_CASE(hvDisplaysDestroy, DISPLAYS, HvDisplays),
    HANDLE_CASE(hvDisplaysGetCount, DISPLAYS, HvDisplays, &l.number),
    HANDLE_CASE(hvDisplaysGetInfo, DISPLAYS, HvDisplays, 0, &l.display),
    HANDLE_CASE(hvDisplaysIsStereoHardwarePresent, DISPLAYS, HvDisplays, &l.number),
    HANDLE_ONLY_CASE(hvStereoWindowDestroy, WINDOW, HvStereoWindow),
    HANDLE_CASE(hvStereoWindowMove, WINDOW, HvStereoWindow, 10, 20),
    HANDLE_CASE(hvStereoWindowResize, WINDOW, HvStereoWindow, 640, 480),
    HANDLE_CASE(hvStereoWindowGetRect, WINDOW, HvStereoWindow, &l.x, &l.y, &l.width, &l.height),
    HANDLE_CASE(hvStereoWindowGetCurrentDisplay, WINDOW, HvStereoWindow, &l.number),
    HANDLE_CASE(hvStereoViewportCreate, WINDOW, HvStereoWindow, 0, 0, 10, 10, 0, &l.viewportOut),
    HANDLE_CASE(hvLeftRightDetectInitialize, WINDOW, HvStereoWindow, HV_WINDOW_TYPE_GL, nullptr),
    HANDLE_CASE(hvLeftRightDetectSync, WINDOW, HvStereoWindow, nullptr),
    HANDLE_ONLY_CASE(hvStereoViewportDestroy, VIEWPORT, HvStereoViewport),
    HANDLE_CASE(hvStereoViewportMove, VIEWPORT, HvStereoViewport, 1, 2),
    HANDLE_CASE(hvStereoViewportResize, VIEWPORT, HvStereoViewport, 30, 40),
    HANDLE_CASE(hvStereoViewportGetRect, VIEWPORT, HvStereoViewport, &l.x, &l.y, &l.width, &l.height),
    HANDLE_CASE(hvStereoViewportGetFrustum, VIEWPORT, HvStereoViewport, &l.frustumOut),
    HANDLE_CASE(hvStereoFrustumSetHeadPose, FRUSTUM, HvStereoFrustum, l.matrix, HV_UNIT_METERS),
    HANDLE_CASE(hvStereoFrustumGetHeadPose, FRUSTUM, HvStereoFrustum, HV_UNIT_METERS, l.matrix),
    HANDLE_CASE(hvStereoFrustumSetHeadTrackingEnabled, FRUSTUM, HvStereoFrustum, 0),
    HANDLE_CASE(hvStereoFrustumIsHeadTrackingEnabled, FRUSTUM, HvStereoFrustum, &l.number),
    HANDLE_CASE(hvStereoFrustumGetViewMatrix, FRUSTUM, HvStereoFrustum, HV_EYE_LEFT, l.matrix),
    HANDLE_CASE(hvStereoFrustumGetProjectionMatrix, FRUSTUM, HvStereoFrustum, HV_EYE_LEFT, l.matrix),
    HANDLE_CASE(hvStereoFrustumGetTrackerToWorld, FRUSTUM, HvStereoFrustum, l.matrix),
    HANDLE_CASE(hvStereoFrustumGetEyePosition, FRUSTUM, HvStereoFrustum, HV_EYE_LEFT, l.matrix),
    HANDLE_CASE(hvStereoFrustumGetBounds, FRUSTUM, HvStereoFrustum, HV_EYE_LEFT, &l.bounds),
    HANDLE_CASE(hvStereoFrustumSetClipPlanes, FRUSTUM, HvStereoFrustum, 0.1f, 10.0f, HV_UNIT_METERS),
    HANDLE_CASE(hvStereoFrustumGetClipPlanes, FRUSTUM, HvStereoFrustum, HV_UNIT_METERS, &l.value, &l.other),
    HANDLE_CASE(hvStereoFrustumSetEyeSeparation, FRUSTUM, HvStereoFrustum, 0.06f, 1.0f, HV_UNIT_METERS),
    HANDLE_CASE(hvStereoFrustumGetEyeSeparation, FRUSTUM, HvStereoFrustum, HV_UNIT_METERS, &l.value, &l.other),
    HANDLE_CASE(hvStereoFrustumSetWorldScale, FRUSTUM, HvStereoFrustum, 3.0f),
    HANDLE_CASE(hvStereoFrustumGetWorldScale, FRUSTUM, HvStereoFrustum, &l.value),
};

// Required pointers: given a live handle and a null where the call needs a pointer.
struct PointerCase
{
    // The entry point's name, with an underscore and a word added where one function has several
    // rows or the pointer meant needs telling. The test cuts at the first underscore, so the part
    // before it must be the exact function name.
    const char* name;
    int (*call)(Live& live);
};

// Unlike the handle rows, the name is written out by hand, because it may carry a suffix that is
// no part of the function. The whole call is given as the last argument and reads the fixture
// through l.
#define POINTER_CASE(name, ...)                                                                                        \
    PointerCase                                                                                                        \
    {                                                                                                                  \
        name, [](Live& l)                                                                                              \
        {                                                                                                              \
            (void)l;                                                                                                   \
            return __VA_ARGS__;                                                                                        \
        }                                                                                                              \
    }

// Handles in these calls are live ones, so the null pointer is what is left to refuse. Not every
// null here is a required pointer: hvTrackerTargetGetPose gets two, yet its last one may be null,
// as the thread test below relies on.
const PointerCase POINTER_CASES[] = {
    POINTER_CASE("hvTrackerSystemCreate", hvTrackerSystemCreate(nullptr)),
    POINTER_CASE("hvDisplaysCreate", hvDisplaysCreate(nullptr)),
    POINTER_CASE("hvStereoWindowCreate", hvStereoWindowCreate(0, 0, 10, 10, nullptr)),
    POINTER_CASE("hvStereoViewportCreate", hvStereoViewportCreate(l.window, 0, 0, 10, 10, 0, nullptr)),
    POINTER_CASE("hvLogOpen", hvLogOpen(nullptr, HV_LOG_INFO, 0)),
    POINTER_CASE("hvLogIsOpen", hvLogIsOpen(nullptr)),
    POINTER_CASE("hvLogWrite", hvLogWrite(HV_LOG_INFO, nullptr)),
    POINTER_CASE("hvSettingsCheck", hvSettingsCheck(nullptr, nullptr, nullptr)),
    POINTER_CASE("hvSettingsGetFile", hvSettingsGetFile(nullptr)),
    POINTER_CASE("hvTrackerDeviceGetPluginState", hvTrackerDeviceGetPluginState(l.device, nullptr, nullptr, nullptr)),
    POINTER_CASE("hvTrackerSystemFindDevice_name", hvTrackerSystemFindDevice(l.system, nullptr, &l.deviceOut)),
    POINTER_CASE("hvTrackerSystemGetDefaultTarget", hvTrackerSystemGetDefaultTarget(l.system, 0, nullptr)),
    POINTER_CASE("hvTrackerDeviceGetBaseTransform", hvTrackerDeviceGetBaseTransform(l.device, nullptr)),
    POINTER_CASE("hvTrackerDeviceFindTarget_name", hvTrackerDeviceFindTarget(l.device, nullptr, &l.targetOut)),
    POINTER_CASE("hvTrackerTargetGetPose", hvTrackerTargetGetPose(l.target, nullptr, nullptr)),
    POINTER_CASE("hvTrackerTargetGetPoseBuffer", hvTrackerTargetGetPoseBuffer(l.target, 4, nullptr, &l.count)),
    POINTER_CASE("hvTrackerTargetGetPoseBuffer_count", hvTrackerTargetGetPoseBuffer(l.target, 4, l.poses, nullptr)),
    POINTER_CASE("hvTrackerTargetSetOneEuroFilterParameters",
                 hvTrackerTargetSetOneEuroFilterParameters(l.target, nullptr)),
    POINTER_CASE("hvDisplaysGetInfo", hvDisplaysGetInfo(l.displays, 0, nullptr)),
    POINTER_CASE("hvStereoFrustumSetHeadPose", hvStereoFrustumSetHeadPose(l.frustum, nullptr, HV_UNIT_METERS)),
    POINTER_CASE("hvStereoFrustumGetViewMatrix", hvStereoFrustumGetViewMatrix(l.frustum, HV_EYE_LEFT, nullptr)),
    POINTER_CASE("hvStereoFrustumGetBounds", hvStereoFrustumGetBounds(l.frustum, HV_EYE_LEFT, nullptr)),
    POINTER_CASE("hvStereoFrustumGetClipPlanes", hvStereoFrustumGetClipPlanes(l.frustum, 0, nullptr, &l.value)),
};

// Opens a fresh set of live handles for every test, so a test may destroy or change them freely.
class CApiHandles : public testing::Test
{
protected:
    // Each call needs the handle from the one before it in its chain, hence the fatal assertions:
    // the first failure ends the set-up and the test body is skipped, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_EQ(hvTrackerSystemCreate(&m_live.system), HV_OK) << hvGetLastErrorText();
        ASSERT_EQ(hvTrackerSystemGetDevice(m_live.system, 0, &m_live.device), HV_OK) << hvGetLastErrorText();
        ASSERT_EQ(hvTrackerDeviceGetTarget(m_live.device, 0, &m_live.target), HV_OK) << hvGetLastErrorText();
        ASSERT_EQ(hvDisplaysCreate(&m_live.displays), HV_OK) << hvGetLastErrorText();
        ASSERT_EQ(hvStereoWindowCreate(0, 0, 800, 600, &m_live.window), HV_OK) << hvGetLastErrorText();
        ASSERT_EQ(hvStereoViewportCreate(m_live.window, 0, 0, 1, 1, 1, &m_live.viewport), HV_OK);
        ASSERT_EQ(hvStereoViewportGetFrustum(m_live.viewport, &m_live.frustum), HV_OK);
    }
    // Handles are released in the reverse order of their creation. Results are not checked,
    // because a refusal is expected after a destroy row or an incomplete set-up.
    void TearDown() override
    {
        // Handles a case destroyed already are refused here, which is harmless.
        hvLeftRightDetectShutdown();
        // Comes after the left-right detection's shutdown, since the hvLeftRightDetectInitialize
        // row hands this window to the detection.
        hvStereoWindowDestroy(m_live.window);
        hvDisplaysDestroy(m_live.displays);
        hvTrackerSystemDestroy(m_live.system);
    }

    // The error text of a failed call names the function first.
    static void expectNamed(const char* function)
    {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "starts with" test. The colon matters: without it hvTrackerTargetGetPose would also
        // accept a text that begins with hvTrackerTargetGetPoseBuffer.
        const std::string text = hvGetLastErrorText();
        EXPECT_EQ(text.rfind(std::string(function) + ": ", 0), 0u) << text;
    }

    // Declared before the handles and built before SetUp runs, so the session's settings are in
    // place when the tracker system is created; it is destroyed only after TearDown.
    SessionMachine m_session;
    Live m_live;
};

// Joins the live handles with one table row as the test's parameter, so the body below runs once
// per row.
class CApiHandleCase : public CApiHandles, public testing::WithParamInterface<HandleCase>
{
};

// The order matters: refusals first, then the proof that nothing was destroyed, and the live
// handle last, because for a destroy row that step ends the handle.
TEST_P(CApiHandleCase, RefusesEveryHandleItDidNotHandOut)
{
    const HandleCase& entry = GetParam();
    // A live handle of another kind: the displays, or for the displays' own functions the window.
    void* foreign = m_live.of(entry.type == HandleType::DISPLAYS ? HandleType::WINDOW : HandleType::DISPLAYS);
    // Its address is real, readable memory but was never returned by the library, so neither a
    // null check nor luck with an unmapped address can account for the refusal.
    int never = 0;
    // For hvTrackerTargetGetPose, a TARGET row, the three are null, the live displays and the
    // address of never.
    for (void* handle : {static_cast<void*>(nullptr), foreign, static_cast<void*>(&never)})
    {
        EXPECT_EQ(entry.call(handle, m_live), HV_ERROR_INVALID_HANDLE) << handle;
        // The code must be both returned and stored, and reading it must leave the text in place
        // for the next check.
        EXPECT_EQ(hvGetLastError(), HV_ERROR_INVALID_HANDLE);
        expectNamed(entry.name);
    }
    // Looks at the text of the loop's last call, the one with the pointer that was never handed
    // out, so no other library call that could replace the text may come between.
    EXPECT_NE(std::string(hvGetLastErrorText()).find("no live handle"), std::string::npos) << hvGetLastErrorText();
    // The handles it was handed instead are untouched: a destroy given the wrong kind destroyed nothing.
    int count = -1;
    // The displays were the foreign handle for all rows but their own, and the window for those,
    // so these two calls cover both. They must run before the live call, which may destroy either.
    EXPECT_EQ(hvDisplaysGetCount(m_live.displays, &count), HV_OK) << hvGetLastErrorText();
    unsigned int width = 0;
    // Only the width is asked for; the null pointers show that this function's outputs are
    // optional, which is why it has no row in the pointer table.
    EXPECT_EQ(hvStereoWindowGetRect(m_live.window, nullptr, nullptr, &width, nullptr), HV_OK);
    // And the live handle of the right kind is taken.
    EXPECT_NE(entry.call(m_live.of(entry.type), m_live), HV_ERROR_INVALID_HANDLE) << hvGetLastErrorText();
}

// The last argument makes each test's name from its row. Names must be unique within the suite, so
// a function may have only one row in this table.
INSTANTIATE_TEST_SUITE_P(EntryPoints, CApiHandleCase, testing::ValuesIn(HANDLE_CASES), holvek::test::CaseName());

// The same fixture with a row of the pointer table as the parameter.
class CApiPointerCase : public CApiHandles, public testing::WithParamInterface<PointerCase>
{
};

TEST_P(CApiPointerCase, RefusesANullPointerItNeeds)
{
    // The distinct code shows that the handle passed its check and the pointer was what failed.
    EXPECT_EQ(GetParam().call(m_live), HV_ERROR_NULL_POINTER);
    const std::string name = GetParam().name;
    // "hvTrackerTargetGetPoseBuffer_count" becomes "hvTrackerTargetGetPoseBuffer"; a name without
    // an underscore gives npos and is kept whole. The temporary string lives until the call
    // returns, so the pointer stays valid for it.
    expectNamed(name.substr(0, name.find('_')).c_str());
}

// The unique-name rule holds here too, which is why a second row for one function needs its
// suffix.
INSTANTIATE_TEST_SUITE_P(EntryPoints, CApiPointerCase, testing::ValuesIn(POINTER_CASES), holvek::test::CaseName());

// The table above holds every entry point of the header that takes a handle, so that a function
// added later cannot miss its check.
TEST_F(CApiHandles, EveryEntryPointWithAHandleIsInTheTable)
{
    // Read at run time from the capi-session folder beside the test program, so the header must be
    // there when the test runs.
    const std::string header = holvek::test::readFile(testProgramFolder() + "capi-session/holvek.h");
    // An empty text would have no declarations to match and the loop below would pass without
    // checking a thing.
    ASSERT_NE(header, "");
    std::set<std::string> listed;
    for (const HandleCase& entry : HANDLE_CASES)
        listed.insert(entry.name);
    // Matches a function whose first parameter is a pointer to one of the handle types, and
    // captures its name as group 1. The space after the star leaves out functions that begin with
    // a handle output, such as hvTrackerSystemCreate with its double pointer. A new handle type
    // has to be added to this list as well as to HandleType.
    const std::regex declaration(
        "HV_CALL (hv\\w+)\\((HvTrackerSystem|HvTrackerDevice|HvTrackerTarget|HvDisplays|HvStereoWindow|"
        "HvStereoViewport|HvStereoFrustum)\\* ");
    // The iterator refers to the text and the expression without copying them, so both are named
    // variables that outlive the loop. A default-made iterator marks the end.
    for (auto match = std::sregex_iterator(header.begin(), header.end(), declaration); match != std::sregex_iterator();
         ++match)
        EXPECT_EQ(listed.count((*match)[1].str()), 1u) << (*match)[1].str() << " has no case";
}

// The stylus target is a second handle, passed after the system, and the table's rows vary only
// the first.
TEST_F(CApiHandles, AStylusOfAnotherKindOrSystemIsRefused)
{
    // The system is live, so the refusal can only come from the second argument, a device cast to
    // look like a target.
    EXPECT_EQ(hvStylusMouseSetTarget(m_live.system, reinterpret_cast<HvTrackerTarget*>(m_live.device)),
              HV_ERROR_INVALID_HANDLE);
    HvTrackerSystem* other = nullptr;
    ASSERT_EQ(hvTrackerSystemCreate(&other), HV_OK);
    // The target is live and of the right kind but belongs to the fixture's system, so the code is
    // the one for a bad argument and not for a bad handle.
    EXPECT_EQ(hvStylusMouseSetTarget(other, m_live.target), HV_ERROR_INVALID_ARGUMENT);
    // TearDown knows only the handles in m_live, so this one is released here.
    EXPECT_EQ(hvTrackerSystemDestroy(other), HV_OK);
}

TEST_F(CApiHandles, TheLastErrorBelongsToItsThread)
{
    // Leaves an error on this thread, for the other thread not to see.
    EXPECT_EQ(hvTrackerTargetGetPose(nullptr, m_live.matrix, nullptr), HV_ERROR_INVALID_HANDLE);
    // Starts as a text different from the expected empty one, so the check below also proves that
    // the thread wrote it.
    std::string otherThread = "unset";
    int otherCode = 1;
    std::thread(
        [&]
        {
            // Both are read on the new thread itself, which has made no failing call, and the text
            // is copied into a string before that thread ends.
            otherCode = hvGetLastError();
            otherThread = hvGetLastErrorText();
        })
        .join();
    EXPECT_EQ(otherCode, HV_OK);
    EXPECT_EQ(otherThread, "");
    // Still there after the other thread's reads, so they neither cleared nor replaced it.
    EXPECT_EQ(hvGetLastError(), HV_ERROR_INVALID_HANDLE);
    // A call that succeeds clears it.
    EXPECT_EQ(hvTrackerTargetGetPose(m_live.target, m_live.matrix, nullptr), HV_OK);
    // Code and text are cleared together, so a caller that reads them after a success does not
    // find the earlier failure.
    EXPECT_EQ(hvGetLastError(), HV_OK);
    EXPECT_STREQ(hvGetLastErrorText(), "");
}

} // namespace

} // namespace holvek::capi::test
