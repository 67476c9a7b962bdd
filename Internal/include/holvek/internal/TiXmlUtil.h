#pragma once

#include "holvek/internal/InternalExport.h"

class TiXmlElement;
class TiXmlNode;

namespace holvek::internal
{

/// Element lookup and the value encodings of the settings file: integers as "%d", floats as "%f"
/// (six decimals, always with a '.'), booleans as "true"/"false" (read leniently), vectors and
/// matrices as one float attribute per component. Every accessor ignores a null element, so the
/// result of a lookup for an element that may be missing can be passed straight in.
///
/// Thread safety: any thread, on elements that no other thread uses at the same time (TinyXML is
/// not locked).
class HV_INTERNAL_API TiXmlUtil
{
public:
    /// Multi-component values, each held by one element:
    /// vectors use "x", "y", "z", "w"; matrices "m<row><column>" over a row-major float array.
    enum AttributeType : int
    {
        TYPE_VECTOR2 = 0,
        TYPE_VECTOR3 = 1,
        TYPE_VECTOR4 = 2,
        TYPE_MATRIX3 = 3,
        TYPE_MATRIX4 = 4
    };

    /// Size of the text fields that getAttribute(..., char*) fills, terminator included.
    static const unsigned int TEXT_FIELD_SIZE = 128;

    /// The first child element of parent with that name; with create, a missing one is appended
    /// as the last child. Null for a null parent or name.
    static TiXmlElement* getChildElement(TiXmlNode* parent, const char* name, bool create);

    /// Integer (leading decimal integer) and float (decimal number that fits a float); a missing
    /// or unreadable attribute leaves value unchanged.
    ///@{
    static void getAttribute(const TiXmlElement* element, const char* name, int& value);
    static void getAttribute(const TiXmlElement* element, const char* name, float& value);
    ///@}

    /// Text into a field of TEXT_FIELD_SIZE characters; longer text is cut to 127 plus the terminator.
    static void getAttribute(const TiXmlElement* element, const char* name, char* value);
    /// True for "true", "t", "yes", "y", "on", "enabled", "1" in any letter case; any other text
    /// and a missing attribute give false.
    static void getAttribute(const TiXmlElement* element, const char* name, bool& value);
    /// Writes "true" or "false".
    static void setAttribute(TiXmlElement* element, const char* name, bool value);

    /// Each component read by itself: one that is missing or unreadable keeps its value.
    static void getAttribute(const TiXmlElement* element, AttributeType type, float* values);
    /// Writes every component of the type as its own float attribute.
    static void setAttribute(TiXmlElement* element, AttributeType type, const float* values);

private:
    static void getVectorAttribute(const TiXmlElement* element, int count, float* values);
    static void setVectorAttribute(TiXmlElement* element, int count, const float* values);
    static void getMatrixAttribute(const TiXmlElement* element, int order, float* values);
    static void setMatrixAttribute(TiXmlElement* element, int order, const float* values);
};

} // namespace holvek::internal
