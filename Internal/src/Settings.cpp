#include "holvek/internal/Settings.h"

#include "Assign.h"
#include "DocumentFile.h"
#include "NoThrow.h"
#include "SectionFactory.h"
#include "XmlValue.h"

#include "holvek/internal/PathUtil.h"
#include "holvek/internal/TiXmlUtil.h"
#include "holvek/platform/Environment.h"
#include "holvek/platform/FileSystem.h"
#include "holvek/platform/Mutex.h"

#include <tinyxml.h>

#include <memory>

namespace holvek::internal
{

namespace
{

const char* const ROOT_ELEMENT = "Settings";

// A missing attribute leaves value alone, while one that is present but empty makes value empty.
void copyPresentAttribute(const TiXmlElement* element, const char* name, std::string& value)
{
    if (const char* text = element->Attribute(name))
        value = text;
}

// The folder that holds a file: everything before its last separator.
std::string parentFolder(const std::string& filePath)
{
    // Both separators count, so with a backslash as the platform separator "C:\data/Settings.xml"
    // gives "C:\data". A name without a separator gives an empty folder.
    std::string separators(1, platform::pathSeparator());
    separators += '/';
    std::string::size_type end = filePath.find_last_of(separators);
    return end == std::string::npos ? std::string() : filePath.substr(0, end);
}

const char* const PROCESS_FILE_VARIABLE = "HOLVEK_SETTINGS";

// The settings file named from code for the whole process, and the lock around it.
struct ProcessFile
{
    ProcessFile() : mutex(platform::createMutex()) {}
    ~ProcessFile() { platform::destroyMutex(mutex); }
    ProcessFile(const ProcessFile&) = delete;
    ProcessFile& operator=(const ProcessFile&) = delete;

    platform::MutexHandle mutex;
    std::string path;
};

ProcessFile& processFile()
{
    static ProcessFile file;
    return file;
}

class ProcessFileLock
{
public:
    ProcessFileLock() { platform::lockMutex(processFile().mutex); }
    ~ProcessFileLock() { platform::unlockMutex(processFile().mutex); }
    ProcessFileLock(const ProcessFileLock&) = delete;
    ProcessFileLock& operator=(const ProcessFileLock&) = delete;
};

} // namespace

Settings::Settings(bool loadFile)
    : SettingsBase(nullptr), m_source(SOURCE_USER), m_settings{}, m_loadFailure(LOAD_FAILURE_NONE), m_namedFile(false)
{
    detail::noThrow(
        [&]
        {
            initialize();
            std::string named;
            if (getProcessFile(named))
            {
                m_filePaths[SOURCE_FILE] = named;
                m_source = SOURCE_FILE;
                m_namedFile = true;
            }
            if (loadFile)
                load();
        });
}

Settings::Settings(const char* filePath)
    : SettingsBase(nullptr), m_source(SOURCE_FILE), m_settings{}, m_loadFailure(LOAD_FAILURE_NONE), m_namedFile(false)
{
    detail::noThrow(
        [&]
        {
            initialize();
            if (filePath)
                m_filePaths[SOURCE_FILE] = filePath;
        });
}

// This class owns both the document and the sections. The base destructor leaves the document
// pointer alone, so sections holding the same pointer do not free it again.
Settings::~Settings()
{
    delete m_document;
    for (SettingsBase* section : m_settings)
        delete section;
}

// The section slots start empty in the constructors' initialiser lists.
void Settings::initialize()
{
    m_version = "Unknown";
    m_logFileDirectory = platform::defaultLogDirectory();
    m_calibrationFilePath = platform::defaultCalibrationPath();
    m_filePaths[SOURCE_FILE].clear();
    for (int source = SOURCE_USER; source < NUM_SOURCES; ++source)
        generateFilePath(static_cast<Source>(source), m_filePaths[source]);
}

// Only the three profile sources have a generated path. For others, SOURCE_FILE included, the path
// is cleared and the result is false.
bool Settings::generateFilePath(Source source, std::string& path)
{
    PathUtil::PathSpecifier specifier;
    switch (source)
    {
    case SOURCE_USER:
        specifier = PathUtil::USER_PROFILE;
        break;
    case SOURCE_ALL_USERS:
        specifier = PathUtil::ALL_USERS_PROFILE;
        break;
    case SOURCE_COMMON:
        specifier = PathUtil::COMMON_PROFILE;
        break;
    default:
        path.clear();
        return false;
    }
    std::string subPath = std::string("Holvek") + platform::pathSeparator() + "Settings.xml";
    return PathUtil::resolve(specifier, subPath, path);
}

bool Settings::load()
{
    m_loadFailure = LOAD_FAILURE_NONE;
    m_loadFailurePath.clear();
    m_loadFailureReason.clear();
    m_filesTried.clear();
    m_loadedFilePath.clear();
    bool loaded = detail::noThrow(false, [&] { return loadXml(); });
    // The old document is gone: sections handed out before must not keep pointing at it.
    rebindSections();
    if (!loaded)
    {
        // Only running out of memory fails without a reason of its own.
        if (m_loadFailure == LOAD_FAILURE_NONE)
            detail::noThrow(
                [&]
                { noteLoadFailure(LOAD_FAILURE_UNREADABLE, m_document ? m_document->Value() : "", "cannot be read"); });
        return false;
    }
    return detail::noThrow(false,
                           [&]
                           {
                               if (const TiXmlElement* root =
                                       TiXmlUtil::getChildElement(m_document, ROOT_ELEMENT, false))
                               {
                                   std::string version = m_version;
                                   std::string logDirectory = m_logFileDirectory;
                                   std::string calibrationPath = m_calibrationFilePath;
                                   copyPresentAttribute(root, "version", version);
                                   copyPresentAttribute(root, "log_dir", logDirectory);
                                   copyPresentAttribute(root, "calibration_file", calibrationPath);
                                   m_version.swap(version);
                                   m_logFileDirectory.swap(logDirectory);
                                   m_calibrationFilePath.swap(calibrationPath);
                               }
                               m_dirty = false;
                               return true;
                           });
}

bool Settings::loadXml()
{
    if (m_source < SOURCE_FILE || m_source > SOURCE_COMMON)
        return false;
    const int first = m_source;
    // The process's named file is the only one: no profile is searched.
    const int last = m_namedFile && first == SOURCE_FILE ? SOURCE_FILE : SOURCE_COMMON;
    for (int source = first; source <= last; ++source)
    {
        if (loadXmlDocument(m_filePaths[source].c_str()))
        {
            m_loadedFilePath = m_filePaths[source];
            if (source == first || copyToUserProfile(source))
                return true;
            // A read-only profile: the machine-wide values are read and used all the same, and the
            // failure stays on record for the caller to warn about (every save will fail).
            m_loadFailure = LOAD_FAILURE_NOT_COPIED;
            m_loadFailurePath = m_filePaths[SOURCE_USER];
            m_loadFailureReason = "the per-user copy could not be written";
            return true;
        }
    }
    // Nothing loaded: a later save writes the file the search began with (the given path or the
    // per-user file), never a machine-wide one that it did not load.
    for (int source = first; source <= last; ++source)
    {
        if (!m_filePaths[source].empty())
        {
            m_document->SetValue(m_filePaths[source].c_str());
            break;
        }
    }
    return false;
}

// Example: the per-user file is missing, the next one is unreadable and the last is missing. The
// first is noted, the second replaces it, and the third is ignored.
void Settings::noteLoadFailure(LoadFailure failure, const std::string& path, const std::string& reason)
{
    // A file that is there but did not load tells more than the missing ones around it; otherwise
    // the first path tried is the one to name.
    const bool moreTelling = m_loadFailure == LOAD_FAILURE_NONE ||
                             (m_loadFailure == LOAD_FAILURE_NOT_FOUND && failure != LOAD_FAILURE_NOT_FOUND);
    if (!moreTelling)
        return;
    m_loadFailure = failure;
    m_loadFailurePath = path;
    m_loadFailureReason = reason;
}

void Settings::noteFileTried(const std::string& path, LoadFailure failure, const std::string& reason)
{
    m_filesTried.push_back(FileTried{path, failure, reason});
}

// Switches the source to the per-user file before anything can fail, so a later load() starts
// there. False when there is no per-user path, the old file cannot be set aside, or the write
// fails.
bool Settings::copyToUserProfile(int sourceLoaded)
{
    m_source = SOURCE_USER;
    const std::string& userPath = m_filePaths[SOURCE_USER];
    if (userPath.empty())
        return false;
    platform::createDirectories(parentFolder(userPath));
    // A per-user file other than the one just loaded (hand-edited into bad XML, say) is kept
    // beside the copy instead of being overwritten by it.
    bool keepOldUserFile = m_filePaths[sourceLoaded] != userPath && platform::pathExists(userPath);
    // From here on every save writes the per-user file, never the machine-wide one.
    m_document->SetValue(userPath.c_str());
    if (keepOldUserFile && !platform::replaceFile(userPath, userPath + ".bak"))
        return false;
    return detail::saveDocumentFile(*m_document);
}

bool Settings::loadXmlDocument(const char* path)
{
    // The new document is complete before the old one goes, so m_document is never dangling.
    auto document = std::make_unique<TiXmlDocument>(path ? path : "");
    detail::LoadFailure failure;
    bool loaded = detail::loadDocumentFile(*document, &failure);
    if (!loaded)
        noteLoadFailure(failure.kind, document->Value(), failure.reason);
    if (path && *path)
        noteFileTried(path, loaded ? LOAD_FAILURE_NONE : failure.kind, loaded ? std::string() : failure.reason);
    delete m_document;
    m_document = document.release();
    return loaded;
}

void Settings::rebindSections()
{
    for (int type = 0; type < NUM_TYPES; ++type)
    {
        // The section is passed by reference and its slot is not reassigned, so pointers that
        // getSettings() returned earlier keep their value.
        if (m_settings[type])
            detail::recreateSection(static_cast<SettingsBase::Type>(type), *m_settings[type], m_document);
    }
}

// Without a document, one is built for the file of the current source. It stays in a unique_ptr
// until its declaration is linked, so an exception on the way frees it.
bool Settings::save()
{
    return detail::noThrow(false,
                           [&]
                           {
                               if (!m_document)
                               {
                                   auto document = std::make_unique<TiXmlDocument>(m_filePaths[m_source].c_str());
                                   document->LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
                                   m_document = document.release();
                               }
                               TiXmlElement* root = TiXmlUtil::getChildElement(m_document, ROOT_ELEMENT, true);
                               if (!root)
                                   return false;
                               detail::setTextAttribute(root, "version", m_version.c_str());
                               detail::setTextAttribute(root, "log_dir", m_logFileDirectory.c_str());
                               detail::setTextAttribute(root, "calibration_file", m_calibrationFilePath.c_str());
                               return detail::saveDocument(m_document, m_dirty);
                           });
}

Settings::LoadFailure Settings::getLoadFailure() const
{
    return m_loadFailure;
}

const char* Settings::getLoadFailurePath() const
{
    return m_loadFailurePath.c_str();
}

const char* Settings::getLoadFailureReason() const
{
    return m_loadFailureReason.c_str();
}

unsigned int Settings::getNumFilesTried() const
{
    return static_cast<unsigned int>(m_filesTried.size());
}

const char* Settings::getFileTriedPath(unsigned int index) const
{
    return index < m_filesTried.size() ? m_filesTried[index].path.c_str() : nullptr;
}

Settings::LoadFailure Settings::getFileTriedFailure(unsigned int index) const
{
    return index < m_filesTried.size() ? m_filesTried[index].failure : LOAD_FAILURE_NONE;
}

const char* Settings::getFileTriedReason(unsigned int index) const
{
    return index < m_filesTried.size() ? m_filesTried[index].reason.c_str() : nullptr;
}

const char* Settings::getLoadedFilePath() const
{
    return m_loadedFilePath.c_str();
}

void Settings::setProcessFile(const char* path)
{
    detail::noThrow(
        [&]
        {
            ProcessFileLock lock;
            processFile().path = path ? path : "";
        });
}

bool Settings::getProcessFile(std::string& path)
{
    return detail::noThrow(false,
                           [&]
                           {
                               {
                                   ProcessFileLock lock;
                                   if (!processFile().path.empty())
                                   {
                                       path = processFile().path;
                                       return true;
                                   }
                               }
                               std::string variable;
                               if (!platform::getEnvironmentVariable(PROCESS_FILE_VARIABLE, variable) ||
                                   variable.empty())
                                   return false;
                               path = variable;
                               return true;
                           });
}

// Null for a type out of range, or while there is no document. The result of loadSettings() is
// ignored on purpose here: a section without an element in the file is still returned.
SettingsBase* Settings::getSettings(SettingsBase::Type type)
{
    if (type < 0 || type >= NUM_TYPES || !m_document)
        return nullptr;
    if (!m_settings[type])
        loadSettings(type);
    return m_settings[type];
}

// Expects a type in range, which getSettings() checks first. False also when the section already
// exists, so an existing section is not read again.
bool Settings::loadSettings(SettingsBase::Type type)
{
    if (m_settings[type] || !m_document)
        return false;
    m_settings[type] = detail::createSection(type, m_document);
    // A section whose element is missing is kept with its defaults.
    return m_settings[type] && m_settings[type]->load();
}

// Takes effect at the next load(). A document already in memory keeps the path it carries.
bool Settings::setSource(Source source)
{
    if (source < SOURCE_FILE || source > SOURCE_COMMON)
        return false;
    m_source = source;
    return true;
}

Settings::Source Settings::getSource() const
{
    return m_source;
}

// Null for a source out of range or without a path.
const char* Settings::getFilePath(Source source) const
{
    if (source < SOURCE_FILE || source > SOURCE_COMMON || m_filePaths[source].empty())
        return nullptr;
    return m_filePaths[source].c_str();
}

bool Settings::setVersion(const char* version)
{
    return detail::assignText(m_version, version, m_dirty);
}

// The pointer is good until the version is next set or loaded, or this object is destroyed.
const char* Settings::getVersion() const
{
    return m_version.c_str();
}

void Settings::setLogFileDirectory(const char* directory)
{
    detail::assignText(m_logFileDirectory, directory, m_dirty);
}

const char* Settings::getLogFileDirectory() const
{
    return m_logFileDirectory.c_str();
}

void Settings::setCalibrationFilePath(const char* path)
{
    detail::assignText(m_calibrationFilePath, path, m_dirty);
}

const char* Settings::getCalibrationFilePath() const
{
    return m_calibrationFilePath.c_str();
}

} // namespace holvek::internal
