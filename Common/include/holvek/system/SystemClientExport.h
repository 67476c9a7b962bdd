#pragma once

// Export macro of the system-client library HVSystemClient_Win32. The kit never links against the
// library: it loads it at run time and resolves the factory by the exported names in
// SystemClientFactory.h, so for the kit this macro only has to name a default-visible declaration.
#if defined(_WIN32)
#if defined(HVSystemClient_Win32_EXPORTS)
#define HV_SYSTEM_CLIENT_API __declspec(dllexport)
#else
#define HV_SYSTEM_CLIENT_API
#endif
#else
#define HV_SYSTEM_CLIENT_API __attribute__((visibility("default")))
#endif
