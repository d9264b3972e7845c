#include "model/upcalls.h"

// Until the one place that empties the handles into the live zone lands, the
// zone switch clears the player's and the carried members' targets itself.
void forget_zone_handles() {}
