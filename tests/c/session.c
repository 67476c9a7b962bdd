/* A session through the C interface, as a C application runs one: the log, the displays, the
 * tracker's default head and stylus, a stereo window with one viewport, a few frames of poses and
 * matrices, the pose ring, filters, the stylus mouse switch and left/right detection.
 *
 * It prints what it reads, one record per line ("<label> <values>"), in the same records as
 * HVCApiSessionReference prints from the kit's C++ classes; HVCApiTests compares the two. Checks
 * of the interface's own answers (codes, refusals, stale handles) fail the program with a line
 * "FAILED: ..." on standard output and exit code 1.
 *
 *   HVCApiSession <log file> */
#include <holvek/holvek.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Must stay equal to FRAMES in SessionReference.cpp, or the two outputs differ in length. */
#define FRAMES 6

/* The EXPECT macros add to this and let the run go on, so one run can report several failed
   checks. main turns it into the exit code. */
static int failures = 0;

/* The call must give the expected code; the failure line carries the interface's own text. */
#define EXPECT_CODE(expected, call)                                                                          \
    do                                                                                                       \
    {                                                                                                        \
        int result_ = (call);                                                                                \
        if (result_ != (expected))                                                                           \
        {                                                                                                    \
            printf("FAILED: %s:%d: %s gave %s, not %s (%s)\n", __FILE__, __LINE__, #call,                    \
                   hvGetErrorName(result_), hvGetErrorName(expected), hvGetLastErrorText());                 \
            ++failures;                                                                                      \
        }                                                                                                    \
    } while (0)
/* Goes through EXPECT_CODE, so the call is evaluated once, and a failure prints both error names
   with the interface's own text. */
#define EXPECT_OK(call) EXPECT_CODE(HV_OK, call)
/* The do/while (0) wrapper makes the macro a single statement that takes a semicolon, so it can
   stand in an if without braces, as EXPECT_OK does in main where the window is created. The
   failure line shows the condition's source text, not the values in it. */
#define EXPECT_TRUE(condition)                                                                               \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
        {                                                                                                    \
            printf("FAILED: %s:%d: %s\n", __FILE__, __LINE__, #condition);                                   \
            ++failures;                                                                                      \
        }                                                                                                    \
    } while (0)

/* Uses the reference program's format, since the records are compared as text. Nine significant
   digits keep two different floats from printing alike. */
static void printFloats(const char* label, const float* values, int count)
{
    int index;
    printf("%s", label);
    for (index = 0; index < count; ++index)
        printf(" %.9g", values[index]);
    printf("\n");
}

/* Moves name to the character after each separator met, so it ends after the last one: "/a/b/p.so"
   gives "p.so", and a path without separators is returned whole. Both kinds of slash count. The
   result points into the argument and lives as long as that does. */
static const char* baseName(const char* path)
{
    const char* name = path;
    for (; *path; ++path)
        if (*path == '/' || *path == '\\')
            name = path + 1;
    return name;
}

/* Creates its own display handle and destroys it before returning; main makes another when it
   needs the first display's rectangle. */
static void printDisplays(void)
{
    HvDisplays* displays = NULL;
    int count = 0, index;
    EXPECT_OK(hvDisplaysCreate(&displays));
    EXPECT_OK(hvDisplaysGetCount(displays, &count));
    printf("displays %d\n", count);
    for (index = 0; index < count; ++index)
    {
        HvDisplayInfo info;
        float placement[7];
        EXPECT_OK(hvDisplaysGetInfo(displays, index, &info));
        printf("display %d id %d rect %d %d %d %d stereo %d edid %s%s\n", index, info.displayId, info.x, info.y,
               info.width, info.height, info.isStereoDisplay, info.manufacturerCode, info.modelNumber);
        placement[0] = info.physicalWidth;
        placement[1] = info.physicalHeight;
        /* Slots 2 to 4 take the offset and slots 5 and 6 the angles, which fills the seven floats
           exactly. The copy sizes come from the struct, so a longer member there would overrun its
           slots. */
        memcpy(placement + 2, info.offset, sizeof info.offset);
        memcpy(placement + 5, info.angle, sizeof info.angle);
        printFloats("placement", placement, 7);
    }
    {
        HvDisplayInfo info;
        /* Valid indices end at count - 1, so count is the nearest one that must be refused. With
           no displays this asks for index 0, which must be refused too. */
        EXPECT_CODE(HV_ERROR_NOT_FOUND, hvDisplaysGetInfo(displays, count, &info));
    }
    EXPECT_OK(hvDisplaysDestroy(displays));
}

/* Collects the fields through separate calls and prints them as one record. The device handle is
   looked up from the target, so this also checks the way from a target to its device. */
static void printTarget(const char* label, HvTrackerTarget* target)
{
    const char* name = NULL;
    const char* deviceName = NULL;
    int id = -1, role = -2;
    HvTrackerDevice* device = NULL;
    EXPECT_OK(hvTrackerTargetGetName(target, &name));
    EXPECT_OK(hvTrackerTargetGetId(target, &id));
    EXPECT_OK(hvTrackerTargetGetRole(target, &role));
    EXPECT_OK(hvTrackerTargetGetDevice(target, &device));
    EXPECT_OK(hvTrackerDeviceGetName(device, &deviceName));
    printf("%s %s id %d role %d device %s\n", label, name, id, role, deviceName);
}

/* Prints the frustum as it stands after printFrame has set the head pose. The eye constants index
   eyeNames, so they must be 0, 1 and 2. The longest label, "projection-center", has 17 characters
   and fits the 64-byte buffer that sprintf fills without a check. */
static void printFrustum(HvStereoFrustum* frustum)
{
    static const char* const eyeNames[3] = {"left", "right", "center"};
    int eye;
    float matrix[16], position[3];
    char label[64];
    for (eye = HV_EYE_LEFT; eye <= HV_EYE_CENTER; ++eye)
    {
        HvFrustumBounds bounds;
        float values[6];
        EXPECT_OK(hvStereoFrustumGetViewMatrix(frustum, eye, matrix));
        sprintf(label, "view-%s", eyeNames[eye]);
        printFloats(label, matrix, 16);
        EXPECT_OK(hvStereoFrustumGetProjectionMatrix(frustum, eye, matrix));
        sprintf(label, "projection-%s", eyeNames[eye]);
        printFloats(label, matrix, 16);
        EXPECT_OK(hvStereoFrustumGetEyePosition(frustum, eye, position));
        sprintf(label, "eye-%s", eyeNames[eye]);
        printFloats(label, position, 3);
        EXPECT_OK(hvStereoFrustumGetBounds(frustum, eye, &bounds));
        /* Copied member by member, so the order of the printed record does not depend on the order
           of the struct's members. */
        values[0] = bounds.left;
        values[1] = bounds.right;
        values[2] = bounds.top;
        values[3] = bounds.bottom;
        values[4] = bounds.nearClip;
        values[5] = bounds.farClip;
        sprintf(label, "bounds-%s", eyeNames[eye]);
        printFloats(label, values, 6);
    }
    EXPECT_OK(hvStereoFrustumGetTrackerToWorld(frustum, matrix));
    printFloats("tracker-to-world", matrix, 16);
    /* 3 is the first value past the three eyes. The matrix was printed above, so nothing depends
       on its contents after this call. */
    EXPECT_CODE(HV_ERROR_INVALID_ARGUMENT, hvStereoFrustumGetViewMatrix(frustum, 3, matrix));
}

/* Follows the reference's order step by step, with one pose array for the three reads. The
   refusals checked along the way print nothing when they come out as expected, so the records stay
   comparable. */
static void printFrame(int frame, HvTrackerTarget* head, HvTrackerTarget* stylus, HvStereoFrustum* frustum)
{
    float pose[16];
    int isNew = -1, visible = -1;
    unsigned int buttons = 0, button;
    printf("frame %d\n", frame);
    EXPECT_OK(hvTrackerTargetGetPose(head, pose, &isNew));
    printf("head-new %d\n", isNew);
    printFloats("head-pose", pose, 16);
    /* Has to run before the next read reuses pose, because the matrices printed at the end of the
       frame must follow from this head pose. */
    EXPECT_OK(hvStereoFrustumSetHeadPose(frustum, pose, HV_UNIT_METERS));
    /* NULL stands in place of the new-pose flag, so this also checks that the flag may be left
       out. */
    EXPECT_OK(hvTrackerTargetGetLocalPose(head, pose, NULL));
    printFloats("head-local-pose", pose, 16);
    EXPECT_OK(hvTrackerTargetIsVisible(head, &visible));
    printf("head-visible %d\n", visible);
    EXPECT_OK(hvTrackerTargetGetPose(stylus, pose, &isNew));
    printf("stylus-new %d\n", isNew);
    printFloats("stylus-pose", pose, 16);
    EXPECT_OK(hvTrackerTargetGetButtonCount(stylus, &buttons));
    printf("stylus-buttons %u", buttons);
    for (button = 0; button < buttons; ++button)
    {
        int pressed = -1;
        EXPECT_OK(hvTrackerTargetIsButtonPressed(stylus, button, &pressed));
        printf(" %d", pressed);
    }
    printf("\n");
    {
        int pressed;
        /* Buttons count from 0, so the count itself is the first index out of range. For a stylus
           with 2 buttons this asks for button 2. */
        EXPECT_CODE(HV_ERROR_INVALID_ARGUMENT, hvTrackerTargetIsButtonPressed(stylus, buttons, &pressed));
    }
    printFrustum(frustum);
}

/* Runs after the frames, since it reads the poses they left in the ring. Each request for several
   poses passes 10, the length of the array, and the returned count then bounds the loops. */
static void printPoseRing(HvTrackerTarget* head)
{
    HvPoseData poses[10];
    unsigned int count = 0, index;
    float pose[16];
    EXPECT_OK(hvTrackerTargetGetPoseBuffer(head, 10, poses, &count));
    printf("ring %u\n", count);
    for (index = 0; index < count; ++index)
    {
        printf("ring-time %.17g\n", poses[index].time);
        printFloats("ring-pose", poses[index].pose, 16);
    }
    /* Reuses the array and the count, which is why the whole ring is printed first. Times are
       doubles and take 17 digits to print without loss. */
    EXPECT_OK(hvTrackerTargetGetPoseBufferRange(head, 0.015, 0.035, 10, poses, &count));
    printf("range %u", count);
    for (index = 0; index < count; ++index)
        printf(" %.17g", poses[index].time);
    printf("\n");
    EXPECT_OK(hvTrackerTargetGetBufferedPose(head, 0.02, 0.02, pose));
    printFloats("buffered-pose", pose, 16);
    EXPECT_OK(hvTrackerTargetGetInterpolatedPose(head, 0.015, pose));
    printFloats("interpolated-pose", pose, 16);
    EXPECT_OK(hvTrackerTargetGetPredictedPose(head, 0.02, pose));
    printFloats("predicted-pose", pose, 16);
    /* The two refusals must be told apart: a negative argument is invalid in itself, while 10.0 is
       an acceptable number for which the ring has no pose to offer. */
    EXPECT_CODE(HV_ERROR_INVALID_ARGUMENT, hvTrackerTargetGetInterpolatedPose(head, -1.0, pose));
    EXPECT_CODE(HV_ERROR_NOT_AVAILABLE, hvTrackerTargetGetInterpolatedPose(head, 10.0, pose));
}

/* Not printed: the filters run on the clock, so their poses differ from run to run. */
static void checkFilters(HvTrackerTarget* stylus)
{
    int kind = -1;
    HvOneEuroFilterParameters oneEuro = {2.0f, 10.0f, 1.5f}, refused = {2.0f, -1.0f, 1.5f}, read;
    HvAdaptiveFilterParameters adaptive = {0.1f, 0.5f, 2.0f, 0.5f}, readAdaptive;
    EXPECT_OK(hvTrackerTargetGetFilter(stylus, &kind));
    EXPECT_TRUE(kind == HV_FILTER_NONE);
    /* Set while no filter is selected, then read back once the adaptive filter is on, so the
       values must survive the selection. */
    EXPECT_OK(hvTrackerTargetSetAdaptiveFilterParameters(stylus, &adaptive));
    EXPECT_OK(hvTrackerTargetSetFilter(stylus, HV_FILTER_ADAPTIVE));
    EXPECT_OK(hvTrackerTargetGetAdaptiveFilterParameters(stylus, &readAdaptive));
    /* Compares bytes, so the interface must hand back the floats exactly as given, with no
       rounding or clamping. */
    EXPECT_TRUE(memcmp(&adaptive, &readAdaptive, sizeof adaptive) == 0);
    /* One-Euro parameters are out of reach while the adaptive filter is selected. The same call
       with the same values must succeed after the switch below. */
    EXPECT_CODE(HV_ERROR_NOT_AVAILABLE, hvTrackerTargetSetOneEuroFilterParameters(stylus, &oneEuro));
    EXPECT_OK(hvTrackerTargetSetFilter(stylus, HV_FILTER_ONE_EURO));
    EXPECT_OK(hvTrackerTargetGetFilter(stylus, &kind));
    EXPECT_TRUE(kind == HV_FILTER_ONE_EURO);
    EXPECT_OK(hvTrackerTargetSetOneEuroFilterParameters(stylus, &oneEuro));
    /* Differs from the accepted set in its second value, -1 instead of 10. The read that follows
       must still give the accepted set, which shows that a refused call changes nothing. */
    EXPECT_CODE(HV_ERROR_INVALID_ARGUMENT, hvTrackerTargetSetOneEuroFilterParameters(stylus, &refused));
    EXPECT_OK(hvTrackerTargetGetOneEuroFilterParameters(stylus, &read));
    EXPECT_TRUE(memcmp(&oneEuro, &read, sizeof oneEuro) == 0);
    /* The reverse of the earlier refusal: with one-Euro selected, the adaptive parameters can no
       longer be read. */
    EXPECT_CODE(HV_ERROR_NOT_AVAILABLE, hvTrackerTargetGetAdaptiveFilterParameters(stylus, &readAdaptive));
    EXPECT_OK(hvTrackerTargetSetFilter(stylus, HV_FILTER_NONE));
    EXPECT_OK(hvTrackerTargetGetFilter(stylus, &kind));
    EXPECT_TRUE(kind == HV_FILTER_NONE);
    EXPECT_CODE(HV_ERROR_INVALID_ARGUMENT, hvTrackerTargetSetFilter(stylus, 3));
}

/* Goes through the whole switch without a capture in between. It expects the mouse to be off at
   the start, and it leaves the mouse off and without a target for the steps that follow in main. */
static void checkStylusMouse(HvTrackerSystem* system, HvTrackerTarget* stylus)
{
    int enabled = -1;
    EXPECT_OK(hvStylusMouseIsEnabled(system, &enabled));
    EXPECT_TRUE(enabled == 0);
    EXPECT_OK(hvStylusMouseSetTarget(system, stylus));
    EXPECT_OK(hvStylusMouseSetButtonMapping(system, 0, HV_MOUSE_BUTTON_LEFT));
    /* The mouse button is one that was just accepted, so the refusal must come from stylus button
       3. */
    EXPECT_CODE(HV_ERROR_INVALID_ARGUMENT, hvStylusMouseSetButtonMapping(system, 3, HV_MOUSE_BUTTON_LEFT));
    EXPECT_OK(hvStylusMouseSetEnabled(system, 1));
    EXPECT_OK(hvStylusMouseIsEnabled(system, &enabled));
    EXPECT_TRUE(enabled == 1);
    /* Off again before any capture, so that the run never moves the cursor. */
    EXPECT_OK(hvStylusMouseSetEnabled(system, 0));
    EXPECT_OK(hvStylusMouseSetTarget(system, NULL));
}

/* Makes the same calls in the same order as the reference, with the refusal checks set between
   them. It returns 2 for a wrong argument count, 1 for a failed check or a missing target, and 0
   otherwise. */
int main(int argc, char** argv)
{
    HvTrackerSystem* system = NULL;
    HvTrackerTarget* head = NULL;
    HvTrackerTarget* stylus = NULL;
    HvStereoWindow* window = NULL;
    HvStereoViewport* viewport = NULL;
    HvStereoFrustum* frustum = NULL;
    unsigned int devices = 0, index;
    int frame, kind = -1;
    float pose[16];
    if (argc != 2)
    {
        fprintf(stderr, "usage: HVCApiSession <log file>\n");
        return 2;
    }
    EXPECT_OK(hvLogOpen(argv[1], HV_LOG_INFO, 0));
    /* Goes to the log and not to standard output, so the reference needs no matching line. */
    EXPECT_OK(hvLogWrite(HV_LOG_INFO, "the C session starts"));
    EXPECT_OK(hvSettingsCheck(&kind, NULL, NULL));
    printf("settings %d\n", kind);
    printDisplays();

    EXPECT_OK(hvTrackerSystemCreate(&system));
    EXPECT_OK(hvTrackerSystemGetDeviceCount(system, &devices));
    printf("devices %u\n", devices);
    for (index = 0; index < devices; ++index)
    {
        HvTrackerDevice* device = NULL;
        const char* name = NULL;
        const char* plugin = NULL;
        unsigned int targets = 0;
        EXPECT_OK(hvTrackerSystemGetDevice(system, index, &device));
        EXPECT_OK(hvTrackerDeviceGetName(device, &name));
        EXPECT_OK(hvTrackerDeviceGetPluginName(device, &plugin));
        EXPECT_OK(hvTrackerDeviceGetTargetCount(device, &targets));
        printf("device %u %s plugin %s targets %u\n", index, name, plugin, targets);
        /* Here pose is just a scratch matrix; main uses it again for the stale-handle checks at
           the end. */
        EXPECT_OK(hvTrackerDeviceGetBaseTransform(device, pose));
        printFloats("device-base", pose, 16);
    }
    EXPECT_OK(hvTrackerSystemGetDefaultTarget(system, HV_TARGET_ROLE_HEAD, &head));
    EXPECT_OK(hvTrackerSystemGetDefaultTarget(system, HV_TARGET_ROLE_PRIMARY, &stylus));
    {
        HvTrackerTarget* none = NULL;
        /* The simulated set-up is expected to have no secondary target. A known role without a
           target must give "not found", whereas 7 is no role at all and must be refused as an
           invalid argument. */
        EXPECT_CODE(HV_ERROR_NOT_FOUND, hvTrackerSystemGetDefaultTarget(system, HV_TARGET_ROLE_SECONDARY, &none));
        EXPECT_CODE(HV_ERROR_INVALID_ARGUMENT, hvTrackerSystemGetDefaultTarget(system, 7, &none));
    }
    /* The remaining steps need both handles, so this failure ends the run at once instead of being
       counted. */
    if (!head || !stylus)
    {
        printf("FAILED: no default head or stylus (%s)\n", hvGetLastErrorText());
        return 1;
    }
    printTarget("head", head);
    printTarget("stylus", stylus);
    {
        HvTrackerDevice* device = NULL;
        const char* reason = NULL;
        const char* file = NULL;
        int state = -1;
        EXPECT_OK(hvTrackerTargetGetDevice(head, &device));
        EXPECT_OK(hvTrackerDeviceGetPluginState(device, &state, &reason, &file));
        /* The file's name alone: the Python tests' install loads its own copy. */
        printf("plugin-state %d reason \"%s\" file %s\n", state, reason, baseName(file));
    }
    /* Buffering has to be on before the first capture, or the frames would leave nothing for
       printPoseRing. */
    EXPECT_OK(hvTrackerTargetSetPoseBufferingEnabled(head, 1));
    EXPECT_OK(hvTrackerTargetResizePoseBuffer(head, 16));
    /* The ring of 16 set just before must stay in use after this refusal; printPoseRing compares
       its contents with the reference, which never asks for 0. */
    EXPECT_CODE(HV_ERROR_INVALID_ARGUMENT, hvTrackerTargetResizePoseBuffer(head, 0));

    {
        HvDisplays* displays = NULL;
        HvDisplayInfo first;
        int count = 0;
        EXPECT_OK(hvDisplaysCreate(&displays));
        EXPECT_OK(hvDisplaysGetCount(displays, &count));
        /* The count is tested first, so display 0 is asked for only when there is one. Without a
           display, or if the call fails, the window takes the same 1600 by 1200 fallback as the
           reference. */
        if (count > 0 && hvDisplaysGetInfo(displays, 0, &first) == HV_OK)
            EXPECT_OK(hvStereoWindowCreate(first.x, first.y, (unsigned int)first.width, (unsigned int)first.height,
                                           &window));
        else
            EXPECT_OK(hvStereoWindowCreate(0, 0, 1600, 1200, &window));
        EXPECT_OK(hvDisplaysDestroy(displays));
    }
    /* The last 1 matches setUsingWindowSize(true) in the reference: the viewport follows the
       window instead of keeping its 1 by 1 size. */
    EXPECT_OK(hvStereoViewportCreate(window, 0, 0, 1, 1, 1, &viewport));
    EXPECT_OK(hvStereoViewportGetFrustum(viewport, &frustum));
    EXPECT_OK(hvStereoFrustumSetClipPlanes(frustum, 0.05f, 50.0f, HV_UNIT_METERS));
    /* The near plane at 2 lies beyond the far plane at 1. The 0.05 and 50 set before must remain,
       since the bounds printed for the frames are compared with the reference. */
    EXPECT_CODE(HV_ERROR_INVALID_ARGUMENT, hvStereoFrustumSetClipPlanes(frustum, 2.0f, 1.0f, HV_UNIT_METERS));
    /* Takes the eye separation and the stereo level, 0.065 and 1, which the reference sets in two
       calls. */
    EXPECT_OK(hvStereoFrustumSetEyeSeparation(frustum, 0.065f, 1.0f, HV_UNIT_METERS));
    EXPECT_OK(hvStereoFrustumSetWorldScale(frustum, 2.0f));
    /* A refused scale of 0 must leave the 2 set above in force, or the frames' matrices would
       differ from the reference. */
    EXPECT_CODE(HV_ERROR_INVALID_ARGUMENT, hvStereoFrustumSetWorldScale(frustum, 0.0f));
    {
        int x = 0, y = 0, display = -2;
        unsigned int width = 0, height = 0;
        EXPECT_OK(hvStereoViewportGetRect(viewport, &x, &y, &width, &height));
        EXPECT_OK(hvStereoWindowGetCurrentDisplay(window, &display));
        printf("viewport %d %d %u %u display %d\n", x, y, width, height, display);
    }

    for (frame = 0; frame < FRAMES; ++frame)
    {
        /* Captures before printing, because printFrame reads the poses but takes no new ones
           itself. */
        EXPECT_OK(hvTrackerSystemCaptureTargets(system));
        printFrame(frame, head, stylus, frustum);
    }
    printPoseRing(head);
    checkFilters(stylus);
    checkStylusMouse(system, stylus);

    /* The window is still alive here, as two of these calls take it. They must give HV_OK even on
       a machine without stereo hardware. Nothing is printed, because the reference has no such
       step. */
    EXPECT_OK(hvLeftRightDetectInitialize(window, HV_WINDOW_TYPE_GL, NULL));
    EXPECT_OK(hvLeftRightDetectUpdate());
    EXPECT_OK(hvLeftRightDetectSync(window, NULL));
    EXPECT_OK(hvLeftRightDetectShutdown());

    EXPECT_OK(hvStereoViewportDestroy(viewport));
    /* The frustum came from the viewport destroyed just above, so its handle must now be refused
       with an error code rather than followed. */
    EXPECT_CODE(HV_ERROR_INVALID_HANDLE, hvStereoFrustumGetViewMatrix(frustum, HV_EYE_LEFT, pose));
    EXPECT_OK(hvStereoWindowDestroy(window));
    EXPECT_OK(hvTrackerSystemDestroy(system));
    /* Handles that belonged to the system went with it. */
    EXPECT_CODE(HV_ERROR_INVALID_HANDLE, hvTrackerTargetGetPose(head, pose, NULL));
    /* strstr gives the first match, so being equal to the text's start means that the message
       begins with these words; finding them further on is not enough. This must directly follow
       the refused call, since another failure could replace the text. */
    EXPECT_TRUE(strstr(hvGetLastErrorText(), "hvTrackerTargetGetPose: target") == hvGetLastErrorText());
    EXPECT_OK(hvLogClose());
    /* Reduces the count to 0 or 1. Returned as it is, a count of 256 could reach the caller as 0
       where exit codes keep just eight bits. */
    return failures ? 1 : 0;
}
