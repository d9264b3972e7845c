// The few calls by which a rule of the world model reaches a layer above it.
// The model knows only these declarations; each is defined in the layer named
// beside it. (Leaving the zone and teleporting reach the zone switch through
// ZONE::request_zone, declared with the zone in model/zone.h and defined in
// worldgen/zone_switch.cpp.)
#pragma once

#include <string>

class ITEM;

// statusbar/locator_quest.cpp: points the locator at cell (x, y) of zone
// (zone_x, zone_y, zone_z) and renders the map of the nine zones around it.
void show_map(int zone_x, int zone_y, int zone_z, int x, int y);

// statusbar/locator_quest.cpp: the label of the place the locator points at.
extern std::string locator_string;

// statusbar/status.cpp: a quest was handed out during this stay in the zone.
extern bool quest_limit;

// shell/playfield.cpp: where the player's quest target was last seen.
extern int q_target_x, q_target_y;

// The one place that empties every handle into the live zone before the zone
// switch resets it: the player's `target` unless it names the player, the
// keyboard targeting answer, the status bar's handles and every carried group
// member's `target` (shell).
void forget_zone_handles();

// worldgen/item_factory.cpp: the one item factory. Returns a new item that the
// caller owns; every caller states the sixteen arguments it passes.
ITEM* generate_item(int level, int kind, int align, bool no_junk, bool no_keycard, bool no_gem,
                    bool no_etu, std::string& prefix_out, bool no_healing_etu, bool no_equipment,
                    bool no_ic_kit, bool no_blank_ic, bool reserved, bool no_materials,
                    int keycard_id, bool hacked);
