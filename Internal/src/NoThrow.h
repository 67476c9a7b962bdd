#pragma once

#include "holvek/shared/NoThrow.h"

// The settings library names the kit's exception boundary among its own helpers.

namespace holvek::internal::detail
{

using shared::noThrow;

} // namespace holvek::internal::detail
