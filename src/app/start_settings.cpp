#include "app/start_settings.h"

StartSettings gStartSettings = {};
