#include "model/movement.h"

// Until moving over the zone edge lands nobody is carried; the zone switch
// already reads the list.
ACTOR* carry_mob[carry_slots] = {};
