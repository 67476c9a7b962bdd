// The EDID decoder on blocks of any length: nothing read outside the block, every text field
// terminated, and each text the last descriptor of its kind, whole.
#include "EdidDecoder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using holvek::common::DisplayInfo;

namespace
{

[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "edid_decoder_fuzzer: %s\n", what);
    std::abort();
}

template <std::size_t N> bool terminated(const char (&field)[N])
{
    return std::memchr(field, 0, N) != nullptr;
}

// The text the last descriptor with that tag holds, worked out here on its own.
std::string expectedText(const std::uint8_t* data, std::size_t size, std::uint8_t tag, bool& present)
{
    present = false;
    std::string text;
    if (size < 125)
        return text;
    for (std::size_t descriptor : {72u, 90u, 108u})
    {
        if (data[descriptor] != 0 || data[descriptor + 1] != 0 || data[descriptor + 3] != tag)
            continue;
        present = true;
        text.clear();
        for (std::size_t i = descriptor + 5; i < descriptor + 18 && i < size && data[i] != 0x0A && data[i] != 0; ++i)
            text += static_cast<char>(data[i]);
    }
    return text;
}

void checkText(const std::uint8_t* data, std::size_t size, std::uint8_t tag, bool has, const char* field)
{
    bool present = false;
    std::string expected = expectedText(data, size, tag, present);
    if (present != has || (present && expected != field))
        fault("a descriptor text is not the last descriptor's text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DisplayInfo::Display record;
    std::memset(&record, 0x5A, sizeof record);
    bool decoded = holvek::common::display::decodeEdid(data, size, record);
    if (decoded != (size > 20))
        fault("the result does not say whether the base fields were there");
    if (!terminated(record.manufacturerCode) || !terminated(record.modelNumber) ||
        !terminated(record.serialNumberString) || !terminated(record.dataString) || !terminated(record.productName))
        fault("a text field is not terminated");
    checkText(data, size, 0xFF, record.hasSerialNumberString, record.serialNumberString);
    checkText(data, size, 0xFE, record.hasDataString, record.dataString);
    checkText(data, size, 0xFC, record.hasProductName, record.productName);

    // The device id check on a text made of the input's own bytes.
    std::string deviceId(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
    holvek::common::display::edidMatchesMonitorDeviceId(record, deviceId.c_str());
    return 0;
}
