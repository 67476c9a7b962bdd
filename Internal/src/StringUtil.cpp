/*
 * Changes the case of byte text, with one template doing the work for both directions.
 */
#include "holvek/internal/StringUtil.h"

#include <cctype>

namespace holvek::internal
{

namespace
{

// Returns the bytes written without the terminator, so destination needs room for one more. Null
// or empty input returns 0 and writes nothing.
template <int (*Convert)(int)> int convert(const char* source, char* destination)
{
    if (!source || !destination || !*source)
        return 0;
    int count = 0;
    for (; source[count]; ++count)
        destination[count] = static_cast<char>(Convert(static_cast<unsigned char>(source[count])));
    destination[count] = '\0';
    return count;
}

} // namespace

int StringUtil::toUpper(const char* source, char* destination)
{
    return convert<::toupper>(source, destination);
}

int StringUtil::toLower(const char* source, char* destination)
{
    return convert<::tolower>(source, destination);
}

} // namespace holvek::internal
