/*
 * Returns HOLVEK_VERSION unchanged, so that definition alone decides the text.
 */
#include "holvek/common/Version.h"

namespace holvek
{

const char* version()
{
    return HOLVEK_VERSION;
}

} // namespace holvek
