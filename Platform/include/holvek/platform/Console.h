#pragma once

// Where error entries and reports surface outside the log.
// Windows: MessageBoxA (no owner, OK button, warning icon) and OutputDebugStringA.
// POSIX: there is no modal box, the line goes to standard error with its caption; debugger output
// goes to standard error only while a debugger (a tracer) is attached, and nowhere otherwise.

namespace holvek::platform
{

void showErrorMessageBox(const char* text, const char* caption);

void outputDebugString(const char* text);

} // namespace holvek::platform
