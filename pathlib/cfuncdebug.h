#pragma once

#include <string>

// Scope tracer: made at the start of an operation with its name and category bits. When the
// scope ends and the bits meet the global debug mask, the leave line "<-- " and the name goes
// to the debug output. The mask is a plain value, set from one thread.
class CFuncDebug
{
public:
    CFuncDebug(const std::string& name, int mask);
    CFuncDebug(const CFuncDebug&) = delete;
    CFuncDebug& operator=(const CFuncDebug&) = delete;
    virtual ~CFuncDebug();

    static int matchesDebugMask(int bits);
    static void setDebugMask(int mask);
    static int getDebugMask();

private:
    std::string name;
    int mask;
};
