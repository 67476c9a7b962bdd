#pragma once

// HV_PRINTF_FORMAT(formatIndex, firstArgument) lets the compiler check the arguments of a printf-style function
// against its format (parameter positions count from 1, the implicit this of members included).
// MinGW's C99-conforming stdio is checked as gnu_printf, not as the Microsoft runtime's printf.
#if defined(__MINGW32__)
#define HV_PRINTF_FORMAT(formatIndex, firstArgument) __attribute__((format(gnu_printf, formatIndex, firstArgument)))
#elif defined(__GNUC__)
#define HV_PRINTF_FORMAT(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define HV_PRINTF_FORMAT(formatIndex, firstArgument)
#endif
