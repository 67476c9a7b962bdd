#pragma once

// The boundary of every exported operation of the kit's libraries: nothing below (TinyXML,
// std::string, new, an outside component) may let an exception reach the caller, so it becomes the
// operation's false/null result instead.
//
//   bool Settings::load() { return shared::noThrow(false, [&] { return loadFile(); }); }
//   void Error::disable(int id) { shared::noThrow([&] { m_ids.insert(id); }); }
//
// A boundary that must tidy up after a failure asks for a flag:
//   if (!shared::noThrow(false, [&] { m_list.push_back(item); return true; }))
//       item->removeReference();

namespace holvek::shared
{

// The function's result, or failure when it throws.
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

} // namespace holvek::shared
