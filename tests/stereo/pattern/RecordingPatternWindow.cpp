// A detection plug-in for the tests, built under the Direct3D 9 plug-in's name (the kit has no such
// plug-in of its own): it draws nothing and writes each call it receives as one line to the file
// named by HOLVEK_PATTERN_JOURNAL, the same file the stand-in system client writes its calls to, so
// that a test reads the order of both. HOLVEK_PATTERN_BEGIN=0 makes beginPattern refuse.
#include "holvek/platform/Environment.h"
#include "holvek/stereo/ILeftRightPatternWindow.h"

#include <cstdint>
#include <cstdio>
#include <new>
#include <string>

#if defined(_WIN32)
#define HV_PLUGIN_EXPORT __declspec(dllexport)
#else
#define HV_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

namespace
{

void journal(const char* line)
{
    std::string path;
    if (!holvek::platform::getEnvironmentVariable("HOLVEK_PATTERN_JOURNAL", path) || path.empty())
        return;
    if (std::FILE* file = std::fopen(path.c_str(), "a"))
    {
        std::fprintf(file, "pattern.%s\n", line);
        std::fclose(file);
    }
}

class RecordingPatternWindow final : public holvek::stereo::ILeftRightPatternWindow
{
public:
    bool beginPattern(int x, int y, int width, int height, void* context) override
    {
        char line[160];
        // The context as a number, so that a test can tell which one arrived (0 for null).
        std::snprintf(line, sizeof line, "beginPattern %d %d %d %d %llx", x, y, width, height,
                      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(context)));
        journal(line);
        std::string begin;
        holvek::platform::getEnvironmentVariable("HOLVEK_PATTERN_BEGIN", begin);
        return begin != "0";
    }

    void renderPattern(int value) override
    {
        char line[64];
        std::snprintf(line, sizeof line, "renderPattern %d", value);
        journal(line);
    }

    void endPattern() override { journal("endPattern"); }
};

RecordingPatternWindow* g_instance = nullptr;

} // namespace

extern "C"
{

    HV_PLUGIN_EXPORT holvek::stereo::ILeftRightPatternWindow* createInstance()
    {
        journal("createInstance");
        if (!g_instance)
            g_instance = new (std::nothrow) RecordingPatternWindow();
        return g_instance;
    }

    HV_PLUGIN_EXPORT void destroyInstance()
    {
        journal("destroyInstance");
        delete g_instance;
        g_instance = nullptr;
    }
}
