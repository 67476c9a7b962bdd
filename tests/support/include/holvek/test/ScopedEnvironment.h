#pragma once

#include <string>
#include <vector>

namespace holvek::test
{

// Sets or removes environment variables for the lifetime of the object and restores the
// previous values afterwards (through the platform layer, so the kit sees the same values).
class ScopedEnvironment
{
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const std::string& name, const std::string& value);
    void unset(const std::string& name);

private:
    struct Saved
    {
        std::string name;
        bool wasSet;
        std::string value;
    };
    void remember(const std::string& name);
    std::vector<Saved> m_saved;
};

} // namespace holvek::test
