#pragma once

/* What the tracker plug-in written in C (HVTP_TestC, CTracker.c) received and answered, one
 * counter per slot of each interface. Valid C and C++: the plug-in fills it, the tests read it
 * through the plug-in's export "cTrackerRecord" from the library the kit loaded.
 *
 * The plug-in's device has two targets, the head (id C_HEAD_ID) and the stylus (id C_STYLUS_ID),
 * the stylus with C_BUTTON_COUNT buttons of which those in C_BUTTON_BITS are held. Its answers:
 *   device      getCaptureTime: C_CAPTURE_TIME_BASE + captures / 3 (no float holds it)
 *   head        isEnabled true, isVisible false, getPose true with C_HEAD_POSE_BASE + i at index i
 *               (row-major), every threshold kept and given back
 *   stylus      isEnabled false, isVisible true, getPose true with C_STYLUS_POSE_BASE - i at i,
 *               every threshold refused (getters leave their argument), the buttons for type 0
 *   handlers    addMoveHandler true, removeMoveHandler false, on both targets
 */

enum
{
    C_DEVICE_SLOTS = 6,
    C_TARGET_SLOTS = 15,
    C_CAPABILITY_SLOTS = 3,
    C_HEAD = 0,   /* index of the head in the arrays below */
    C_STYLUS = 1, /* index of the stylus */
    C_HEAD_ID = 5,
    C_STYLUS_ID = 9,
    C_BUTTON_COUNT = 3,
    C_BUTTON_BITS = 5 /* buttons 0 and 2 */
};

#define C_CAPTURE_TIME_BASE 4096.0
#define C_HEAD_POSE_BASE 0.5f
#define C_STYLUS_POSE_BASE -0.25f

typedef struct CTrackerRecord
{
    /* Calls per slot, slot 0 first. */
    int deviceCalls[C_DEVICE_SLOTS];
    int targetCalls[2][C_TARGET_SLOTS];
    int capabilityCalls[C_CAPABILITY_SLOTS];

    /* Arguments, as the last call of each slot brought them. */
    int enabled;              /* device setEnabled: 0 or 1 */
    int requestedId;          /* device getTarget */
    int capabilityType[2];    /* target getCapability */
    float initialPose[2][16]; /* target setInitialPose, row-major */
    const void* handler[2];   /* the handler object of addMoveHandler / removeMoveHandler */
    float thresholds[2][3];   /* set time, distance, rotation thresholds */
    unsigned int buttonIndex; /* capability isButtonPressed */

    /* Answers, as the last call of each slot gave them. */
    double captureTime;
    float pose[2][16];
} CTrackerRecord;

typedef CTrackerRecord* (*CTrackerRecordFunction)(void);
