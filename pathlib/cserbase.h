#pragma once

// Empty base of the scene archive serializer.
class CSerBase
{
public:
    virtual ~CSerBase();
};
