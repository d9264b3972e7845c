// The program's entry: the library's entry glue hands over to run_game().
#include <allegro.h>

#include "shell/game.h"

int main() { return run_game(); }
END_OF_MAIN()
