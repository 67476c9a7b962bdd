#include "Collect.h"

#include "holvek/internal/Settings.h"

namespace holvek::info
{

namespace
{

using internal::Settings;

const char* failureName(Settings::LoadFailure failure)
{
    switch (failure)
    {
    case Settings::LOAD_FAILURE_NONE:
        return "";
    case Settings::LOAD_FAILURE_NOT_FOUND:
        return "not found";
    case Settings::LOAD_FAILURE_NOT_REGULAR_FILE:
        return "not a regular file";
    case Settings::LOAD_FAILURE_UNREADABLE:
        return "unreadable";
    case Settings::LOAD_FAILURE_MALFORMED:
        return "malformed";
    case Settings::LOAD_FAILURE_NOT_COPIED:
        return "not copied";
    }
    return "unknown";
}

// The search tries the sources in order, so each file is the first source from the previous one's
// on that has its path (the machine-wide and the common profile may be one folder).
std::string sourceOf(const Settings& settings, const std::string& path, int& nextSource)
{
    if (settings.readsNamedFile())
        return "named";
    const Settings::Source sources[] = {Settings::SOURCE_USER, Settings::SOURCE_ALL_USERS, Settings::SOURCE_COMMON};
    const char* names[] = {"per-user", "machine-wide", "common"};
    for (int i = nextSource; i < 3; ++i)
    {
        const char* candidate = settings.getFilePath(sources[i]);
        if (candidate && path == candidate)
        {
            nextSource = i + 1;
            return names[i];
        }
    }
    return "given";
}

} // namespace

void collectSettings(InfoReport& report)
{
    Settings settings(true);
    SettingsReport& out = report.settings;
    out.named = settings.readsNamedFile();
    out.loadedPath = settings.getLoadedFilePath();
    int nextSource = 0;
    for (unsigned int i = 0; i < settings.getNumFilesTried(); ++i)
    {
        SettingsFileReport file;
        file.path = settings.getFileTriedPath(i);
        file.source = sourceOf(settings, file.path, nextSource);
        const Settings::LoadFailure failure = settings.getFileTriedFailure(i);
        file.loaded = failure == Settings::LOAD_FAILURE_NONE;
        file.failure = failureName(failure);
        file.reason = settings.getFileTriedReason(i);
        out.tried.push_back(file);
        // A missing file is the usual first run, unless the user named that very file.
        if (!file.loaded && (failure != Settings::LOAD_FAILURE_NOT_FOUND || out.named))
            report.problems.push_back("the settings file \"" + file.path + "\" does not load (" + file.failure + ": " +
                                      file.reason + ")");
    }
    if (settings.getNumFilesTried() == 0)
        report.problems.push_back("no settings file could be named: neither a per-user nor a machine-wide profile "
                                  "folder is known");
}

} // namespace holvek::info
