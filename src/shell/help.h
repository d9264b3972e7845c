// The help and statistics screens (F1) and the two sound options that only
// they toggle. Owns `option_sndfx` and `option_music`; the screens themselves
// arrive with the help pages.
#pragma once

// Sound effects and music during play. Both start on and are not saved.
extern bool option_sndfx;
extern bool option_music;
