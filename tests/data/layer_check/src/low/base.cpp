/*
 * Defines Base, a low-folder function that returns Service's result from the high folder.
 */
#include "low/base.h"

#include "high/service.h"

int Base() { return Service(); }
