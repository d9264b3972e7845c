// The help and statistics screens (F1), where the two sound options of
// media/sound.h are toggled; the screens themselves arrive with the help pages.
#pragma once

// The help pages and the statistics page, opened with F1 from the main loop.
// They arrive with the help screens; until then this only calls `help_hook`,
// which tests set to watch.
void help_screens();
extern void (*help_hook)();
