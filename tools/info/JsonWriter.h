#pragma once

#include <string>

namespace holvek::info
{

// A JSON text built in order: objects and arrays opened and closed by the caller, commas and
// string escapes (quotes, backslashes, control characters; UTF-8 passes as it is) put in here.
class JsonWriter
{
public:
    void beginObject(const char* key = nullptr) { open(key, '{'); }
    void endObject() { close('}'); }
    void beginArray(const char* key = nullptr) { open(key, '['); }
    void endArray() { close(']'); }
    void value(const char* key, const std::string& text);
    void value(const char* key, const char* text) { value(key, std::string(text)); }
    void value(const char* key, double number);
    void value(const char* key, int number);
    void value(const char* key, unsigned long number);
    void value(const char* key, bool flag);

    const std::string& text() const { return m_text; }

private:
    void separate(const char* key);
    void open(const char* key, char bracket);
    void close(char bracket);

    std::string m_text;
    bool m_first = true;
    int m_depth = 0;
};

} // namespace holvek::info
