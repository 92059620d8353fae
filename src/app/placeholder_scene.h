// A stand-in scene for the table slots whose scenes are not in the program
// yet: it shows the program's name and quits on Esc.
#pragma once

void PlaceholderScene();
