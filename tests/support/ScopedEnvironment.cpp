/*
 * Changes environment variables for a test and puts them back on destruction, by saving each
 * variable's state before every change.
 */
#include "holvek/test/ScopedEnvironment.h"

#include "holvek/platform/Environment.h"

namespace holvek::test
{

ScopedEnvironment::~ScopedEnvironment()
{
    // Newest first: if a name was set twice, its oldest saved value, the original, is restored
    // last.
    for (auto saved = m_saved.rbegin(); saved != m_saved.rend(); ++saved)
        platform::setEnvironmentVariable(saved->name.c_str(), saved->wasSet ? saved->value.c_str() : nullptr);
}

void ScopedEnvironment::remember(const std::string& name)
{
    Saved saved{name, false, std::string()};
    // Keeps an unset variable distinct from an empty one.
    saved.wasSet = platform::getEnvironmentVariable(name.c_str(), saved.value);
    m_saved.push_back(saved);
}

void ScopedEnvironment::set(const std::string& name, const std::string& value)
{
    remember(name);
    platform::setEnvironmentVariable(name.c_str(), value.c_str());
}

void ScopedEnvironment::unset(const std::string& name)
{
    remember(name);
    platform::setEnvironmentVariable(name.c_str(), nullptr);
}

} // namespace holvek::test
