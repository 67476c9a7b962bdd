#include "DocumentFile.h"

#include "NoThrow.h"
#include "XmlScan.h"

#include "holvek/platform/FileSystem.h"
#include "holvek/platform/Process.h"
#include "holvek/platform/Thread.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace holvek::internal::detail
{

namespace
{

// Documents that do not settle after this many write-and-read rounds are refused.
constexpr int MAX_SETTLING_ROUNDS = 3;
// What the parser can read past the last byte of the text without leaving the buffer.
constexpr std::size_t TEXT_PADDING = 4;
const char* const TEMPORARY_MARK = ".tmp";
constexpr std::size_t TEMPORARY_DIGITS = 16;

bool refuse(LoadFailure* failure, Settings::LoadFailure kind, const std::string& reason)
{
    if (failure)
        *failure = {kind, reason};
    return false;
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

std::string rowAndColumn(int row, int column)
{
    return "(row " + std::to_string(row) + ", column " + std::to_string(column) + ")";
}

// Row and column, both from 1, of a byte offset.
std::string positionOf(const std::string& text, std::size_t offset)
{
    int row = 1;
    int column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
    {
        if (text[i] == '\n')
        {
            ++row;
            column = 1;
        }
        else
            ++column;
    }
    return rowAndColumn(row, column);
}

// The declaration is written back without any escaping, so only plain names and numbers survive.
bool isPlainDeclarationValue(const char* value)
{
    for (const char* c = value; *c; ++c)
    {
        bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '.' ||
                     *c == '_' || *c == '-';
        if (!plain)
            return false;
    }
    return true;
}

bool isWellFormed(const TiXmlDeclaration& declaration)
{
    return isPlainDeclarationValue(declaration.Version()) && isPlainDeclarationValue(declaration.Encoding()) &&
           isPlainDeclarationValue(declaration.Standalone());
}

// Keeps the first declaration at the top of the document when it is well formed and removes
// every other one (a malformed one, a second one, one inside an element).
void removeStrayDeclarations(TiXmlNode& parent, bool top, bool& kept)
{
    TiXmlNode* child = parent.FirstChild();
    while (child)
    {
        TiXmlNode* next = child->NextSibling();
        if (const TiXmlDeclaration* declaration = child->ToDeclaration())
        {
            if (top && !kept && isWellFormed(*declaration))
                kept = true;
            else
                parent.RemoveChild(child);
        }
        else if (child->ToElement())
            removeStrayDeclarations(*child, false, kept);
        child = next;
    }
}

// One parse of the text, with the checks that keep the parser safe.
bool parseOnce(TiXmlDocument& document, std::string text, LoadFailure* failure)
{
    document.Clear();
    document.ClearError();
    normalizeLineEnds(text);
    if (text.size() > MAX_DOCUMENT_BYTES)
        return refuse(failure, Settings::LOAD_FAILURE_MALFORMED,
                      "larger than " + std::to_string(MAX_DOCUMENT_BYTES) + " bytes");
    std::size_t broken = findBrokenCharacter(text);
    if (broken != std::string::npos)
        return refuse(failure, Settings::LOAD_FAILURE_MALFORMED,
                      "a multi-byte character cut short " + positionOf(text, broken));
    if (nestingBound(text, MAX_DOCUMENT_NESTING) > MAX_DOCUMENT_NESTING)
        return refuse(failure, Settings::LOAD_FAILURE_MALFORMED,
                      "elements nested deeper than " + std::to_string(MAX_DOCUMENT_NESTING));
    // The checks above leave the parser nothing to read past the terminator; the padding keeps
    // the buffer ahead of it all the same.
    text.append(TEXT_PADDING, '\0');
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (document.Error())
    {
        // The parser's message, with where it stopped when it knows.
        std::string reason = document.ErrorDesc();
        if (document.ErrorRow() > 0)
            reason += " " + rowAndColumn(document.ErrorRow(), document.ErrorCol());
        return refuse(failure, Settings::LOAD_FAILURE_MALFORMED, reason);
    }
    bool kept = false;
    removeStrayDeclarations(document, true, kept);
    return true;
}

bool parseSettled(TiXmlDocument& document, const std::string& text, LoadFailure* failure)
{
    if (!parseOnce(document, text, failure))
        return false;
    // The parser gives some texts a document that reads back differently once written (white space
    // at the edge of a text, a character reference of a white space): take the document the
    // written text gives, so that what is loaded is what a save writes and loads again. The
    // document is parsed again in place: a copy would cut every value at an embedded NUL.
    for (int round = 0; round < MAX_SETTLING_ROUNDS; ++round)
    {
        std::string written = documentText(document);
        LoadFailure inner;
        if (!parseOnce(document, written, &inner))
            return refuse(failure, Settings::LOAD_FAILURE_MALFORMED, "written back it would not load: " + inner.reason);
        if (documentText(document) == written)
            return true;
    }
    return refuse(failure, Settings::LOAD_FAILURE_MALFORMED, "written back it would not load the same");
}

// The folder that holds a file ("." when the path names none) and the file's own name.
void splitPath(const std::string& path, std::string& folder, std::string& name)
{
    std::string::size_type end = path.find_last_of("/\\");
    folder = end == std::string::npos ? std::string(".") : path.substr(0, end == 0 ? 1 : end);
    name = end == std::string::npos ? path : path.substr(end + 1);
}

// Unique among processes saving the same file at once, and telling who wrote it: the process id,
// then the thread id (one thread saves one file at a time).
std::string temporaryPath(const std::string& target)
{
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, "%s%08x%08x", TEMPORARY_MARK, platform::currentProcessId(),
                  platform::currentThreadId());
    return target + suffix;
}

bool parseHex(const std::string& digits, unsigned int& value)
{
    value = 0;
    for (char c : digits)
    {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<unsigned int>(digit);
    }
    return true;
}

// A save killed between writing and moving leaves its temporary file. Those of processes that have
// ended are removed; those of running processes (this one included) may be in use.
void removeLeftTemporaries(const std::string& target)
{
    std::string folder;
    std::string name;
    splitPath(target, folder, name);
    std::vector<std::string> entries;
    if (name.empty() || !platform::listFolder(folder, entries))
        return;
    const std::string prefix = name + TEMPORARY_MARK;
    const unsigned int self = platform::currentProcessId();
    for (const std::string& entry : entries)
    {
        if (entry.size() != prefix.size() + TEMPORARY_DIGITS || entry.compare(0, prefix.size(), prefix) != 0)
            continue;
        unsigned int process = 0;
        unsigned int thread = 0;
        if (!parseHex(entry.substr(prefix.size(), 8), process) || !parseHex(entry.substr(prefix.size() + 8), thread))
            continue;
        if (process != self && !platform::processIsRunning(process))
            platform::removeFile(folder + platform::pathSeparator() + entry);
    }
}

bool writeTemporary(const std::string& text, const std::string& path)
{
    // Text mode, as TinyXML writes its own files (CR LF line ends on Windows).
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // A save killed later must leave the new file complete, not only named.
    written = platform::flushToDisk(file) && written;
    written = std::ferror(file) == 0 && written;
    // A full disk may show only when the last buffer is flushed on closing.
    return std::fclose(file) == 0 && written;
}

// The file as read back gives the same text again.
bool loadsBackTo(const std::string& path, const std::string& text)
{
    std::string bytes;
    if (platform::readRegularFile(path, MAX_DOCUMENT_BYTES, bytes) != platform::READ_OK)
        return false;
    TiXmlDocument reread;
    return parseSettled(reread, bytes, nullptr) && documentText(reread) == text;
}

// A target that exists but does not load is kept beside the new file instead of being lost.
bool keepDamagedTarget(const std::string& target)
{
    if (!platform::isRegularFile(target))
        return true;
    TiXmlDocument old(target);
    LoadFailure failure;
    if (loadDocumentFile(old, &failure) || failure.kind == Settings::LOAD_FAILURE_NOT_FOUND ||
        failure.kind == Settings::LOAD_FAILURE_NOT_REGULAR_FILE)
        return true;
    return platform::replaceFile(target, target + ".bak");
}

} // namespace

std::string documentText(const TiXmlDocument& document)
{
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.Str();
}

bool parseDocumentText(TiXmlDocument& document, std::string text, LoadFailure* failure)
{
    LoadFailure why;
    bool loaded = noThrow(false, [&] { return parseSettled(document, text, &why); });
    if (!loaded)
        noThrow(
            [&]
            {
                document.Clear();
                document.ClearError();
                if (!failure)
                    return;
                // Only running out of memory leaves no reason behind.
                if (why.kind == Settings::LOAD_FAILURE_NONE)
                    why = {Settings::LOAD_FAILURE_UNREADABLE, "cannot be read"};
                *failure = std::move(why);
            });
    return loaded;
}

bool loadDocumentFile(TiXmlDocument& document, LoadFailure* failure)
{
    std::string text;
    platform::ReadResult read = platform::READ_FAILED;
    noThrow([&] { read = platform::readRegularFile(document.Value(), MAX_DOCUMENT_BYTES, text); });
    if (read != platform::READ_OK)
    {
        noThrow([&] { document.Clear(); });
        switch (read)
        {
        case platform::READ_NOT_FOUND:
            return refuse(failure, Settings::LOAD_FAILURE_NOT_FOUND, "not found");
        case platform::READ_NOT_REGULAR:
            return refuse(failure, Settings::LOAD_FAILURE_NOT_REGULAR_FILE, "not a regular file");
        case platform::READ_TOO_LARGE:
            return refuse(failure, Settings::LOAD_FAILURE_MALFORMED,
                          "larger than " + std::to_string(MAX_DOCUMENT_BYTES) + " bytes");
        default:
            return refuse(failure, Settings::LOAD_FAILURE_UNREADABLE, "cannot be read");
        }
    }
    return parseDocumentText(document, std::move(text), failure);
}

bool saveDocumentFile(const TiXmlDocument& document)
{
    return noThrow(false,
                   [&]
                   {
                       std::string target = document.Value();
                       if (target.empty())
                           return false;
                       std::string text = documentText(document);
                       removeLeftTemporaries(target);
                       std::string temporary = temporaryPath(target);
                       if (writeTemporary(text, temporary) && loadsBackTo(temporary, text) &&
                           keepDamagedTarget(target) && platform::replaceFile(temporary, target))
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
