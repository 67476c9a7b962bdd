/*
 * Turns a settings attribute that cannot be used as written into one readable sentence and hands
 * it to the handler the host installed. A reader asks numberProblem what is wrong with a text and
 * passes the answer to warnValue, which adds the file name and element path before warn delivers
 * it. Texts the handler accepted are kept for the life of the process, so none of them is
 * delivered twice. While no handler is set, warnings are dropped and not remembered.
 */
#include "holvek/internal/SettingsWarnings.h"

#include "NoThrow.h"
#include "ValueWarning.h"

#include "holvek/platform/Mutex.h"

#include <tinyxml.h>

#include <atomic>
#include <cctype>
#include <charconv>
#include <cstring>
#include <set>
#include <string>

namespace holvek::internal
{

namespace
{

std::atomic<SettingsWarnings::Handler> s_handler{nullptr};

// The texts that reached the user, and the lock around them.
struct Delivered
{
    Delivered() : mutex(platform::createMutex()) {}
    ~Delivered() { platform::destroyMutex(mutex); }
    Delivered(const Delivered&) = delete;
    Delivered& operator=(const Delivered&) = delete;

    platform::MutexHandle mutex;
    std::set<std::string> texts;
};

// Built on first use, so a warning raised during static initialisation elsewhere still finds its
// mutex.
Delivered& delivered()
{
    static Delivered instance;
    return instance;
}

class DeliveredLock
{
public:
    DeliveredLock() { platform::lockMutex(delivered().mutex); }
    ~DeliveredLock() { platform::unlockMutex(delivered().mutex); }
    DeliveredLock(const DeliveredLock&) = delete;
    DeliveredLock& operator=(const DeliveredLock&) = delete;
};

void warn(const std::string& text)
{
    SettingsWarnings::Handler handler = s_handler.load();
    if (!handler)
        return;
    // Held through the handler call as well, so two threads with the same text cannot both deliver
    // it.
    DeliveredLock lock;
    if (delivered().texts.count(text))
        return;
    // Remembered only when the handler returns true; a text it declines is offered again the next
    // time it comes up.
    if (handler(text.c_str()))
        delivered().texts.insert(text);
}

} // namespace

void SettingsWarnings::setHandler(Handler handler)
{
    s_handler.store(handler);
}

namespace detail
{

// "Settings/Hardware/Tracker/Devices/Device[@name=\"D\"]/Target[@name=\"Head\"]": each element with its
// name (or id), so the user finds it in the file.
std::string elementPath(const TiXmlElement* element)
{
    std::string path;
    // Climbs towards the root and puts each part in front of the path; the document node is not an
    // element, so the walk ends there.
    for (const TiXmlNode* node = element; node && node->ToElement(); node = node->Parent())
    {
        const TiXmlElement* step = node->ToElement();
        std::string part = step->Value();
        if (const char* name = step->Attribute("name"))
            part += std::string("[@name=\"") + name + "\"]";
        else if (const char* id = step->Attribute("id"))
            part += std::string("[@id=\"") + id + "\"]";
        path = path.empty() ? part : part + "/" + path;
    }
    return path;
}

void warnValue(const TiXmlElement* element, const char* attribute, const char* problem)
{
    noThrow(
        [&]
        {
            if (!element || !attribute)
                return;
            const TiXmlDocument* document = element->GetDocument();
            const char* file = document && document->Value() && *document->Value() ? document->Value() : "";
            const char* value = element->Attribute(attribute);
            std::string text = *file ? std::string("Settings file \"") + file + "\"" : std::string("Settings");
            text += ", element " + elementPath(element) + ": attribute " + attribute + "=\"" + (value ? value : "") +
                    "\" " + problem + ".";
            warn(text);
        });
}

const char* numberProblem(const char* text, bool integer)
{
    if (!text)
        return nullptr;
    while (*text && std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    if (!*text)
        return nullptr; // empty: nothing was meant
    // from_chars takes no leading plus, so the sign is stepped over by hand.
    const char* number = text;
    if (*number == '+' || *number == '-')
        ++number;
    const char* end = number;
    if (integer)
    {
        while (std::isdigit(static_cast<unsigned char>(*end)))
            ++end;
    }
    else
    {
        double value = 0.0;
        // For "1,5" this stops at the comma, which is then reported as extra text. A number out of
        // range, such as 1e999, still moves the pointer past its digits, so the range is left to
        // the caller.
        end = std::from_chars(number, number + std::strlen(number), value).ptr;
    }
    if (end == number)
        return integer ? "is not a whole number, so it is not used" : "is not a number, so it is not used";
    while (*end && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (*end)
        return integer ? "has more than a whole number in it; only the number before the rest is read"
                       : "has more than a number in it (a decimal point, never a comma); only the number before the "
                         "rest is read";
    return nullptr;
}

} // namespace detail

} // namespace holvek::internal
