/** \file
 * The kit's C interface (library HVC, HVC.dll on Windows; CMake target Holvek::C): what an
 * application does each session and each frame, callable from any compiler and from any language
 * that calls C (the Python package holvek uses it through ctypes). C99; nothing of C++ crosses it.
 *
 * Conventions:
 *
 * - Every function returns an int: HV_OK (0) or a negative HV_ERROR_... code. Results come back
 *   through pointers named out...; an output is written only when the call returns HV_OK.
 * - After every call, hvGetLastError() gives its code and hvGetLastErrorText() a sentence naming the
 *   function, what was wrong and why ("" after success). Both are per thread.
 * - Objects are opaque handles. A handle is checked on every call: null, a handle of another kind
 *   (a viewport where a target belongs), one already destroyed or any other pointer the library did
 *   not hand out gives HV_ERROR_INVALID_HANDLE, never a crash. Handles that belong to another one
 *   (devices and targets to their tracker system, viewports to their window, a frustum to its
 *   viewport) are destroyed with it. A destroyed handle's value may be handed out again for a new
 *   object of its kind: forget a handle when you destroy it.
 * - Nothing the kit raises inside crosses: it becomes HV_ERROR_OUT_OF_MEMORY or HV_ERROR_INTERNAL.
 * - Threads: the kit starts none unless asked (hvTrackerSystemStartCaptureThread). A handle and
 *   everything that belongs to it are used from one thread at a time (the application's frame
 *   loop), except the target reads a running capture thread allows; the handle checks themselves
 *   are thread-safe.
 * - Booleans are ints: 0 is false, anything else true; outputs are 0 or 1.
 * - Lengths are metres unless a function takes an HV_UNIT_... argument.
 *
 * Matrices cross as 16 floats in the kit's own order: ROW-MAJOR, for COLUMN VECTORS.
 *
 *     m[4 * row + column];  p' = M * p;  the translation is m[3], m[7], m[11];  A * B applies B first.
 *
 * OpenGL reads column-major arrays: hand it the 16 floats with transpose = GL_TRUE
 * (glUniformMatrix4fv(location, 1, GL_TRUE, m)). numpy's default (C) order is the same as this one:
 * a 4 x 4 float32 array's element [row, column] is m[4 * row + column].
 */
#ifndef HOLVEK_HOLVEK_H
#define HOLVEK_HOLVEK_H

#include <stddef.h>

#if defined(_WIN32)
#if defined(HVC_EXPORTS)
#define HV_C_API __declspec(dllexport)
#else
#define HV_C_API __declspec(dllimport)
#endif
#define HV_CALL __cdecl
#else
#define HV_C_API __attribute__((visibility("default")))
#define HV_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Results ------------------------------------------------------------------------------------ */

/** Success. */
#define HV_OK 0
#define HV_ERROR_INVALID_HANDLE (-1)   /**< null, of another kind, destroyed, or never handed out */
#define HV_ERROR_NULL_POINTER (-2)     /**< a pointer argument the call needs is null */
#define HV_ERROR_INVALID_ARGUMENT (-3) /**< a value out of range or refused by the kit; nothing changed */
#define HV_ERROR_NOT_FOUND (-4)        /**< no device, target or display of that name, index or role */
#define HV_ERROR_NOT_AVAILABLE (-5)    /**< not there now: no pose buffered yet, no log open, no plug-in */
/** Memory ran out inside the kit. */
#define HV_ERROR_OUT_OF_MEMORY (-6)
#define HV_ERROR_INTERNAL (-7) /**< the kit failed inside; the text says how */

/** The code and the text of the latest call on this thread. The text stays valid until the next call
 * of this library on the same thread. @{ */
HV_C_API int HV_CALL hvGetLastError(void);
HV_C_API const char* HV_CALL hvGetLastErrorText(void);
/** @} */
/** "HV_OK", "HV_ERROR_INVALID_HANDLE", ...; "unknown error" for any other value. Never null. */
HV_C_API const char* HV_CALL hvGetErrorName(int code);

/* ---- Units, eyes, roles ------------------------------------------------------------------------- */

/** Length units of the functions that take a unit argument (metres, inches, feet). @{ */
#define HV_UNIT_METERS 0
#define HV_UNIT_INCHES 1
#define HV_UNIT_FEET 2
/** @} */

/** The eyes of a frustum: left, right and the centre eye between them. @{ */
#define HV_EYE_LEFT 0
#define HV_EYE_RIGHT 1
#define HV_EYE_CENTER 2
/** @} */

/** A target's role; the settings' "HEAD", "PRIMARY" (the stylus) and "SECONDARY". @{ */
#define HV_TARGET_ROLE_NONE (-1)
#define HV_TARGET_ROLE_HEAD 0
#define HV_TARGET_ROLE_PRIMARY 1
#define HV_TARGET_ROLE_SECONDARY 2
/** @} */

/* ---- Log ---------------------------------------------------------------------------------------- */

/** Log entry types and levels (errors, warnings, information): an entry is written when its type is
 * at most the log's level. @{ */
#define HV_LOG_ERROR 0
#define HV_LOG_WARNING 1
#define HV_LOG_INFO 2
/** @} */

/** Opens the process's one log on fileName, keeping entries up to level (with the settings file's
 * log folder in front of the name when useLogDirectory). A log that is open already stays as it is.
 * The kit's own warnings (a settings file it cannot read, a plug-in that does not load) go here. */
HV_C_API int HV_CALL hvLogOpen(const char* fileName, int level, int useLogDirectory);
/** Closes the log; harmless without one. */
HV_C_API int HV_CALL hvLogClose(void);
/** outOpen: 1 while a log is open, else 0. */
HV_C_API int HV_CALL hvLogIsOpen(int* outOpen);
/** One entry "[<label>] <message>" (taken as it is, no format); HV_ERROR_NOT_AVAILABLE without a log
 * or when the log's level drops the entry or the write fails. */
HV_C_API int HV_CALL hvLogWrite(int type, const char* message);

/* ---- Settings file ------------------------------------------------------------------------------ */

/** Names the one settings file this process reads (and saves) from now on, in place of the search
 * of the user's and the machine's profiles; null or "" forgets it (then the environment variable
 * HOLVEK_SETTINGS names it, or the profiles are searched). Objects made earlier keep what they read. */
HV_C_API int HV_CALL hvSettingsSetFile(const char* path);
/** The file named by hvSettingsSetFile or HOLVEK_SETTINGS; HV_ERROR_NOT_FOUND when neither names one
 * (the profiles are searched). The text is valid until the next call on this thread. */
HV_C_API int HV_CALL hvSettingsGetFile(const char** outPath);

/** What hvSettingsCheck found (outKind). */
#define HV_SETTINGS_LOADED 0           /**< the file loaded */
#define HV_SETTINGS_NOT_FOUND 1        /**< no file at any path tried */
#define HV_SETTINGS_NOT_REGULAR_FILE 2 /**< a folder or another non-file stands at the path */
#define HV_SETTINGS_UNREADABLE 3       /**< the file exists but cannot be read */
#define HV_SETTINGS_MALFORMED 4        /**< not XML the loader accepts */
#define HV_SETTINGS_NOT_COPIED 5       /**< a machine-wide file loaded; its per-user copy was not written */

/** Reads the settings file as the kit's next reader will: outKind one of HV_SETTINGS_...
 * (HV_SETTINGS_NOT_FOUND is the usual first run, unless the process named its file); outPath (may be
 * null) the file it read, or the file the failure is about; outReason (may be null) why it did not
 * load, in words ("" when it loaded). The texts are valid until the next call on this thread. Like
 * every reader of the settings, this may copy a machine-wide file into the user's profile. */
HV_C_API int HV_CALL hvSettingsCheck(int* outKind, const char** outPath, const char** outReason);

/* ---- Tracker system, devices and targets --------------------------------------------------------- */

/** Opaque handles of the tracker system, its devices and their targets (a device or target handle
 * lives as long as its system). @{ */
typedef struct HvTrackerSystem HvTrackerSystem;
typedef struct HvTrackerDevice HvTrackerDevice;
typedef struct HvTrackerTarget HvTrackerTarget;
/** @} */

/** Reads the tracker section of the settings file and creates its devices and targets. Plug-ins are
 * loaded when a device is enabled, which asking for a default target does. */
HV_C_API int HV_CALL hvTrackerSystemCreate(HvTrackerSystem** outSystem);
/** Destroys the system with its devices and targets (their handles with it). */
HV_C_API int HV_CALL hvTrackerSystemDestroy(HvTrackerSystem* system);
/** Once per frame, before reading poses: samples every enabled device, then moves the stylus mouse. */
HV_C_API int HV_CALL hvTrackerSystemCaptureTargets(HvTrackerSystem* system);
/** Captures capturesPerSecond times a second (1 to 2000) on a thread of the system's own, doing
 * what hvTrackerSystemCaptureTargets does; the targets' pose, visibility, button and pose-ring reads
 * then answer from the latest capture, from any thread, and hvTrackerSystemCaptureTargets does
 * nothing. Everything else (targets' settings, filters, the stylus mouse, devices) waits until
 * hvTrackerSystemStopCaptureThread. HV_ERROR_INVALID_ARGUMENT for a rate out of range,
 * HV_ERROR_NOT_AVAILABLE when it runs already or no thread can be started. */
HV_C_API int HV_CALL hvTrackerSystemStartCaptureThread(HvTrackerSystem* system, double capturesPerSecond);
/** Waits for the running capture to end; nothing when no thread runs. Destroying the system stops it. */
HV_C_API int HV_CALL hvTrackerSystemStopCaptureThread(HvTrackerSystem* system);
/** outRunning: 1 while the capture thread runs (started and not yet stopped). */
HV_C_API int HV_CALL hvTrackerSystemIsCaptureThreadRunning(HvTrackerSystem* system, int* outRunning);
/** outCount: how many devices the settings created. */
HV_C_API int HV_CALL hvTrackerSystemGetDeviceCount(HvTrackerSystem* system, unsigned int* outCount);
/** The device at index, below the count; HV_ERROR_NOT_FOUND past it. */
HV_C_API int HV_CALL hvTrackerSystemGetDevice(HvTrackerSystem* system, unsigned int index, HvTrackerDevice** outDevice);
/** The first device of that exact name; HV_ERROR_NOT_FOUND when there is none. */
HV_C_API int HV_CALL hvTrackerSystemFindDevice(HvTrackerSystem* system, const char* name, HvTrackerDevice** outDevice);
/** The target the settings name for the role (HV_TARGET_ROLE_HEAD ...); asking enables its device,
 * which loads and starts its plug-in the first time. HV_ERROR_NOT_FOUND when the settings name none. */
HV_C_API int HV_CALL hvTrackerSystemGetDefaultTarget(HvTrackerSystem* system, int role, HvTrackerTarget** outTarget);

/** The texts stay valid while the device lives. @{ */
HV_C_API int HV_CALL hvTrackerDeviceGetName(HvTrackerDevice* device, const char** outName);
HV_C_API int HV_CALL hvTrackerDeviceGetPluginName(HvTrackerDevice* device, const char** outName);
/** @} */
/** Enabling loads the plug-in first (once: a failed load is not retried). */
HV_C_API int HV_CALL hvTrackerDeviceSetEnabled(HvTrackerDevice* device, int enabled);
/** The plug-in's answer; 0 without a plug-in. */
HV_C_API int HV_CALL hvTrackerDeviceIsEnabled(HvTrackerDevice* device, int* outEnabled);
#define HV_PLUGIN_NOT_REQUESTED 0 /**< the device was never enabled: nothing loaded yet */
#define HV_PLUGIN_LOADED 1        /**< the library loaded and made its device */
#define HV_PLUGIN_FAILED 2        /**< it did not load (never retried); the reason says why */

/** Where the device's plug-in stands. outReason (may be null): why it did not load, in the loader's
 * words where it had some ("" unless HV_PLUGIN_FAILED); outFile (may be null): the file the loader
 * opened ("" unless loaded). The texts stay valid until the device's next load. */
HV_C_API int HV_CALL hvTrackerDeviceGetPluginState(HvTrackerDevice* device, int* outState, const char** outReason,
                                                   const char** outFile);
/** Loads the plug-in without starting the device; HV_ERROR_NOT_AVAILABLE, with the reason, when it
 * does not load. */
HV_C_API int HV_CALL hvTrackerDeviceLoadPlugin(HvTrackerDevice* device);
/** D, the device's base transform from the settings (applied last to every target's pose). */
HV_C_API int HV_CALL hvTrackerDeviceGetBaseTransform(HvTrackerDevice* device, float outTransform[16]);
/** outCount: how many targets the device lists. */
HV_C_API int HV_CALL hvTrackerDeviceGetTargetCount(HvTrackerDevice* device, unsigned int* outCount);
/** The target at index, below the count; HV_ERROR_NOT_FOUND past it. */
HV_C_API int HV_CALL hvTrackerDeviceGetTarget(HvTrackerDevice* device, unsigned int index, HvTrackerTarget** outTarget);
/** The first target of the device with that exact name; HV_ERROR_NOT_FOUND when there is none. */
HV_C_API int HV_CALL hvTrackerDeviceFindTarget(HvTrackerDevice* device, const char* name, HvTrackerTarget** outTarget);

/** The name the settings give the target; the text stays valid while the target lives. */
HV_C_API int HV_CALL hvTrackerTargetGetName(HvTrackerTarget* target, const char** outName);
/** The id by which the plug-in knows the target. */
HV_C_API int HV_CALL hvTrackerTargetGetId(HvTrackerTarget* target, int* outId);
/** The target's role: HV_TARGET_ROLE_HEAD, _PRIMARY, _SECONDARY or _NONE. */
HV_C_API int HV_CALL hvTrackerTargetGetRole(HvTrackerTarget* target, int* outRole);
/** The device the target belongs to. */
HV_C_API int HV_CALL hvTrackerTargetGetDevice(HvTrackerTarget* target, HvTrackerDevice** outDevice);
/** The pose in tracker space, metres: D * filter(raw pose) * B. outIsNew (may be null) is 1 when the
 * plug-in delivered a new pose at the latest capture; otherwise the pose is the last one (the
 * identity before the first). Every call feeds the target's filter: read it once per frame. */
HV_C_API int HV_CALL hvTrackerTargetGetPose(HvTrackerTarget* target, float outPose[16], int* outIsNew);
/** The plug-in's raw pose: no filter, no base transforms. outIsNew as above. */
HV_C_API int HV_CALL hvTrackerTargetGetLocalPose(HvTrackerTarget* target, float outPose[16], int* outIsNew);
/** outVisible: 1 when the tracker sees the target at the latest capture; 0 without a plug-in. */
HV_C_API int HV_CALL hvTrackerTargetIsVisible(HvTrackerTarget* target, int* outVisible);
/** The target's buttons (a stylus); 0 buttons for a target without the button capability. */
HV_C_API int HV_CALL hvTrackerTargetGetButtonCount(HvTrackerTarget* target, unsigned int* outCount);
/** Whether the button is held at the latest capture; HV_ERROR_INVALID_ARGUMENT past the count. */
HV_C_API int HV_CALL hvTrackerTargetIsButtonPressed(HvTrackerTarget* target, unsigned int index, int* outPressed);

/* ---- Pose buffer -------------------------------------------------------------------------------- */

/** One buffered pose: the device's capture time stamp (seconds) and the pose getPose gave then. */
typedef struct HvPoseData
{
/** The capture time stamp, seconds. */
    double time;
/** The pose, 16 floats row-major for column vectors, as hvTrackerTargetGetPose gives it. */
    float pose[16];
} HvPoseData;

/** While buffering is on, every capture past 0.01 s of plug-in time since the last one buffers the
 * target's pose into its ring (100 poses unless resized). Enabling allocates the ring. @{ */
HV_C_API int HV_CALL hvTrackerTargetSetPoseBufferingEnabled(HvTrackerTarget* target, int enabled);
HV_C_API int HV_CALL hvTrackerTargetIsPoseBufferingEnabled(HvTrackerTarget* target, int* outEnabled);
/** @} */
/** A new, empty ring of size poses; 0 is refused. */
HV_C_API int HV_CALL hvTrackerTargetResizePoseBuffer(HvTrackerTarget* target, unsigned int size);
/** Up to maxCount buffered poses into out (room for maxCount), newest first; outCount the number. */
HV_C_API int HV_CALL hvTrackerTargetGetPoseBuffer(HvTrackerTarget* target, unsigned int maxCount, HvPoseData* out,
                                                  unsigned int* outCount);
/** As hvTrackerTargetGetPoseBuffer, by age back from the newest time stamp (seconds): an element is
 * taken when its predecessor is at least minAge old, and the walk ends past maxAge. */
HV_C_API int HV_CALL hvTrackerTargetGetPoseBufferRange(HvTrackerTarget* target, double minAge, double maxAge,
                                                       unsigned int maxCount, HvPoseData* out,
                                                       unsigned int* outCount);
/** The first pose the range gives; HV_ERROR_NOT_AVAILABLE when it gives none. */
HV_C_API int HV_CALL hvTrackerTargetGetBufferedPose(HvTrackerTarget* target, double minAge, double maxAge,
                                                    float outPose[16]);
/** The pose age seconds before the newest buffered one, between the two buffered around it (linear
 * position, Slerp orientation). HV_ERROR_INVALID_ARGUMENT for a negative or non-finite age,
 * HV_ERROR_NOT_AVAILABLE when the ring does not reach back that far. */
HV_C_API int HV_CALL hvTrackerTargetGetInterpolatedPose(HvTrackerTarget* target, double age, float outPose[16]);
/** The pose ahead seconds after the newest buffered one at the constant linear and angular velocity of
 * the two newest (ahead cut to 0.1 s). HV_ERROR_INVALID_ARGUMENT for a negative or non-finite ahead,
 * HV_ERROR_NOT_AVAILABLE with fewer than two buffered poses. */
HV_C_API int HV_CALL hvTrackerTargetGetPredictedPose(HvTrackerTarget* target, double ahead, float outPose[16]);

/* ---- Filters ------------------------------------------------------------------------------------ */

#define HV_FILTER_NONE 0     /**< raw poses */
#define HV_FILTER_ADAPTIVE 1 /**< the adaptive averaging filter: a window that grows while the target is still */
#define HV_FILTER_ONE_EURO 2 /**< the 1€ filter: a low-pass whose cutoff rises with speed */

/** Every target starts with HV_FILTER_NONE. Choosing a kind the target's filter already is keeps its
 * parameters; choosing another starts that filter with its defaults. @{ */
HV_C_API int HV_CALL hvTrackerTargetSetFilter(HvTrackerTarget* target, int kind);
HV_C_API int HV_CALL hvTrackerTargetGetFilter(HvTrackerTarget* target, int* outKind);
/** @} */

/** The parameters of the adaptive averaging filter (defaults in brackets). */
typedef struct HvAdaptiveFilterParameters
{
    float threshold; /**< speed below which the target counts as still, position units per second (0.05) */
    float level;     /**< the longest window, seconds (0.25) */
    float startRate; /**< seconds of window gained per second of stillness (1) */
    float stopRate;  /**< seconds of window lost per sample while moving (0.7) */
} HvAdaptiveFilterParameters;

/** The parameters of the 1€ filter (defaults in brackets). */
typedef struct HvOneEuroFilterParameters
{
    float minCutoff;        /**< Hz at rest, above 0 (1) */
    float beta;             /**< cutoff rise per unit of speed, at least 0 (40) */
    float derivativeCutoff; /**< Hz of the speed's own low-pass, above 0 (1) */
} HvOneEuroFilterParameters;

/** The parameters of the target's adaptive filter: HV_ERROR_NOT_AVAILABLE while its filter is the 1€
 * filter. Settable also while the kind is HV_FILTER_NONE (they apply once it is chosen). @{ */
HV_C_API int HV_CALL hvTrackerTargetSetAdaptiveFilterParameters(HvTrackerTarget* target,
                                                                const HvAdaptiveFilterParameters* parameters);
HV_C_API int HV_CALL hvTrackerTargetGetAdaptiveFilterParameters(HvTrackerTarget* target,
                                                                HvAdaptiveFilterParameters* outParameters);
/** @} */
/** The parameters of the target's 1€ filter: HV_ERROR_NOT_AVAILABLE unless its filter is one. A set
 * with any value refused changes nothing (HV_ERROR_INVALID_ARGUMENT). @{ */
HV_C_API int HV_CALL hvTrackerTargetSetOneEuroFilterParameters(HvTrackerTarget* target,
                                                               const HvOneEuroFilterParameters* parameters);
HV_C_API int HV_CALL hvTrackerTargetGetOneEuroFilterParameters(HvTrackerTarget* target,
                                                               HvOneEuroFilterParameters* outParameters);
/** @} */

/* ---- Stylus mouse ------------------------------------------------------------------------------- */

/** Mouse buttons a stylus button can stand for; HV_MOUSE_BUTTON_NONE makes it produce nothing. @{ */
#define HV_MOUSE_BUTTON_NONE (-2)
#define HV_MOUSE_BUTTON_LEFT 0
#define HV_MOUSE_BUTTON_RIGHT 1
#define HV_MOUSE_BUTTON_MIDDLE 2
/** @} */

/** The system's stylus mouse: where the stylus points on a stereo display becomes the cursor, its
 * buttons become clicks. Off at first, with no target and no button mapped. @{ */
HV_C_API int HV_CALL hvStylusMouseSetEnabled(HvTrackerSystem* system, int enabled);
HV_C_API int HV_CALL hvStylusMouseIsEnabled(HvTrackerSystem* system, int* outEnabled);
/** @} */
/** The stylus that drives it (a target of this system; null for none). Switches the target's pose
 * buffering on (clicks land where the stylus pointed a moment before). */
HV_C_API int HV_CALL hvStylusMouseSetTarget(HvTrackerSystem* system, HvTrackerTarget* target);
/** Stylus button 0, 1 or 2 to HV_MOUSE_BUTTON_LEFT, _RIGHT, _MIDDLE or _NONE. */
HV_C_API int HV_CALL hvStylusMouseSetButtonMapping(HvTrackerSystem* system, int stylusButton, int mouseButton);

/* ---- Displays ----------------------------------------------------------------------------------- */

/** Opaque handle of a snapshot of the displays. */
typedef struct HvDisplays HvDisplays;

/** One display of a snapshot. Texts are NUL-terminated. */
typedef struct HvDisplayInfo
{
    int displayId;                 /**< 1-based, in enumeration order: the key of its settings entry */
    int isStereoDisplay;           /**< its EDID identity is on the settings' accepted list */
    char manufacturerCode[4];      /**< from the EDID: three letters */
    char modelNumber[5];           /**< the product code as four upper-case hexadecimal digits */
    unsigned int serialNumber;     /**< the EDID's serial number field */
    char productName[14];          /**< the EDID's product name descriptor, or "" */
    char monitorDeviceId[128];     /**< the system's monitor id */
    char adapterDeviceName[32];    /**< the system's name of the output */
    /** The rectangle on the virtual desktop, pixels. @{ */
    int x, y, width, height;
    /** @} */
    int refreshRate;               /**< Hz; 0 when unknown */
    float physicalWidth;           /**< metres */
    float physicalHeight;          /**< metres */
    float offset[3];               /**< the display centre in tracker space, metres (the settings' Offset) */
    float angle[2];                /**< degrees about the tracker's x axis, then its y axis (the settings' Angle) */
} HvDisplayInfo;

/** A snapshot of the attached displays, taken now (with their placement from the settings). */
HV_C_API int HV_CALL hvDisplaysCreate(HvDisplays** outDisplays);
/** Destroys the snapshot (and its handle). */
HV_C_API int HV_CALL hvDisplaysDestroy(HvDisplays* displays);
/** outCount: how many displays the snapshot holds. */
HV_C_API int HV_CALL hvDisplaysGetCount(HvDisplays* displays, int* outCount);
/** The record of the display at index (0 to the count - 1); HV_ERROR_NOT_FOUND past it. */
HV_C_API int HV_CALL hvDisplaysGetInfo(HvDisplays* displays, int index, HvDisplayInfo* outInfo);
/** Whether the display's system service reports stereo hardware; 0 without its client library. */
HV_C_API int HV_CALL hvDisplaysIsStereoHardwarePresent(HvDisplays* displays, int* outPresent);

/* ---- Stereo window, viewports and frusta --------------------------------------------------------- */

/** Opaque handles of a stereo window, its viewports and their frusta. @{ */
typedef struct HvStereoWindow HvStereoWindow;
typedef struct HvStereoViewport HvStereoViewport;
typedef struct HvStereoFrustum HvStereoFrustum;
/** @} */

/** The application's window on the desktop (pixels). It takes its own snapshot of the displays and
 * hands the placement of the display under its centre to its viewports' frusta. */
HV_C_API int HV_CALL hvStereoWindowCreate(int x, int y, unsigned int width, unsigned int height,
                                          HvStereoWindow** outWindow);
/** Destroys the window with its viewports (and their handles). */
HV_C_API int HV_CALL hvStereoWindowDestroy(HvStereoWindow* window);
/** Report every move and resize of the application's window. @{ */
HV_C_API int HV_CALL hvStereoWindowMove(HvStereoWindow* window, int x, int y);
HV_C_API int HV_CALL hvStereoWindowResize(HvStereoWindow* window, unsigned int width, unsigned int height);
/** @} */
/** Any of the outputs may be null. */
HV_C_API int HV_CALL hvStereoWindowGetRect(HvStereoWindow* window, int* outX, int* outY, unsigned int* outWidth,
                                           unsigned int* outHeight);
/** The index, in the window's snapshot, of the display under its centre at the last move; -1 for none. */
HV_C_API int HV_CALL hvStereoWindowGetCurrentDisplay(HvStereoWindow* window, int* outIndex);

/** A viewport of the window, in pixels from the window's top-left corner; with followWindowSize it
 * takes the window's size now and on every resize. */
HV_C_API int HV_CALL hvStereoViewportCreate(HvStereoWindow* window, int x, int y, unsigned int width,
                                            unsigned int height, int followWindowSize,
                                            HvStereoViewport** outViewport);
/** Takes the viewport out of its window and destroys it (and its frustum's handle). */
HV_C_API int HV_CALL hvStereoViewportDestroy(HvStereoViewport* viewport);
/** Moves the viewport within its window, pixels from its top-left corner. */
HV_C_API int HV_CALL hvStereoViewportMove(HvStereoViewport* viewport, int x, int y);
/** An explicit size: the viewport stops following its window's size. */
HV_C_API int HV_CALL hvStereoViewportResize(HvStereoViewport* viewport, unsigned int width, unsigned int height);
/** Position in the window and size, pixels; any of the outputs may be null. */
HV_C_API int HV_CALL hvStereoViewportGetRect(HvStereoViewport* viewport, int* outX, int* outY,
                                             unsigned int* outWidth, unsigned int* outHeight);
/** The viewport's stereo camera; the handle lives as long as the viewport. */
HV_C_API int HV_CALL hvStereoViewportGetFrustum(HvStereoViewport* viewport, HvStereoFrustum** outFrustum);

/** The viewer's head pose in tracker space (from hvTrackerTargetGetPose, HV_UNIT_METERS). Refused
 * while head tracking is off and for a pose with a NaN or infinity (the last pose stays). @{ */
HV_C_API int HV_CALL hvStereoFrustumSetHeadPose(HvStereoFrustum* frustum, const float pose[16], int unit);
HV_C_API int HV_CALL hvStereoFrustumGetHeadPose(HvStereoFrustum* frustum, int unit, float outPose[16]);
/** @} */
/** Head tracking on or off; with it off the last accepted pose stays and the eyes are not moved to
 * the viewport centre. @{ */
HV_C_API int HV_CALL hvStereoFrustumSetHeadTrackingEnabled(HvStereoFrustum* frustum, int enabled);
HV_C_API int HV_CALL hvStereoFrustumIsHeadTrackingEnabled(HvStereoFrustum* frustum, int* outEnabled);
/** @} */
/** View matrix of an eye (HV_EYE_LEFT, _RIGHT, _CENTER): world space to the eye's camera. */
HV_C_API int HV_CALL hvStereoFrustumGetViewMatrix(HvStereoFrustum* frustum, int eye, float outView[16]);
/** Off-axis projection of an eye (glFrustum's matrix, depth -near..-far to -1..+1). */
HV_C_API int HV_CALL hvStereoFrustumGetProjectionMatrix(HvStereoFrustum* frustum, int eye, float outProjection[16]);
/** Tracker-space metres to world space: draw a tracked object with the model matrix
 * trackerToWorld * pose to see it where it physically is. */
HV_C_API int HV_CALL hvStereoFrustumGetTrackerToWorld(HvStereoFrustum* frustum, float outTrackerToWorld[16]);
/** The eye in display space, metres, from the viewport centre (from the display centre while head
 * tracking is off). */
HV_C_API int HV_CALL hvStereoFrustumGetEyePosition(HvStereoFrustum* frustum, int eye, float outPosition[3]);

/** The frustum window's edges at the near distance and the clip distances, world units. */
/** The frustum window's edges at the near distance and the clip distances, world units. */
typedef struct HvFrustumBounds
{
    /** The window edges from the eye in display-aligned axes, and the near and far distances. @{ */
    float left, right, top, bottom, nearClip, farClip;
    /** @} */
} HvFrustumBounds;
/** The bounds of an eye (HV_EYE_LEFT, _RIGHT, _CENTER). */
HV_C_API int HV_CALL hvStereoFrustumGetBounds(HvStereoFrustum* frustum, int eye, HvFrustumBounds* outBounds);

/** Clip distances: near above 0; far above 0 and beyond near. @{ */
HV_C_API int HV_CALL hvStereoFrustumSetClipPlanes(HvStereoFrustum* frustum, float nearClip, float farClip, int unit);
HV_C_API int HV_CALL hvStereoFrustumGetClipPlanes(HvStereoFrustum* frustum, int unit, float* outNear, float* outFar);
/** @} */
/** The eye separation: the inter-pupillary distance (0 or more; 0 renders mono) times the stereo level. @{ */
HV_C_API int HV_CALL hvStereoFrustumSetEyeSeparation(HvStereoFrustum* frustum, float interPupillaryDistance,
                                                     float stereoLevel, int unit);
HV_C_API int HV_CALL hvStereoFrustumGetEyeSeparation(HvStereoFrustum* frustum, int unit,
                                                     float* outInterPupillaryDistance, float* outStereoLevel);
/** @} */
/** World units per metre: scales the view translations, the bounds and the clip distances. @{ */
HV_C_API int HV_CALL hvStereoFrustumSetWorldScale(HvStereoFrustum* frustum, float scale);
HV_C_API int HV_CALL hvStereoFrustumGetWorldScale(HvStereoFrustum* frustum, float* outScale);
/** @} */

/* ---- Left/right frame detection ----------------------------------------------------------------- */

/** The graphics interface of a window, which selects the left/right pattern plug-in. @{ */
#define HV_WINDOW_TYPE_GL 0
#define HV_WINDOW_TYPE_DIRECT3D9 1
#define HV_WINDOW_TYPE_DIRECT3D10 2
#define HV_WINDOW_TYPE_DIRECT3D11 3
/** @} */

/** Registers the window for the display service's left/right synchronisation and synchronises it
 * (the first call connects and loads the pattern plug-in of windowType; context goes to the plug-in,
 * for OpenGL the current context or null). Without the service or the plug-in detection is off
 * with a warning in the log, and the call still returns HV_OK. */
HV_C_API int HV_CALL hvLeftRightDetectInitialize(HvStereoWindow* window, int windowType, void* context);
/** Once per frame: serves a request the service made since the last frame. */
HV_C_API int HV_CALL hvLeftRightDetectUpdate(void);
/** Synchronises the window now (after recreating its graphics device, say). */
HV_C_API int HV_CALL hvLeftRightDetectSync(HvStereoWindow* window, void* context);
/** Disconnects and lets every registered window go. */
HV_C_API int HV_CALL hvLeftRightDetectShutdown(void);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /**< HOLVEK_HOLVEK_H */
