// The run being set up: the menus write it, the run start and the stages read it.
#include "app/run_settings.h"

RunSettings gRunSettings;
