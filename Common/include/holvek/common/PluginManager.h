#pragma once

#include "holvek/common/LibraryLoader.h"
#include "holvek/common/Log.h"

#include "holvek/platform/Handles.h"

#include <cstring>
#include <exception>
#include <map>
#include <string>

namespace holvek::common
{

/// A table of plug-in libraries, owned by the object that needs them. Each named library is loaded
/// at most once; its one instance of the interface T comes from its export "createInstance" and
/// goes back through "destroyInstance" (both take no arguments, both looked up by exact name, both
/// extern "C" in the plug-in). A failed load is remembered and never retried. Destroying the table
/// destroys every instance with its own library's code, then unloads the libraries, in name order.
///
/// Every library loaded is logged (info) with the file the loader opened; every failure gets one
/// error entry naming who asked (setRequester), the plug-in name, the path handed to the loader and
/// why: the loader's own text, the missing export by name, or what "createInstance" did.
///
/// Header-only: the tracking and the stereo library each compile it in.
///
/// Thread safety: single-thread, no lock: a table is used on its owner's thread (the kit's: the
/// application's).
template <typename T> class PluginManager
{
public:
    /// The record of one library; instance, create, destroy and module are null when loading failed.
    struct PluginLibrary
    {
        using CreateFunction = T* (*)();  ///< the signature of "createInstance"
        using DestroyFunction = void (*)(); ///< the signature of "destroyInstance"

        T* instance = nullptr;             ///< what "createInstance" returned
        CreateFunction create = nullptr;   ///< the export "createInstance"
        DestroyFunction destroy = nullptr; ///< the export "destroyInstance"
        /// The loaded library, null when loading failed.
        platform::LibraryHandle module = nullptr;
        std::string path;    ///< handed to the loader
        std::string file;    ///< the file the loader opened, when it loaded
        std::string failure; ///< why there is no instance; empty when there is one
    };

    /// pathPrefix goes in front of every plug-in name to form the path handed to the loader (as
    /// LibraryLoader::getLoadPath completes it).
    explicit PluginManager(const char* pathPrefix = "") : m_pathPrefix(pathPrefix ? pathPrefix : "") {}

    ~PluginManager() { unloadAll(); }

    PluginManager(const PluginManager&) = delete;
    PluginManager& operator=(const PluginManager&) = delete;

    /// Who asks for the plug-ins, in front of every entry about a failure, such as
    /// "Tracker device \"Head\" of settings file \"/home/a/Settings.xml\"". Empty at first.
    void setRequester(const char* requester)
    {
        try
        {
            m_requester = requester ? requester : "";
        }
        catch (...)
        {
            m_requester.clear();
        }
    }

    /// The instance of the named plug-in, loading its library on the first request for the name.
    /// Null when that load failed (the library is missing, lacks an export, or made no instance),
    /// now or on the first request. Null for a null name, without a record.
    T* load(const char* name)
    {
        if (!name)
            return nullptr;
        try
        {
            return load(name, LibraryLoader::getLoadPath((m_pathPrefix + name).c_str(), ""));
        }
        catch (...)
        {
            return nullptr;
        }
    }

    /// As load(name), with the path handed to the loader given (LibraryLoader::getLoadPath). An
    /// empty path loads nothing: unnamedReason, when given, says why there is none (which setting is
    /// missing or empty).
    T* load(const char* name, const std::string& path, const char* unnamedReason = nullptr)
    {
        if (!name)
            return nullptr;
        try
        {
            typename Libraries::iterator found = m_libraries.find(name);
            if (found != m_libraries.end())
            {
                logAgain(name, *found->second);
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
            library->path = path;
            openLibrary(name, *library, unnamedReason);
            return library->instance;
        }
        catch (...)
        {
            return nullptr;
        }
    }

    /// The record of a name requested before, or null.
    const PluginLibrary* getPluginLibrary(const char* name) const
    {
        if (!name)
            return nullptr;
        typename Libraries::const_iterator found = m_libraries.find(name);
        return found == m_libraries.end() ? nullptr : found->second;
    }

    /// The prefix put before every plug-in name to make the path handed to the loader.
    const char* getPathPrefix() const { return m_pathPrefix.c_str(); }

private:
    /// Plain byte-wise, case-sensitive order of the names.
    using Libraries = std::map<std::string, PluginLibrary*>;

    void openLibrary(const char* name, PluginLibrary& library, const char* unnamedReason) const
    {
        std::string error;
        library.module = LibraryLoader::loadLibrary(library.path.c_str(), error);
        if (!library.module)
        {
            if (Log* log = Log::get())
                log->log(Log::ENTRY_ERROR, "Could not load plugin: \"%s\".", (m_pathPrefix + name).c_str());
            fail(name, library, library.path.empty() && unnamedReason ? unnamedReason : error);
            return;
        }
        library.file = LibraryLoader::getLibraryFilePath(library.module);
        library.create = exportOf<typename PluginLibrary::CreateFunction>(library.module, "createInstance");
        library.destroy = exportOf<typename PluginLibrary::DestroyFunction>(library.module, "destroyInstance");
        if (!library.create || !library.destroy)
        {
            LibraryLoader::freeLibrary(library.module);
            library.module = nullptr;
            std::string missing = !library.create && !library.destroy ? "\"createInstance\" and \"destroyInstance\""
                                  : !library.create                   ? "\"createInstance\""
                                                                      : "\"destroyInstance\"";
            library.create = nullptr;
            library.destroy = nullptr;
            fail(name, library,
                 "the library \"" + library.file + "\" does not export " + missing +
                     " (a plug-in declares both extern \"C\")");
            return;
        }
        // The plug-in's own code: whatever it throws stays on this side as "no instance".
        std::string thrown;
        try
        {
            library.instance = library.create();
        }
        catch (const std::exception& exception)
        {
            library.instance = nullptr;
            thrown = std::string("its \"createInstance\" threw an exception: ") + exception.what();
        }
        catch (...)
        {
            library.instance = nullptr;
            thrown = "its \"createInstance\" threw an exception";
        }
        if (!library.instance)
        {
            fail(name, library, thrown.empty() ? "its \"createInstance\" returned no instance" : thrown);
            return;
        }
        if (Log* log = Log::get())
            log->log(Log::ENTRY_INFO, "%s \"%s\" loaded from \"%s\".", subject().c_str(), name,
                     library.file.empty() ? library.path.c_str() : library.file.c_str());
    }

    void fail(const char* name, PluginLibrary& library, const std::string& reason) const
    {
        library.failure = reason.empty() ? std::string("the loader gave no reason") : reason;
        if (Log* log = Log::get())
            log->log(Log::ENTRY_ERROR, "%s \"%s\" did not load from \"%s\": %s.", subject().c_str(), name,
                     library.path.c_str(), library.failure.c_str());
    }

    /// A later request for a name: the entry says whether the earlier load failed.
    void logAgain(const char* name, const PluginLibrary& library) const
    {
        Log* log = Log::get();
        if (!log)
            return;
        if (library.instance)
            log->log(Log::ENTRY_INFO, "Plugin is already loaded: %s.\n", name);
        else
            log->log(Log::ENTRY_INFO, "Plugin is already loaded: %s. Its earlier load failed, not retried: %s.\n", name,
                     library.failure.c_str());
    }

    /// "<requester>: plugin" or "Plugin", the start of an entry.
    std::string subject() const { return m_requester.empty() ? std::string("Plugin") : m_requester + ": plugin"; }

    /// A symbol's address as a function pointer (copied: a cast between object and function
    /// pointers is only conditionally supported).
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
    std::string m_requester;
    Libraries m_libraries;
};

} // namespace holvek::common
