/*
 * Defines Service, which returns whatever Base from the low folder returns.
 */
#include "high/service.h"

#include "low/base.h"

int Service() { return Base(); }
