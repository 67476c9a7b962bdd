#pragma once

#include "holvek/common/LibraryLoader.h"
#include "holvek/common/Log.h"

#include "holvek/platform/Handles.h"

#include <cstring>
#include <map>
#include <string>

namespace holvek::common
{

// A table of plug-in libraries, owned by the object that needs them. Each named library is loaded
// at most once; its one instance of the interface T comes from its export "createInstance" and
// goes back through "destroyInstance" (both take no arguments, both looked up by exact name, both
// extern "C" in the plug-in). A failed load is remembered and never retried. Destroying the table
// destroys every instance with its own library's code, then unloads the libraries, in name order.
//
// Header-only: the tracking and the stereo library each compile it in. No locks: the table is used
// on its owner's thread.
template <typename T> class PluginManager
{
public:
    // The record of one library; every member is null when loading failed.
    struct PluginLibrary
    {
        using CreateFunction = T* (*)();
        using DestroyFunction = void (*)();

        T* instance = nullptr;           // what "createInstance" returned
        CreateFunction create = nullptr; // the export "createInstance"
        DestroyFunction destroy = nullptr; // the export "destroyInstance"
        platform::LibraryHandle module = nullptr;
    };

    // pathPrefix goes in front of every plug-in name to form the path handed to the loader.
    explicit PluginManager(const char* pathPrefix = "") : m_pathPrefix(pathPrefix ? pathPrefix : "") {}

    ~PluginManager() { unloadAll(); }

    PluginManager(const PluginManager&) = delete;
    PluginManager& operator=(const PluginManager&) = delete;

    // The instance of the named plug-in, loading its library on the first request for the name.
    // Null when that load failed (the library is missing, lacks an export, or made no instance),
    // now or on the first request. Null for a null name, without a record.
    T* load(const char* name)
    {
        if (!name)
            return nullptr;
        try
        {
            typename Libraries::iterator found = m_libraries.find(name);
            if (found != m_libraries.end())
            {
                if (Log* log = Log::get())
                    log->log(Log::ENTRY_INFO, "Plugin is already loaded: %s.\n", name);
                return found->second->instance;
            }
            // The record is in the table before the library is loaded, so nothing below can lose it.
            PluginLibrary* library = new PluginLibrary();
            try
            {
                m_libraries.emplace(name, library);
            }
            catch (...)
            {
                delete library;
                throw;
            }
            openLibrary(m_pathPrefix + name, *library);
            return library->instance;
        }
        catch (...)
        {
            return nullptr;
        }
    }

    // The record of a name requested before, or null.
    const PluginLibrary* getPluginLibrary(const char* name) const
    {
        if (!name)
            return nullptr;
        typename Libraries::const_iterator found = m_libraries.find(name);
        return found == m_libraries.end() ? nullptr : found->second;
    }

    const char* getPathPrefix() const { return m_pathPrefix.c_str(); }

private:
    // Plain byte-wise, case-sensitive order of the names.
    using Libraries = std::map<std::string, PluginLibrary*>;

    static void openLibrary(const std::string& path, PluginLibrary& library)
    {
        library.module = LibraryLoader::loadLibrary(path.c_str());
        if (!library.module)
        {
            if (Log* log = Log::get())
                log->log(Log::ENTRY_ERROR, "Could not load plugin: \"%s\".", path.c_str());
            return;
        }
        library.create = exportOf<typename PluginLibrary::CreateFunction>(library.module, "createInstance");
        library.destroy = exportOf<typename PluginLibrary::DestroyFunction>(library.module, "destroyInstance");
        if (!library.create || !library.destroy)
        {
            LibraryLoader::freeLibrary(library.module);
            library.module = nullptr;
            library.create = nullptr;
            library.destroy = nullptr;
            return;
        }
        // The plug-in's own code: whatever it throws stays on this side as "no instance".
        try
        {
            library.instance = library.create();
        }
        catch (...)
        {
            library.instance = nullptr;
        }
    }

    // A symbol's address as a function pointer (copied: a cast between object and function
    // pointers is only conditionally supported).
    template <typename Function> static Function exportOf(platform::LibraryHandle module, const char* name)
    {
        void* address = LibraryLoader::findSymbol(module, name);
        Function function = nullptr;
        static_assert(sizeof function == sizeof address, "function and object pointers differ in size");
        if (address)
            std::memcpy(&function, &address, sizeof function);
        return function;
    }

    void unloadAll() noexcept
    {
        for (typename Libraries::value_type& entry : m_libraries)
        {
            PluginLibrary* library = entry.second;
            if (library->instance)
            {
                try
                {
                    library->destroy();
                }
                catch (...)
                {
                }
                library->instance = nullptr;
            }
            if (library->module)
            {
                LibraryLoader::freeLibrary(library->module);
                library->module = nullptr;
            }
            delete library;
        }
        m_libraries.clear();
    }

    std::string m_pathPrefix;
    Libraries m_libraries;
};

} // namespace holvek::common
