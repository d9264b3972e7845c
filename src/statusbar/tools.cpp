#include "statusbar/tools.h"

#include <allegro.h>
#include <algorithm>
#include <memory>
#include <string>

#include "media/input.h"
#include "media/resources.h"
#include "media/sound.h"
#include "model/actor.h"
#include "model/ground_and_doors.h"
#include "model/item.h"
#include "model/level_curve.h"
#include "model/messages.h"
#include "model/perception.h"
#include "model/position.h"
#include "model/upcalls.h"
#include "model/world.h"
#include "model/zone.h"
#include "shell/present.h"
#include "statusbar/command_rules.h"
#include "statusbar/status.h"
#include "worldgen/item_factory.h"

int tele_x = no_pending_teleporter, tele_y = -1, tele_zone_x = -1, tele_zone_y = -1, tele_zone_z = -1;

namespace {

// ---- Layout ------------------------------------------------------------------

// Every tool label stands in the narrow command column, one line under another.
const int TOOL_X = 1860;
const int LINE_Y[4] = {423, 431, 439, 447};

// ---- Skill attempts ------------------------------------------------------------

// What an attempt tells the player and where it counts.
struct Attempt {
  Skill skill;
  const char* success;
  const char* failure;
  int ACTOR::*done;
  int ACTOR::*failed;
};
const Attempt picking = {skill_lockpicking, "LOCK SUCCESSFULLY PICKED", "LOCKPICK FAILED", &ACTOR::picks,
                         &ACTOR::failed_picks};
const Attempt building = {skill_construction, "SUCCESSFUL CONSTRUCTION", "CONSTRUCTION FAILED",
                          &ACTOR::builds, &ACTOR::failed_builds};
const Attempt programming = {skill_programming, "PROGRAM SUCCESSFUL", "IC CODE CORRUPTED", &ACTOR::programs,
                             &ACTOR::failed_programs};
const Attempt assembling = {skill_engineering, "ASSEMBLY SUCCESSFUL", "IC PARTS DESTROYED", &ACTOR::assembles,
                            &ACTOR::failed_assembles};
const Attempt hacking = {skill_hacking, "ITEM RECONFIGURED", "CATASTROPHIC FAILURE", &ACTOR::hacks,
                         &ACTOR::failed_hacks};

void succeeded(const Attempt& attempt) {
  add_message(attempt.success, C_Green);
  play_succeed_sound();
  player->*attempt.done += 1;
}

void failed(const Attempt& attempt) {
  add_message(attempt.failure, C_Red);
  play_fail_sound();
  player->*attempt.failed += 1;
}

// A making attempt: the result level L - m. Whatever falls short of L teaches,
// and the gain is told before the outcome.
int made_level(const Attempt& attempt, int level) {
  int made = skill_made_level(player, attempt.skill, level);
  if (made < level) skill_gain(player, attempt.skill);
  return made;
}

// ---- The selection ---------------------------------------------------------------

ITEM* selected_item() {
  if (selected_object < 0 || selected_object >= inventory_slots) return nullptr;
  return player->inventory[selected_object];
}

// The selected item leaves the game.
void release_selected() {
  delete player->inventory[selected_object];
  player->inventory[selected_object] = nullptr;
  selected_object = object_view = -1;
}

// The product of an attempt takes the place of what it was made from; the
// selection stays on it.
void replace_selected(ITEM* product) {
  delete player->inventory[selected_object];
  player->inventory[selected_object] = product;
}

// A locktool or the materials lose a charge with every attempt; spent, they go.
void use_charge(ITEM* tool, const char* depleted) {
  tool->charges -= 1.0f;
  if (tool->charges >= 1.0f) return;
  add_message(depleted, C_Red);
  release_selected();
}

bool in_town() { return player->zone->zone_type == zone_town; }

POSITION* target_cell() { return player->target.position; }

// A refusal: white, silent, and nothing used up.
void refuse(const char* text) { add_message(text, C_White); }

// ---- Locktool --------------------------------------------------------------------

void set_lock(ITEM* tool) {
  POSITION* door = target_cell();
  if (!door || door->land != land_closed_door) return refuse("SELECT A CLOSED DOOR");
  if (in_town()) return refuse("CANNOT LOCK IN TOWN");
  if (!check_reach(door->x, door->y)) return;
  int free_slot = first_empty_backpack_slot(player);
  if (free_slot < 0) return refuse("YOUR INVENTORY IS FULL");

  add_message("LOCK SET AND KEY MADE", C_Green);
  play_succeed_sound();
  // A new number replaces any old one, so the old keycard fits no more.
  int code = 100 + rand() % 600;
  door->door_action(player, door_lock, code, true);
  player->inventory[free_slot] = generate_item(tool->level, kind_keycard, 0, false, true, false, false,
                                               s_pre_name[0], false, false, false, false, false, false, code,
                                               false);
  use_charge(tool, "LOCKTOOLS DEPLETED");
}

// Lowers the standing of a town by `points`; loading the zone clamps it again.
void town_cost(int points) {
  if (in_town()) player->zone->faction_rating -= points;
}

void pick_lock(ITEM* tool) {
  POSITION* door = target_cell();
  if (!door || door->land != land_locked_door) return refuse("SELECT A LOCKED DOOR");
  if (tool->level < door->level) return refuse("BETTER LOCKTOOL REQUIRED");
  if (!check_reach(door->x, door->y)) return;

  if (skill_passes(player, picking.skill, door->level)) {
    town_cost(14);
    succeeded(picking);
    door->door_action(player, door_unlock, door->key_id, false);
  } else {
    failed(picking);
    skill_gain(player, picking.skill);
  }
  town_cost(3);
  use_charge(tool, "LOCKTOOLS DEPLETED");
}

// The two keys guard each other: holding one blocks the other.
void locktool_commands(ITEM* tool) {
  print_label(smallfont, TOOL_X, LINE_Y[0], "(P)ICK LOCK");
  print_label(smallfont, TOOL_X, LINE_Y[1], "SET L(O)CK");

  if (!key[KEY_P]) downkey[latch_use] = false;
  if (!key[KEY_O]) downkey[latch_set_lock] = false;
  if (key[KEY_P] && !downkey[latch_use] && !downkey[latch_set_lock]) {
    downkey[latch_use] = true;
    pick_lock(tool);
    if (selected_item() != tool) return;  // spent
  }
  if (key[KEY_O] && !downkey[latch_set_lock] && !downkey[latch_use]) {
    downkey[latch_set_lock] = true;
    set_lock(tool);
  }
}

// ---- Building --------------------------------------------------------------------

// A built floor: the cell that offers the devices.
const float floor_walk_cost = 0.75f;

// What each choice of the menu makes. Colours are 5-6-5 components.
struct BuildKind {
  const char* label;
  int land;
  int model;
  int r, g, b;
  const char* name;
  float walk_cost;
};
const BuildKind ground_kinds[3] = {
    {"(1)DOOR", land_closed_door, 134, 17, 20, 2, "Closed Door", 0.8f},
    {"(2)FLOOR", land_floor, model_ground, 3, 7, 3, "Floor", floor_walk_cost},
    {"(3)WALL", land_solid, 133, 13, 27, 13, "Solid Wall", 1.0f},
};
const BuildKind floor_kinds[3] = {
    {"(1)LASER TRAP", land_device, 64, 21, 5, 2, "Laser Trap", 8.0f},
    {"(2)HEAL POD", land_device, 136, 2, 42, 2, "Heal Pod", 4.0f},
    {"(3)TELEPORTER", land_link, 137, 7, 17, 21, "Unlinked Teleporter", 1.0f},
};
const int choice_laser_trap = 0, choice_heal_pod = 1, choice_teleporter = 2;
const int linked_blue = 31;  // a linked teleporter shines brighter

// Per second to whoever stands on it; a heal pod's function is minus the
// health it gives back per second.
const float laser_damage_base = 28.0f;
const float heal_pod_base = -1.0f;
const int device_spread = 10;
const float device_power = -0.5f;

bool is_zone(const ZONE* zone, int x, int y, int z) {
  return zone->zone_x == x && zone->zone_y == y && zone->zone_z == z;
}

bool on_grid(int x, int y) { return x >= 0 && x < zone_width && y >= 0 && y < zone_height; }

void link_to(POSITION& cell, int zone_x, int zone_y, int zone_z, int x, int y) {
  cell.link_zone_x = zone_x;
  cell.link_zone_y = zone_y;
  cell.link_zone_z = zone_z;
  cell.link_x = x;
  cell.link_y = y;
}

// Links the new teleporter (the template for `cell`) with the pending one and
// the pending one back, and writes the pending one's zone. False when the
// pending cell is no travel link any more (broken, replaced, or its zone not
// on disk). A zone other than the live one is read into a temporary zone that
// goes, with all it holds, whatever happens.
bool link_with_pending(POSITION& teleporter, const POSITION& cell) {
  if (!on_grid(tele_x, tele_y)) return false;
  ZONE* live = player->zone;
  ZONE* pending_zone = live;
  std::unique_ptr<ZONE> temporary;
  if (!is_zone(live, tele_zone_x, tele_zone_y, tele_zone_z)) {
    temporary.reset(new ZONE);
    // Only a complete zone can hold a built teleporter; a stub is never
    // rewritten as complete.
    if (temporary->load_zone(tele_zone_x, tele_zone_y, tele_zone_z, false, false) != load_complete)
      return false;
    pending_zone = temporary.get();
  }
  POSITION& pending = pending_zone->pos[tele_x][tele_y];
  if (pending.land != land_link) return false;

  int linked = colour565(7, 17, linked_blue);
  teleporter.name = "Teleporter";
  teleporter.color = linked;
  link_to(teleporter, tele_zone_x, tele_zone_y, tele_zone_z, tele_x, tele_y);
  pending.name = "Teleporter";
  pending.color = linked;
  link_to(pending, live->zone_x, live->zone_y, live->zone_z, cell.x, cell.y);
  // The pending zone keeps its own last-visit time.
  pending_zone->save_zone(false, true);
  tele_x = no_pending_teleporter;
  return true;
}

// A teleporter links with the pending one or, when none waits or that link
// fails, leads to itself and waits for its partner.
void link_teleporter(POSITION& teleporter, const POSITION& cell) {
  if (tele_x != no_pending_teleporter) {
    if (link_with_pending(teleporter, cell)) return;
    add_message("PREVIOUS LINK FAILED", C_Red);
  }
  ZONE* live = player->zone;
  link_to(teleporter, live->zone_x, live->zone_y, live->zone_z, cell.x, cell.y);
  tele_x = cell.x;
  tele_y = cell.y;
  tele_zone_x = live->zone_x;
  tele_zone_y = live->zone_y;
  tele_zone_z = live->zone_z;
}

void build(ITEM* materials, POSITION* cell, int choice) {
  if (in_town()) return refuse("CANNOT BUILD IN TOWN");
  if (cell->liquid) return refuse("CANNOT BUILD ON LIQUID");
  if (cell->land != land_floor) return refuse("INVALID BUILD POSITION");
  if (cell->things[slot_actor].f_exists() || cell->things[first_ground_slot].item)
    return refuse("POSITION IS OCCUPIED");
  if (is_edge(cell->x, cell->y)) return refuse("CANNOT BUILD ON EDGE");
  if (!check_reach(cell->x, cell->y)) return;

  bool on_floor = cell->walk_cost == floor_walk_cost;
  POSITION made;  // the defaults: no lock, no link, no hazard
  made.destroy_type = destroy_breakable;
  made.level = made_level(building, materials->level);
  if (made.level < 1) {
    failed(building);
  } else {
    if (on_floor) made.level = std::min(made.level, cell->level);
    const BuildKind& kind = (on_floor ? floor_kinds : ground_kinds)[choice];
    made.land = kind.land;
    made.model = kind.model;
    made.color = colour565(kind.r, kind.g, kind.b);
    made.name = kind.name;
    made.walk_cost = kind.walk_cost;
    if (on_floor && choice == choice_laser_trap)
      made.damage = lv_add(made.level, laser_damage_base, device_spread, device_power);
    if (on_floor && choice == choice_heal_pod)
      made.function = static_cast<int>(lv_add(made.level, heal_pod_base, device_spread, device_power));
    if (on_floor && choice == choice_teleporter) link_teleporter(made, *cell);
    cell->set_land(made, false, true);
    succeeded(building);
  }
  use_charge(materials, "MATERIALS DEPLETED");
}

void materials_commands(ITEM* materials) {
  print_label(smallfont, TOOL_X, LINE_Y[0], "BUILD:");
  POSITION* cell = target_cell();
  if (!cell) {
    print_label(smallfont, TOOL_X, LINE_Y[1], " SELECT");
    print_label(smallfont, TOOL_X, LINE_Y[2], "   A");
    print_label(smallfont, TOOL_X, LINE_Y[3], "POSITION");
    return;
  }
  const BuildKind* kinds = cell->walk_cost == floor_walk_cost ? floor_kinds : ground_kinds;
  for (int i = 0; i < 3; i++) print_label(smallfont, TOOL_X, LINE_Y[i + 1], kinds[i].label);

  // One latch for the three keys; the lowest key down wins.
  const int keys[3] = {KEY_1, KEY_2, KEY_3};
  int choice = -1;
  for (int i = 2; i >= 0; i--)
    if (key[keys[i]]) choice = i;
  if (!latch_fires(latch_use, choice >= 0)) return;
  build(materials, cell, choice);
}

// ---- Circuits --------------------------------------------------------------------

// The product's level never rises above the bench's, nor falls below 1.
int bench_level(int made, const POSITION* bench) { return std::max(1, std::min(made, bench->level)); }

void program(ITEM* blank) {
  POSITION* terminal = target_cell();
  if (!terminal || terminal->function != function_terminal) return refuse("SELECT A TERMINAL");
  if (!check_reach(terminal->x, terminal->y)) return;

  int made = made_level(programming, blank->level);
  if (made < 1) {
    failed(programming);
    release_selected();
    return;
  }
  add_message(programming.success, C_Green);
  play_succeed_sound();
  ITEM* device = generate_item(bench_level(made, terminal), kind_random, 0, true, true, true, true, s_pre_name[0],
                               true, true, true, true, true, true, 0, false);
  device->name = s_pre_name[0] + "IC";
  replace_selected(device);
  player->*programming.done += 1;
}

void assemble(ITEM* kit) {
  POSITION* bench = target_cell();
  if (!bench) return refuse("SELETC A WORKBENCH");
  if (bench->function != function_workbench) return refuse("SELECT A WORKBENCH");
  if (!check_reach(bench->x, bench->y)) return;

  int made = made_level(assembling, kit->level);
  if (made < 1) {
    failed(assembling);
    release_selected();
    return;
  }
  add_message(assembling.success, C_Green);
  play_succeed_sound();
  replace_selected(generate_item(bench_level(made, bench), kind_blank_ic, 0, false, true, false, false,
                                 s_pre_name[0], false, false, false, false, false, false, 0, false));
  player->*assembling.done += 1;
}

void blank_ic_commands(ITEM* blank) {
  print_label(smallfont, TOOL_X, LINE_Y[0], "(P)ROGRAM");
  if (latch_fires(latch_use, key[KEY_P] || double_click[0])) program(blank);
}

void ic_kit_commands(ITEM* kit) {
  print_label(smallfont, TOOL_X, LINE_Y[0], "(1)ASSEMBLE");
  if (latch_fires(latch_use, key[KEY_1] || double_click[0])) assemble(kit);
}

// The noun a hacked device keeps from its old name.
const char* const hack_nouns[] = {"CHIP", "DISK", "CARD", "IC"};

std::string hack_noun(const std::string& name) {
  for (const char* noun : hack_nouns)
    if (name.find(std::string(" ") + noun) != std::string::npos) return noun;
  return "";
}

void hack(ITEM* device, POSITION* terminal) {
  if (!check_reach(terminal->x, terminal->y)) return;
  if (device->level < 2) return refuse("ITEM IS TOO FRAGILE");
  if (terminal->level < device->level) return refuse("INSUFFICIENT TERMINAL");

  int made = made_level(hacking, device->level - 1);
  if (made < 1) {
    failed(hacking);
    release_selected();
    return;
  }
  std::string noun = hack_noun(device->name);
  ITEM* hacked = generate_item(made, kind_device, 0, true, true, true, true, s_pre_name[0], true, true, true,
                               true, true, true, 0, true);
  hacked->name = s_pre_name[0] + noun;
  replace_selected(hacked);
  add_message(hacking.success, C_Green);
  play_succeed_sound();
  player->*hacking.done += 1;
}

// ---- Porter and crystal ----------------------------------------------------------

// Neither works above its level; a refused one stays.
bool strong_enough(const ITEM* item) {
  if (item->level >= player->zone->level) return true;
  refuse("INSUFFICIENT ITEM LEVEL");
  return false;
}

const int space_z = 50001;
const int space_arrival_x = 40, space_arrival_y = 25;

void porter_commands(ITEM* porter) {
  print_label(smallfont, TOOL_X, LINE_Y[0], "(1)TRANSPORT");
  if (!latch_fires(latch_use, key[KEY_1]) || !strong_enough(porter)) return;
  // Used up before the zone switch writes the player, so the save made on the
  // way out no longer holds it.
  release_selected();
  player->teleport(player->zone->zone_x, player->zone->zone_y, space_z, space_arrival_x, space_arrival_y, false);
}

const int rating_limit = 100;
const int peace_points = 100;

void crystal_commands(ITEM* crystal) {
  print_label(smallfont, TOOL_X, LINE_Y[0], "(1)PEACE");
  if (!latch_fires(latch_use, key[KEY_1]) || !strong_enough(crystal)) return;
  ZONE* zone = player->zone;
  zone->faction_rating = std::min(zone->faction_rating + peace_points, rating_limit);
  add_message("PEACE WILL BE RESTORED", C_Green);
  play_succeed_sound();
  release_selected();
}

}  // namespace

void tool_commands() {
  ITEM* tool = selected_item();
  if (!tool || !tool->plain) return;
  switch (tool->type) {
    case type_locktool: locktool_commands(tool); break;
    case type_materials: materials_commands(tool); break;
    case type_blank_ic: blank_ic_commands(tool); break;
    case type_ic_kit: ic_kit_commands(tool); break;
    case type_asteroid_porter: porter_commands(tool); break;
    case type_peace_crystal: crystal_commands(tool); break;
    default: break;
  }
}

void hack_command() {
  ITEM* device = selected_item();
  if (!device || device->plain || device->active || device->slot_letter != slot_device) return;
  POSITION* terminal = target_cell();
  if (!terminal || terminal->function != function_terminal) return;
  print_label(smallfont, TOOL_X, LINE_Y[1], "(H)ACK");
  if (latch_fires(latch_hack, key[KEY_H])) hack(device, terminal);
}
