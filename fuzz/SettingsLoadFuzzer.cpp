// The settings loader through a real file: a file that loads must save, the saved file must load,
// and saving that again must give the same bytes. Every section is read and saved on the way.
#include "holvek/internal/Settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using holvek::internal::Settings;
using holvek::internal::SettingsBase;

namespace
{

std::string g_folder;
std::string g_path;

[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "settings_load_fuzzer: %s\n", what);
    std::abort();
}

std::string readFile(const std::string& path)
{
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb"))
    {
        char buffer[16384];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, got);
        std::fclose(file);
    }
    return bytes;
}

// Reads every section (creating it loads it), saves each, changes the version and saves the file.
void saveEverything(Settings& settings)
{
    for (int type = SettingsBase::TYPE_CALIBRATION; type <= SettingsBase::TYPE_USER; ++type)
    {
        SettingsBase* section = settings.getSettings(static_cast<SettingsBase::Type>(type));
        if (!section)
            fault("a loaded document handed out no section");
        if (!section->save())
            fault("a section of a loaded document did not save");
    }
    settings.setVersion("fuzz");
    if (!settings.save())
        fault("a loaded document did not save");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A RAM-backed folder where there is one: every save flushes its file to the disk.
    const char* base =
        access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    std::string pattern = std::string(base) + "/holvek-fuzz-XXXXXX";
    if (!mkdtemp(&pattern[0]))
        fault("no temporary folder");
    g_folder = pattern;
    g_path = g_folder + "/Settings.xml";
    // A file that does not load falls back to the profiles: keep them inside the folder, empty.
    setenv("UserProfile", (g_folder + "/user").c_str(), 1);
    setenv("AllUsersProfile", (g_folder + "/all").c_str(), 1);
    unsetenv("HOLVEK_HOME");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (std::FILE* file = std::fopen(g_path.c_str(), "wb"))
    {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    else
        fault("cannot write the input file");
    {
        Settings first(g_path.c_str());
        if (!first.load())
            return 0;
        saveEverything(first);
    }
    std::string saved = readFile(g_path);
    Settings second(g_path.c_str());
    if (!second.load())
        fault("a saved file did not load");
    saveEverything(second);
    if (readFile(g_path) != saved)
        fault("the second save differs from the first");
    return 0;
}
