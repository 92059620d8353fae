// The background step of a stage that has none.
#include "presentation/backgrounds.h"

void NoBackgroundStep() {}
