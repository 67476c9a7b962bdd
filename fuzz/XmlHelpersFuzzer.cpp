// The XML helpers on documents parsed as the settings loader parses them. Checks that the nesting
// bound of the loader's pre-parse scan is never below the depth the parser reached, that lookups
// find what TinyXML finds, and that values the helpers write come back through a save's text.
#include "DocumentFile.h"
#include "XmlScan.h"

#include "holvek/internal/TiXmlUtil.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using holvek::internal::TiXmlUtil;
namespace detail = holvek::internal::detail;

namespace
{

[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "xml_helpers_fuzzer: %s\n", what);
    std::abort();
}

int depthOf(const TiXmlNode& root)
{
    int deepest = 0;
    std::vector<std::pair<const TiXmlNode*, int>> pending{{&root, 0}};
    while (!pending.empty())
    {
        auto [node, depth] = pending.back();
        pending.pop_back();
        for (const TiXmlElement* child = node->FirstChildElement(); child; child = child->NextSiblingElement())
        {
            deepest = std::max(deepest, depth + 1);
            pending.push_back({child, depth + 1});
        }
    }
    return deepest;
}

std::vector<TiXmlElement*> elementsOf(TiXmlNode& root)
{
    std::vector<TiXmlElement*> elements;
    std::vector<TiXmlNode*> pending{&root};
    while (!pending.empty())
    {
        TiXmlNode* node = pending.back();
        pending.pop_back();
        for (TiXmlElement* child = node->FirstChildElement(); child; child = child->NextSiblingElement())
        {
            elements.push_back(child);
            pending.push_back(child);
        }
    }
    return elements;
}

// Every getter on the element, with the names it carries and the names of the encodings.
void readEverything(const TiXmlElement* element)
{
    std::vector<std::string> names{"x", "id", "name", "enabled", "m00"};
    for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
        names.push_back(attribute->Name());
    for (const std::string& name : names)
    {
        int integer = 0;
        float number = 0;
        bool flag = true;
        char text[TiXmlUtil::TEXT_FIELD_SIZE + 8];
        std::memset(text, 0x5A, sizeof text);
        TiXmlUtil::getAttribute(element, name.c_str(), integer);
        TiXmlUtil::getAttribute(element, name.c_str(), number);
        TiXmlUtil::getAttribute(element, name.c_str(), flag);
        TiXmlUtil::getAttribute(element, name.c_str(), text);
        if (!std::memchr(text, 0, TiXmlUtil::TEXT_FIELD_SIZE) && element->Attribute(name.c_str()))
            fault("a text field is not terminated within its size");
        if (std::memcmp(text + TiXmlUtil::TEXT_FIELD_SIZE, "\x5A\x5A\x5A\x5A\x5A\x5A\x5A\x5A", 8) != 0)
            fault("a text getter wrote past the field");
    }
    for (int type = TiXmlUtil::TYPE_VECTOR2; type <= TiXmlUtil::TYPE_MATRIX4; ++type)
    {
        float values[16] = {};
        TiXmlUtil::getAttribute(element, static_cast<TiXmlUtil::AttributeType>(type), values);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    TiXmlDocument document;
    if (!detail::parseDocumentText(document, text))
        return 0;
    if (depthOf(document) > detail::nestingBound(text, detail::MAX_DOCUMENT_NESTING))
        fault("the parser nested deeper than the scan's bound");

    std::vector<TiXmlElement*> elements = elementsOf(document);
    for (TiXmlElement* element : elements)
    {
        readEverything(element);
        const TiXmlElement* child = element->FirstChildElement();
        if (child &&
            TiXmlUtil::getChildElement(element, child->Value(), false) != element->FirstChildElement(child->Value()))
            fault("getChildElement found another element than TinyXML's first of that name");
    }

    // Writes through the helpers, with values taken from the input, must survive a save's text.
    float values[16];
    for (int i = 0; i < 16; ++i)
    {
        std::uint32_t bits = 0;
        for (int k = 0; k < 4; ++k)
            bits = bits << 8 | (size ? data[(i * 4 + k) % size] : 0);
        std::memcpy(&values[i], &bits, sizeof bits);
    }
    for (std::size_t i = 0; i < elements.size(); ++i)
    {
        TiXmlElement* element = elements[i];
        TiXmlUtil::setAttribute(element, static_cast<TiXmlUtil::AttributeType>(i % 5), values);
        TiXmlUtil::setAttribute(element, "enabled", (i & 1) != 0);
        TiXmlUtil::getChildElement(element, "Added", true);
    }
    TiXmlUtil::getChildElement(&document, "Settings", true);
    std::string written = detail::documentText(document);
    TiXmlDocument reread;
    if (!detail::parseDocumentText(reread, written))
    {
        // Written text too large or too deep to load is refused by a save; anything else is a fault.
        if (written.size() <= detail::MAX_DOCUMENT_BYTES &&
            detail::nestingBound(written, detail::MAX_DOCUMENT_NESTING) <= detail::MAX_DOCUMENT_NESTING)
            fault("the text of a changed document does not load");
        return 0;
    }
    if (detail::documentText(reread) != written)
        fault("the text of a changed document loads differently");
    return 0;
}
