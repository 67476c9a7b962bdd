#pragma once

#include "holvek/internal/InternalExport.h"
#include "holvek/internal/SettingsBase.h"

#include <string>
#include <vector>

namespace holvek::internal
{

/// The settings file "Settings.xml": found per user first, then machine-wide, loaded into one
/// XML document that this object owns, with the document-level values on its root element and
/// the five sections handed out on demand. When only a machine-wide file is found it is copied
/// into the user's profile, and every later save goes to that copy.
///
/// Thread safety: single-thread: a Settings object, its document and the sections it hands out
/// belong to one thread at a time; separate objects share nothing but the files, once the process's
/// first profile lookup (see PathUtil) is done. setProcessFile and getProcessFile may be called from
/// any thread (they hold a lock).
class HV_INTERNAL_API Settings : public SettingsBase
{
public:
    /// Where load() starts looking (and where save() creates a document when there is none).
    enum Source : int
    {
        SOURCE_FILE = 0,      ///< the path given to Settings(const char*)
        SOURCE_USER = 1,      ///< `<user profile>/Holvek/Settings.xml`
        SOURCE_ALL_USERS = 2, ///< `<all-users profile>/Holvek/Settings.xml`
        SOURCE_COMMON = 3     ///< `<common profile>/Holvek/Settings.xml`
    };

    /// Why the last load() failed, or what it could not do (NOT_COPIED).
    enum LoadFailure : int
    {
        LOAD_FAILURE_NONE = 0,             ///< it succeeded, or none has run
        LOAD_FAILURE_NOT_FOUND = 1,        ///< no file at any path tried
        LOAD_FAILURE_NOT_REGULAR_FILE = 2, ///< a folder (or another non-file) stands at the path
        LOAD_FAILURE_UNREADABLE = 3,       ///< the file exists but cannot be read
        LOAD_FAILURE_MALFORMED = 4,        ///< not XML the loader accepts: the parser refused it, or the loader
                                           ///< did before parsing (too large, nested too deep, a broken character)
        LOAD_FAILURE_NOT_COPIED = 5        ///< a machine-wide file loaded and is used (load() is true), but its
                                           ///< per-user copy could not be written: saves fail
    };

    /// Starts at the per-user file; loads at once when loadFile is true. When the process names its
    /// settings file (setProcessFile, or the environment variable "HOLVEK_SETTINGS"), that file
    /// alone is read and saved instead: no profile is searched and nothing is copied.
    explicit Settings(bool loadFile = false);
    /// Starts at filePath; does not load.
    explicit Settings(const char* filePath);
    /// Deletes the sections it handed out and the document.
    ~Settings() override;
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    /// Reads the first file that loads, from the current source on, then the root's values. A file
    /// found past the current source (the machine-wide one, say, while the per-user file is missing or
    /// unreadable) is copied into the per-user profile, its folder created and an unreadable per-user
    /// file kept beside it as Settings.xml.bak; the current source becomes the per-user file. When the
    /// copy cannot be written (a read-only profile) the machine-wide file is still loaded and its values
    /// used: true, with LOAD_FAILURE_NOT_COPIED on record for the caller to warn about.
    /// A file that is no regular file, is larger than 1 MiB, nests elements deeper than 64 or holds a
    /// multi-byte character cut short does not load (it is not even parsed).
    /// Sections handed out earlier are re-created in place on the new document (same pointers,
    /// values as a fresh section of the new document would have).
    bool load() override;
    /// Writes the root's values and the whole document to the file it was loaded from (after a
    /// failed load, to the file the search began with; with no document, to the current source's
    /// path). The old file is replaced in one step, and kept as "<file>.bak" when it did not load.
    bool save() override;

    /// Why the last load() returned false (or, NOT_COPIED, what a successful one could not do), for
    /// the user to be told: the kind, the file it is about
    /// (the first one tried that exists but did not load, else the first one tried) and the reason in
    /// words: "not found", "not a regular file", "cannot be read", the XML parser's message with its
    /// row and column ("Error reading end tag. (row 4, column 7)"), "the per-user copy could not be
    /// written". NONE and two empty texts after a successful load, but for NOT_COPIED, which a
    /// successful load can leave.
    ///@{
    LoadFailure getLoadFailure() const;
    const char* getLoadFailurePath() const;
    const char* getLoadFailureReason() const;
    ///@}

    /// A settings file is there but could not be read: the failure to tell the user about, where a
    /// missing file is the usual first run.
    bool foundUnreadableFile() const
    {
        return m_loadFailure == LOAD_FAILURE_NOT_REGULAR_FILE || m_loadFailure == LOAD_FAILURE_UNREADABLE ||
               m_loadFailure == LOAD_FAILURE_MALFORMED;
    }
    /// The last load() read the process's named settings file (see setProcessFile): a failure is
    /// then always worth telling, a missing file too, since the user chose that file.
    bool readsNamedFile() const { return m_namedFile; }

    /// Every file the last load() tried, in order: its path, why it did not load (NONE for the one
    /// that loaded) and that reason in words (empty for the one that loaded). Sources without a path
    /// (an unset profile variable) are not tried. Null, NONE and null for an index out of range.
    ///@{
    unsigned int getNumFilesTried() const;
    const char* getFileTriedPath(unsigned int index) const;
    LoadFailure getFileTriedFailure(unsigned int index) const;
    const char* getFileTriedReason(unsigned int index) const;
    ///@}

    /// The file the last load() read (the machine-wide one when it was copied into the profile);
    /// empty when none loaded. Relative paths in the settings are taken from its folder.
    const char* getLoadedFilePath() const;

    /// The settings file of this process, read and saved by every Settings(bool) made afterwards in
    /// place of the profile search: the path given here, else the value of "HOLVEK_SETTINGS", else
    /// none (the search). A null or empty path forgets the one set here. Safe from any thread.
    static void setProcessFile(const char* path);
    /// The process's settings file as above; false, path unchanged, when none is named.
    static bool getProcessFile(std::string& path);

    /// The section of that type, created and loaded on first request, owned by this object.
    /// Null without a document or for a type outside 0..4.
    SettingsBase* getSettings(SettingsBase::Type type);

    /// False for a value outside 0..3. Does not reload and does not mark dirty.
    bool setSource(Source source);
    /// The source the next load() starts from (after a load that copied a file: SOURCE_USER).
    Source getSource() const;
    /// That source's path; null when it is empty or the source is outside 0..3.
    const char* getFilePath(Source source) const;

    /// Document-level values; each setter marks the object dirty. A null argument is refused.
    ///@{
    bool setVersion(const char* version);
    const char* getVersion() const;
    void setLogFileDirectory(const char* directory);
    const char* getLogFileDirectory() const;
    void setCalibrationFilePath(const char* path);
    const char* getCalibrationFilePath() const;
    ///@}

private:
    static constexpr int NUM_SOURCES = 4;
    static constexpr int NUM_TYPES = 5;

    bool generateFilePath(Source source, std::string& path);
    void initialize();
    bool loadXml();
    bool loadXmlDocument(const char* path);
    bool loadSettings(SettingsBase::Type type);
    bool copyToUserProfile(int sourceLoaded);
    void noteLoadFailure(LoadFailure failure, const std::string& path, const std::string& reason);
    void rebindSections();
    void noteFileTried(const std::string& path, LoadFailure failure, const std::string& reason);

    // One file the last load tried.
    struct FileTried
    {
        std::string path;
        LoadFailure failure;
        std::string reason;
    };

    std::string m_filePaths[NUM_SOURCES];
    std::string m_version;
    std::string m_logFileDirectory;
    std::string m_calibrationFilePath;
    Source m_source;
    SettingsBase* m_settings[NUM_TYPES];
    LoadFailure m_loadFailure;
    std::string m_loadFailurePath;
    std::string m_loadFailureReason;
    std::vector<FileTried> m_filesTried;
    std::string m_loadedFilePath;
    bool m_namedFile;
};

} // namespace holvek::internal
