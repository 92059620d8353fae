/*
 * Defines the run defaults; the reset fills them in StartSettings field order.
 */
#include "app/start_settings.h"

StartSettings gStartSettings = {};

void ResetStartSettings() { gStartSettings = StartSettings{0, 6, 2, 1}; }
