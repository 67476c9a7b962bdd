#pragma once

/* What the detection plug-in written in C (CPatternWindow.c, built as
 * HVSP_LeftRightDetectDirect3D11) received, one counter per slot of ILeftRightPatternWindow. Valid
 * C and C++: the plug-in fills it, the tests read it, and set beginAnswer, through the export
 * "cPatternRecord" of the library the kit loaded. */

enum
{
    C_PATTERN_SLOTS = 4
};

typedef struct CPatternRecord
{
    /* Calls per slot, slot 0 first. */
    int calls[C_PATTERN_SLOTS];
    /* beginPattern's arguments, and what it answers (true until a test says otherwise). */
    int x;
    int y;
    int width;
    int height;
    void* context;
    int beginAnswer;
    /* renderPattern's value. */
    int value;
} CPatternRecord;

typedef CPatternRecord* (*CPatternRecordFunction)(void);
