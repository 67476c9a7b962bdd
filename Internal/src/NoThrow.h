#pragma once

// The boundary of every exported operation: nothing below (TinyXML, std::string, new) may let an
// exception reach the caller, so it becomes the operation's false/null result instead.

namespace holvek::internal::detail
{

template <typename Result, typename Function> Result noThrow(Result failure, Function&& function) noexcept
{
    try
    {
        return function();
    }
    catch (...)
    {
        return failure;
    }
}

// For operations without a result: a failure changes nothing the caller can see.
template <typename Function> void noThrow(Function&& function) noexcept
{
    try
    {
        function();
    }
    catch (...)
    {
    }
}

} // namespace holvek::internal::detail
