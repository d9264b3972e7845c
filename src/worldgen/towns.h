// The steps of zone generation around towns and stubs: the town layout with
// its waypoints, the lone building, completing a stub so that its roads,
// liquids and ground run on across its borders (keep mode), and writing this
// zone's borders and cave links into neighbours that are missing or stubs.
#pragma once

class ZONE;
class POSITION;
class GENERATION;

// Keep mode: reads the loaded stub's borders into the runs and edge floors.
void scan_stub_borders(ZONE& zone, GENERATION& gen);

// A town's fixed cells, its waypoint link to the previous town, its six shops.
void lay_out_town(ZONE& zone, GENERATION& gen);

// One building without a shop, breakable, somewhere in the zone.
void place_lone_building(ZONE& zone, GENERATION& gen);

// Keep mode: the stub's road runs go on as roads (surface) or tunnels
// (caves), its liquid runs as liquid.
void continue_road_runs(ZONE& zone, GENERATION& gen);
void continue_tunnel_runs(ZONE& zone, GENERATION& gen);
void continue_liquid_runs(ZONE& zone, GENERATION& gen);

// Inside the cell pass, for an unset surface cell off a town or ruins: may
// paint it with the ground of a nearby border; true when it did.
bool blend_edge(ZONE& zone, GENERATION& gen, POSITION& cell);

// The four neighbours and the zone below (surface) or above (caves) that are
// missing or stubs receive this zone's border or cave links as stubs.
void write_neighbour_stubs(ZONE& zone, GENERATION& gen);

// The call every town shop and lone building goes through; by default
// ZONE::place_building on the zone given, replaceable so that tests can see
// what a town asks for.
extern void (*generation_place_building)(ZONE& zone, const POSITION* wall, const POSITION* floor,
                                         const POSITION* door, const POSITION* bot, int x, int y, int w,
                                         int h, int sign, bool extras);
