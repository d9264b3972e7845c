// Start-up, the main loop and quitting.
#pragma once

// Starts the game and runs it; returns only through exit().
int run_game();
