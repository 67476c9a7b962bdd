#pragma once

#include <string>
#include <vector>

namespace holvek::info
{

// The kit's log while holvek-info runs: a file in a folder of its own in the temporary folder, at
// the warning level, so that what the kit said about the settings, the displays and the plug-ins (a
// port that is taken, a plug-in that did not start) can be shown. The folder is removed when the
// object goes.
class KitLog
{
public:
    KitLog();
    ~KitLog();
    KitLog(const KitLog&) = delete;
    KitLog& operator=(const KitLog&) = delete;

    // The entries written so far, one line each ("[WARN] ...", "[ERR ] ...").
    std::vector<std::string> entries() const;

private:
    std::string m_folder;
    std::string m_path;
};

} // namespace holvek::info
