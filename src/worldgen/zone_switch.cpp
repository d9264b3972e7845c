#include "worldgen/zone_switch.h"

int player_spawn_x = 50000, player_spawn_y = 50000;
