/*
 * Defines the serializer base's virtual destructor out of line.
 */
#include "pathlib/cserbase.h"

CSerBase::~CSerBase() = default;
