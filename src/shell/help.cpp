#include "shell/help.h"

bool option_sndfx = true;
bool option_music = true;
