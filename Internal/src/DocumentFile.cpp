#include "DocumentFile.h"

#include "NoThrow.h"

#include "holvek/platform/FileSystem.h"
#include "holvek/platform/Thread.h"

#include <tinyxml.h>

#include <cstdio>
#include <memory>
#include <string>

namespace holvek::internal::detail
{

namespace
{

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The whole file, read to its end (the length a directory or pipe reports is not trusted).
bool readWholeFile(const char* path, std::string& text)
{
    File file(std::fopen(path, "rb"));
    if (!file)
        return false;
    char buffer[16384];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        text.append(buffer, count);
    return std::ferror(file.get()) == 0;
}

// CR LF and lone CR become LF, as TinyXML does for files it reads itself.
void normalizeLineEnds(std::string& text)
{
    std::string::size_type out = 0;
    for (std::string::size_type in = 0; in < text.size(); ++in)
    {
        if (text[in] == '\r')
        {
            text[out++] = '\n';
            if (in + 1 < text.size() && text[in + 1] == '\n')
                ++in;
        }
        else
            text[out++] = text[in];
    }
    text.resize(out);
}

// Unique among processes saving the same file at once: a thread id is unique system-wide
// while the thread lives, and one thread saves one file at a time.
std::string temporaryPath(const std::string& target)
{
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".tmp%08x", platform::currentThreadId());
    return target + suffix;
}

bool writeTemporary(const TiXmlDocument& document, const std::string& path)
{
    // Text mode, as TinyXML writes its own files (CR LF line ends on Windows).
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    bool written = document.SaveFile(file);
    written = std::fflush(file) == 0 && written;
    written = std::ferror(file) == 0 && written;
    // A full disk may show only when the last buffer is flushed on closing.
    return std::fclose(file) == 0 && written;
}

// Why a file that could not be read was not read.
void describeReadFailure(const std::string& path, LoadFailure& failure)
{
    if (!platform::pathExists(path))
        failure = {Settings::LOAD_FAILURE_NOT_FOUND, "not found"};
    else if (!platform::isRegularFile(path))
        failure = {Settings::LOAD_FAILURE_NOT_REGULAR_FILE, "not a regular file"};
    else
        failure = {Settings::LOAD_FAILURE_UNREADABLE, "cannot be read"};
}

// The parser's message, with where it stopped when it knows.
void describeParseFailure(const TiXmlDocument& document, LoadFailure& failure)
{
    failure.kind = Settings::LOAD_FAILURE_MALFORMED;
    failure.reason = document.ErrorDesc();
    if (document.ErrorRow() > 0)
    {
        char location[64];
        std::snprintf(location, sizeof location, " (row %d, column %d)", document.ErrorRow(), document.ErrorCol());
        failure.reason += location;
    }
}

} // namespace

bool loadDocumentFile(TiXmlDocument& document, LoadFailure* failure)
{
    LoadFailure why;
    bool loaded = noThrow(false,
                          [&]
                          {
                              document.Clear();
                              document.ClearError();
                              std::string text;
                              if (!readWholeFile(document.Value(), text))
                              {
                                  describeReadFailure(document.Value(), why);
                                  return false;
                              }
                              normalizeLineEnds(text);
                              document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
                              if (document.Error())
                                  describeParseFailure(document, why);
                              return !document.Error();
                          });
    if (!loaded)
        noThrow(
            [&]
            {
                document.Clear();
                if (!failure)
                    return;
                // Only running out of memory leaves no reason behind.
                if (why.kind == Settings::LOAD_FAILURE_NONE)
                    why = {Settings::LOAD_FAILURE_UNREADABLE, "cannot be read"};
                *failure = std::move(why);
            });
    return loaded;
}

bool saveDocumentFile(const TiXmlDocument& document)
{
    return noThrow(false,
                   [&]
                   {
                       std::string target = document.Value();
                       if (target.empty())
                           return false;
                       std::string temporary = temporaryPath(target);
                       if (writeTemporary(document, temporary) && platform::replaceFile(temporary, target))
                           return true;
                       platform::removeFile(temporary);
                       return false;
                   });
}

bool saveDocument(const TiXmlDocument* document, bool& dirty)
{
    if (!document || !saveDocumentFile(*document))
        return false;
    dirty = false;
    return true;
}

} // namespace holvek::internal::detail
