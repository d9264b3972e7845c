#include "model/position.h"

// Until NPC creation lands, nobody is made and the cell stays empty.
void POSITION::spawn_general_mob(ZONE*, int, int, int) {}
