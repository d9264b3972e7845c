#include "statusbar/status.h"

int display_mode = 0;
int range = 20;
int object_view = -1;
int selected_object = -1;
int stack_object = 1;
bool player_trading = false;
bool quest_limit = false;

// The panels and their commands arrive with the status bar.
void display_status() {}
