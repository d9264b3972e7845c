// The help and statistics screens (F1) and the two sound options that only
// they toggle. Owns `option_sndfx` and `option_music`; the screens themselves
// arrive with the help pages.
#pragma once

// Sound effects and music during play. Both start on and are not saved.
extern bool option_sndfx;
extern bool option_music;

// The help pages and the statistics page, opened with F1 from the main loop.
// They arrive with the help screens; until then this only calls `help_hook`,
// which tests set to watch.
void help_screens();
extern void (*help_hook)();
