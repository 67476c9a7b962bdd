// A plug-in library for the plug-in manager tests, built in several variants (TEST_PLUGIN_NAME and
// the switches below). It writes its load, unload, create and destroy into the journal.
#include "TestPlugin.h"

#include "holvek/test/PluginJournal.h"

#include <stdexcept>

#if defined(_WIN32)
#define TEST_PLUGIN_EXPORT __declspec(dllexport)
#else
#define TEST_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

namespace
{

class Plugin final : public ITestPlugin
{
public:
    const char* getName() override { return TEST_PLUGIN_NAME; }
};

Plugin* s_instance = nullptr;

// Constructed when the library is loaded, destroyed when it is unloaded.
struct LibraryLifetime
{
    LibraryLifetime() { holvek::test::writeJournal("load %s", TEST_PLUGIN_NAME); }
    ~LibraryLifetime() { holvek::test::writeJournal("unload %s", TEST_PLUGIN_NAME); }
} s_lifetime;

} // namespace

// TEST_PLUGIN_CXX_LINKAGE: the usual mistake, both exports without extern "C", so the loader finds
// them only under their C++ names.
#if defined(TEST_PLUGIN_CXX_LINKAGE)
#define TEST_PLUGIN_LINKAGE
#else
#define TEST_PLUGIN_LINKAGE extern "C"
#endif

#if !defined(TEST_PLUGIN_NO_CREATE)
TEST_PLUGIN_LINKAGE TEST_PLUGIN_EXPORT ITestPlugin* createInstance()
{
    holvek::test::writeJournal("create %s", TEST_PLUGIN_NAME);
#if defined(TEST_PLUGIN_NULL_INSTANCE)
    return nullptr;
#elif defined(TEST_PLUGIN_THROWS)
    throw std::runtime_error("no tracker is connected");
#else
    if (!s_instance)
        s_instance = new Plugin();
    return s_instance;
#endif
}
#endif

#if !defined(TEST_PLUGIN_NO_DESTROY)
TEST_PLUGIN_LINKAGE TEST_PLUGIN_EXPORT void destroyInstance()
{
    holvek::test::writeJournal("destroy %s", TEST_PLUGIN_NAME);
    delete s_instance;
    s_instance = nullptr;
}
#endif
