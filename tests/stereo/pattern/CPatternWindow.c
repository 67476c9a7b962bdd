/* A left/right detection plug-in written in C against the slot table of ILeftRightPatternWindow
 * alone: the instance is a pointer to an array of functions, slot 0 first, as a binary built by
 * any compiler sees the interface. Each function counts its call and keeps its arguments in the
 * record (CPatternRecord.h), which the tests read through the export "cPatternRecord". */
#include "CPatternRecord.h"

#include "holvek/test/CSlotTable.h"

#include <stdbool.h>

typedef struct PatternWindow PatternWindow;

typedef struct PatternTable
{
    void(SLOT* reserved)(PatternWindow*);
    bool(SLOT* beginPattern)(PatternWindow*, int, int, int, int, void*);
    void(SLOT* renderPattern)(PatternWindow*, int);
    void(SLOT* endPattern)(PatternWindow*);
} PatternTable;

struct PatternWindow
{
    const PatternTable* table;
};

static CPatternRecord s_record = {{0, 0, 0, 0}, 0, 0, 0, 0, 0, 1, 0};

static void SLOT reserved(PatternWindow* self)
{
    (void)self;
    ++s_record.calls[0];
}

static bool SLOT beginPattern(PatternWindow* self, int x, int y, int width, int height, void* context)
{
    (void)self;
    ++s_record.calls[1];
    s_record.x = x;
    s_record.y = y;
    s_record.width = width;
    s_record.height = height;
    s_record.context = context;
    return s_record.beginAnswer != 0;
}

static void SLOT renderPattern(PatternWindow* self, int value)
{
    (void)self;
    ++s_record.calls[2];
    s_record.value = value;
}

static void SLOT endPattern(PatternWindow* self)
{
    (void)self;
    ++s_record.calls[3];
}

static const PatternTable TABLE = {reserved, beginPattern, renderPattern, endPattern};

static PatternWindow s_window = {&TABLE};

EXPORT PatternWindow* createInstance(void)
{
    return &s_window;
}

EXPORT void destroyInstance(void) {}

EXPORT CPatternRecord* cPatternRecord(void)
{
    return &s_record;
}
