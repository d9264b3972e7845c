#include "worldgen/towns.h"

// Until towns, stubs and the neighbour pass land, each of their steps does nothing.
void scan_stub_borders(ZONE&, GENERATION&) {}     // no runs, no edge floors
void lay_out_town(ZONE&, GENERATION&) {}          // no waypoints, no shops
void place_lone_building(ZONE&, GENERATION&) {}   // no building
void continue_road_runs(ZONE&, GENERATION&) {}    // stub roads end at the border
void continue_tunnel_runs(ZONE&, GENERATION&) {}  // stub tunnels end at the border
void continue_liquid_runs(ZONE&, GENERATION&) {}  // stub liquids end at the border
bool blend_edge(ZONE&, GENERATION&, POSITION&) { return false; }  // no blending
void write_neighbour_stubs(ZONE&, GENERATION&) {}  // no neighbour receives a stub
