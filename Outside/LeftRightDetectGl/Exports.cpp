#include "GlPatternWindow.h"

#include <new>

// The plug-in's two entry points, looked up by the kit by these exact names.

#if defined(_WIN32)
#define HV_PLUGIN_EXPORT __declspec(dllexport)
#else
#define HV_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

namespace
{

holvek::outside::GlPatternWindow* g_instance = nullptr;

} // namespace

extern "C"
{

    HV_PLUGIN_EXPORT holvek::stereo::ILeftRightPatternWindow* createInstance()
    {
        if (!g_instance)
            g_instance = new (std::nothrow) holvek::outside::GlPatternWindow();
        return g_instance;
    }

    HV_PLUGIN_EXPORT void destroyInstance()
    {
        delete g_instance;
        g_instance = nullptr;
    }
}
