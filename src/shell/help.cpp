#include "shell/help.h"

void (*help_hook)() = nullptr;

void help_screens() {
  if (help_hook) help_hook();
}
