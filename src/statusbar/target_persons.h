// The Target panel for a person or creature: its stat lines, then the
// player's own commands (hiding, the faction request, credits, elemental
// lines) or the commands on another actor (attack, hail, chat, steal, group,
// orders to group members).
#pragma once

class ACTOR;

// Mode 0, after the panel's head: draws the lines and runs the commands.
void person_panel(ACTOR* target);
