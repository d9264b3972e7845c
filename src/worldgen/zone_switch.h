// Moving the player from zone to zone, and where a dead player comes back.
#pragma once

extern int player_spawn_x, player_spawn_y;   // the respawn zone on the surface
