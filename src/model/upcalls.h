// The few calls by which a rule of the world model reaches a layer above it,
// and the few globals of those layers that a rule changes. The model knows
// only these declarations; each is defined in the layer named beside it.
// (Leaving the zone and teleporting reach the zone switch through
// ZONE::request_zone, declared with the zone in model/zone.h and defined in
// worldgen/zone_switch.cpp.)
#pragma once

#include <string>

class ITEM;

// shell/zone_handles.cpp: empties every handle that names something in the
// player's zone from outside it, since that zone is about to be released or
// reset: the player's `target` (unless it names the player himself), the
// keyboard targeting's answer and request, and the status bar's view into the
// target's cell. ZONE::reset and the zone's destructor call it for the
// player's zone.
void forget_zone_handles();

// statusbar/locator_quest.cpp: points the locator at cell (x, y) of zone
// (zone_x, zone_y, zone_z) and renders the map of the nine zones around it.
void show_map(int zone_x, int zone_y, int zone_z, int x, int y);

// statusbar/locator_quest.cpp: the label of the place the locator points at,
// and the place itself.
extern std::string locator_string;
extern int locator_zone_x, locator_zone_y, locator_zone_z;
extern int locator_x, locator_y;

// The rest of the player's state that his record carries (persist/records.cpp
// reads and writes them): worldgen/zone_switch.cpp's respawn zone and
// statusbar/tools.cpp's pending teleporter (-1 when none).
extern int player_spawn_x, player_spawn_y;
extern int tele_x, tele_y, tele_zone_x, tele_zone_y, tele_zone_z;

// What the save slot carries besides the record (persist/slots.cpp reads and
// writes them): statusbar/locator_quest.cpp's bookmark and shell/game.cpp's
// quick-ETU bindings, the inventory slot bound to F2 ... F12 or no_shortcut.
extern int bm_zone_x, bm_zone_y, bm_zone_z;
extern int bm_x, bm_y;
const int no_shortcut = -1;
const int quick_etu_keys = 11;
extern int quick_etu[quick_etu_keys];

// statusbar/status.cpp: a quest was handed out during this stay in the zone.
extern bool quest_limit;

// shell/playfield.cpp: where the player's quest target was last seen.
extern int q_target_x, q_target_y;

// worldgen/item_factory.cpp: the one item factory. Returns a new item that the
// caller owns; every caller states the sixteen arguments it passes.
ITEM* generate_item(int level, int kind, int align, bool no_junk, bool no_keycard, bool no_gem,
                    bool no_etu, std::string& prefix_out, bool no_healing_etu, bool no_equipment,
                    bool no_ic_kit, bool no_blank_ic, bool reserved, bool no_materials,
                    int keycard_id, bool hacked);

// statusbar/status.cpp: the item panel and the selected slot close (-1) when
// the player dies or a unit he holds is spent; a step or a teleport ends his
// browsing of a merchant bot's wares.
extern int object_view;
extern int selected_object;
extern bool player_trading;

// shell/game.cpp: a step over the zone edge or a teleport ends the autorun.
extern int autorun_mode;

// persist/slots.cpp: the save slot played; group codes are made from it.
extern int Playing_Slot;
