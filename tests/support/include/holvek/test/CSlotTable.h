/* For the test plug-ins written in C against the kit's slot tables alone: EXPORT marks what the
 * kit (and the tests) look up, SLOT gives a function of a slot table the compilers' member calling
 * convention. */
#pragma once

#if defined(_WIN32)
#define EXPORT __declspec(dllexport)
#else
#define EXPORT __attribute__((visibility("default")))
#endif

/* The member calling convention of the compilers for 32-bit Windows: the object in ecx, the callee
 * pops the rest. GCC applies it to C functions too, but -Wpedantic notes that C has no members. */
#if defined(_WIN32) && defined(__i386__)
#pragma GCC diagnostic ignored "-Wattributes"
#define SLOT __attribute__((thiscall))
#else
#define SLOT
#endif
