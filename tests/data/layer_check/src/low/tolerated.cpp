/*
 * Defines Tolerated, a low-folder function returning Service's result from the high folder.
 */
#include "high/service.h"

int Tolerated() { return Service(); }
