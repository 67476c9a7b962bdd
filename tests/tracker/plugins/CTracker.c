/* HVTP_TestC: a tracker plug-in written in C against the slot tables of ITrackerPhysicalDevice,
 * ITrackerPhysicalTarget and ITrackerCapability alone: each object is a pointer to an array of
 * functions, slot 0 first, as a binary built by any compiler sees the kit's interfaces. Every
 * function counts its call and keeps its arguments in the record (CTrackerRecord.h), which the
 * tests read through the export "cTrackerRecord". */
#include "CTrackerRecord.h"

#include "holvek/test/CSlotTable.h"

#include <stdbool.h>
#include <stddef.h>
#include <string.h>

/* Has static storage, so every counter and argument starts at zero. createInstance resets the
   device but not this record, so counts add up over successive instances for as long as the
   library stays loaded. */
static CTrackerRecord s_record;

typedef struct Capability Capability;
typedef struct Target Target;
typedef struct Device Device;

/* --- ITrackerCapability ------------------------------------------------------------------- */

typedef struct CapabilityTable
{
    /* Member order is the interface here: the caller picks a function by its position, and the
       function at position k adds to capabilityCalls[k]. */
    void(SLOT* reserved)(Capability*);
    unsigned int(SLOT* getNumButtons)(Capability*);
    bool(SLOT* isButtonPressed)(Capability*, unsigned int);
} CapabilityTable;

struct Capability
{
    /* Must stay the first member, because a caller finds the function table through the pointer at
       the object's own address. */
    const CapabilityTable* table;
};

static void SLOT capabilityReserved(Capability* self)
{
    (void)self;
    ++s_record.capabilityCalls[0];
}

static unsigned int SLOT getNumButtons(Capability* self)
{
    (void)self;
    ++s_record.capabilityCalls[1];
    return C_BUTTON_COUNT;
}

static bool SLOT isButtonPressed(Capability* self, unsigned int index)
{
    (void)self;
    ++s_record.capabilityCalls[2];
    s_record.buttonIndex = index;
    /* The range test comes first so that a large index never reaches the shift, which is undefined
       from the width of the type upwards. With bits 5, index 1 gives 5 >> 1 = 2, whose low bit is
       0 (not held); index 2 gives 1 (held). */
    return index < C_BUTTON_COUNT && ((C_BUTTON_BITS >> index) & 1u) != 0;
}

static const CapabilityTable CAPABILITY_TABLE = {capabilityReserved, getNumButtons, isButtonPressed};

static Capability s_buttons = {&CAPABILITY_TABLE};

/* --- ITrackerPhysicalTarget --------------------------------------------------------------- */

/* Matrix4 is 16 floats, row-major; a Delegate is opaque here. */
typedef struct Matrix4
{
    float m[16];
} Matrix4;

typedef struct TargetTable
{
    /* Fifteen entries, matching C_TARGET_SLOTS. From slot 9 on, setters and getters alternate:
       threshold k is set through slot 9 + 2k and read through slot 10 + 2k. */
    void(SLOT* reserved)(Target*);
    Capability*(SLOT* getCapability)(Target*, int);
    void(SLOT* setEnabled)(Target*, bool);
    bool(SLOT* isEnabled)(Target*);
    void(SLOT* setInitialPose)(Target*, const Matrix4*);
    bool(SLOT* getPose)(Target*, Matrix4*);
    bool(SLOT* isVisible)(Target*);
    bool(SLOT* addMoveHandler)(Target*, const void*);
    bool(SLOT* removeMoveHandler)(Target*, const void*);
    bool(SLOT* setMoveEventTimeThreshold)(Target*, float);
    bool(SLOT* getMoveEventTimeThreshold)(Target*, float*);
    bool(SLOT* setMoveEventDistanceThreshold)(Target*, float);
    bool(SLOT* getMoveEventDistanceThreshold)(Target*, float*);
    bool(SLOT* setMoveEventRotationThreshold)(Target*, float);
    bool(SLOT* getMoveEventRotationThreshold)(Target*, float*);
} TargetTable;

struct Target
{
    const TargetTable* table;
    /* Both targets share one table, so this index is what makes their answers differ; it also
       picks their row in the record's arrays. */
    int index; /* C_HEAD or C_STYLUS */
};

/* Gives the address of the counter, so callers increment it with ++*. Nothing is range-checked:
   slot must be 0 to 14 and must match the function's position in TARGET_TABLE. */
static int* targetCalls(Target* self, int slot)
{
    return &s_record.targetCalls[self->index][slot];
}

static void SLOT targetReserved(Target* self)
{
    ++*targetCalls(self, 0);
}

static Capability* SLOT getCapability(Target* self, int type)
{
    ++*targetCalls(self, 1);
    s_record.capabilityType[self->index] = type;
    /* The type is recorded before this choice, so a request answered with NULL still shows up in
       the record. */
    return self->index == C_STYLUS && type == 0 ? &s_buttons : NULL;
}

static void SLOT targetSetEnabled(Target* self, bool enabled)
{
    (void)enabled;
    /* Only the call is counted. The argument changes nothing, as targetIsEnabled answers from the
       target's index alone. */
    ++*targetCalls(self, 2);
}

static bool SLOT targetIsEnabled(Target* self)
{
    ++*targetCalls(self, 3);
    return self->index == C_HEAD;
}

static void SLOT setInitialPose(Target* self, const Matrix4* pose)
{
    ++*targetCalls(self, 4);
    /* Copies all 16 floats, so the record stays valid after the caller's matrix is gone. */
    memcpy(s_record.initialPose[self->index], pose->m, sizeof pose->m);
}

static bool SLOT getPose(Target* self, Matrix4* pose)
{
    int i;
    ++*targetCalls(self, 5);
    /* Each element gets its own value, so a transposed or shifted matrix shows. At i = 3 the head
       gives 0.5 + 3 = 3.5 and the stylus -0.25 - 3 = -3.25, both exact in a float. */
    for (i = 0; i < 16; ++i)
        pose->m[i] = self->index == C_HEAD ? C_HEAD_POSE_BASE + (float)i : C_STYLUS_POSE_BASE - (float)i;
    memcpy(s_record.pose[self->index], pose->m, sizeof pose->m);
    return true;
}

static bool SLOT isVisible(Target* self)
{
    ++*targetCalls(self, 6);
    return self->index == C_STYLUS;
}

static bool SLOT addMoveHandler(Target* self, const void* handler)
{
    ++*targetCalls(self, 7);
    /* Keeps only the address and never reads through it. removeMoveHandler writes the same field,
       so the later of the two calls wins. */
    s_record.handler[self->index] = handler;
    return true;
}

static bool SLOT removeMoveHandler(Target* self, const void* handler)
{
    ++*targetCalls(self, 8);
    s_record.handler[self->index] = handler;
    return false;
}

/* Slots 9 to 14: the head keeps threshold k and gives it back, the stylus refuses. */
static bool setThreshold(Target* self, int slot, int k, float value)
{
    ++*targetCalls(self, slot);
    /* The call is already counted here, but a refused value leaves no trace in the thresholds. */
    if (self->index != C_HEAD)
        return false;
    s_record.thresholds[self->index][k] = value;
    return true;
}

static bool getThreshold(Target* self, int slot, int k, float* value)
{
    ++*targetCalls(self, slot);
    /* On refusal the caller's variable stays untouched. For the head, a threshold that was never
       set reads back as 0. */
    if (self->index != C_HEAD)
        return false;
    *value = s_record.thresholds[self->index][k];
    return true;
}

static bool SLOT setTime(Target* self, float value)
{
    return setThreshold(self, 9, 0, value);
}
static bool SLOT getTime(Target* self, float* value)
{
    return getThreshold(self, 10, 0, value);
}
static bool SLOT setDistance(Target* self, float value)
{
    return setThreshold(self, 11, 1, value);
}
static bool SLOT getDistance(Target* self, float* value)
{
    return getThreshold(self, 12, 1, value);
}
static bool SLOT setRotation(Target* self, float value)
{
    return setThreshold(self, 13, 2, value);
}
static bool SLOT getRotation(Target* self, float* value)
{
    return getThreshold(self, 14, 2, value);
}

/* Filled by position, so the order must follow TargetTable. Several entries have the same
   signature, such as setTime and setDistance, and the compiler would accept them swapped. */
static const TargetTable TARGET_TABLE = {targetReserved,    getCapability, targetSetEnabled, targetIsEnabled,
                                         setInitialPose,    getPose,       isVisible,        addMoveHandler,
                                         removeMoveHandler, setTime,       getTime,          setDistance,
                                         getDistance,       setRotation,   getRotation};

/* The order must agree with C_HEAD = 0 and C_STYLUS = 1, since getTarget indexes this array with
   them. */
static Target s_targets[2] = {{&TARGET_TABLE, C_HEAD}, {&TARGET_TABLE, C_STYLUS}};

/* --- ITrackerPhysicalDevice --------------------------------------------------------------- */

typedef struct DeviceTable
{
    void(SLOT* reserved)(Device*);
    void(SLOT* setEnabled)(Device*, bool);
    bool(SLOT* isEnabled)(Device*);
    void(SLOT* captureTargets)(Device*);
    Target*(SLOT* getTarget)(Device*, int);
    double(SLOT* getCaptureTime)(Device*);
} DeviceTable;

struct Device
{
    const DeviceTable* table;
    bool enabled;
    int captures;
};

static void SLOT deviceReserved(Device* self)
{
    (void)self;
    ++s_record.deviceCalls[0];
}

static void SLOT deviceSetEnabled(Device* self, bool enabled)
{
    ++s_record.deviceCalls[1];
    /* Written beside the device's own flag because createInstance clears that flag, while the
       record keeps the last argument received. */
    s_record.enabled = enabled ? 1 : 0;
    self->enabled = enabled;
}

static bool SLOT deviceIsEnabled(Device* self)
{
    ++s_record.deviceCalls[2];
    return self->enabled;
}

static void SLOT captureTargets(Device* self)
{
    ++s_record.deviceCalls[3];
    /* This count is the only thing that advances the time stamp reported by getCaptureTime. */
    ++self->captures;
}

static Target* SLOT getTarget(Device* self, int id)
{
    (void)self;
    ++s_record.deviceCalls[4];
    s_record.requestedId = id;
    /* The ids 5 and 9 are translated to array indices 0 and 1 here; any other id yields NULL,
       though it is still recorded. */
    return id == C_HEAD_ID ? &s_targets[C_HEAD] : id == C_STYLUS_ID ? &s_targets[C_STYLUS] : NULL;
}

static double SLOT getCaptureTime(Device* self)
{
    ++s_record.deviceCalls[5];
    /* Dividing by 3.0 keeps the fraction: one capture gives 4096.333..., which would lose digits
       if it passed through a float. Without a new capture, repeated calls return the same time. */
    s_record.captureTime = C_CAPTURE_TIME_BASE + self->captures / 3.0;
    return s_record.captureTime;
}

static const DeviceTable DEVICE_TABLE = {deviceReserved, deviceSetEnabled, deviceIsEnabled,
                                         captureTargets, getTarget,        getCaptureTime};

static Device s_device = {&DEVICE_TABLE, false, 0};

/* --- Exports ------------------------------------------------------------------------------ */

EXPORT Device* createInstance(void)
{
    /* There is a single static device, so a second call returns the same pointer and also resets
       the state seen by earlier holders. */
    s_device.enabled = false;
    s_device.captures = 0;
    return &s_device;
}

/* Nothing to free, as the device, its targets and the buttons are all static. */
EXPORT void destroyInstance(void) {}

EXPORT CTrackerRecord* cTrackerRecord(void)
{
    /* Hands out the live record rather than a copy: later calls into the plug-in change what the
       reader sees, and the pointer is good only while the library is loaded. */
    return &s_record;
}
