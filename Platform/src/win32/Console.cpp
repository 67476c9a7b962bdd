/*
 * Reports text through a warning box, where null becomes an empty string, or the debugger, where
 * null is skipped.
 */
#include "holvek/platform/Console.h"

#include "WindowsApi.h"

namespace holvek::platform
{

void showErrorMessageBox(const char* text, const char* caption)
{
    MessageBoxA(nullptr, text ? text : "", caption ? caption : "", MB_OK | MB_ICONWARNING);
}

void outputDebugString(const char* text)
{
    if (text)
        OutputDebugStringA(text);
}

} // namespace holvek::platform
