#pragma once

// The instance interface of the plug-in manager's test plug-ins.
class ITestPlugin
{
public:
    // The variant the library was built as ("Alpha", "Beta", ...).
    virtual const char* getName() = 0;

protected:
    virtual ~ITestPlugin() = default;
};
