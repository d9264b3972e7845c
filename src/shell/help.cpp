#include "shell/help.h"

bool option_sndfx = true;
bool option_music = true;

void (*help_hook)() = nullptr;

void help_screens() {
  if (help_hook) help_hook();
}
