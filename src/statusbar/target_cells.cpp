#include "statusbar/target_cells.h"

#include <allegro.h>
#include <algorithm>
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
#include "statusbar/item_panel.h"
#include "statusbar/status.h"
#include "worldgen/item_factory.h"

namespace {

// ---- Layout ------------------------------------------------------------------

const int COMMAND_X = 1530, COMMAND_Y = 446;
// The ground item panel.
const int STACK_Y = 415, QUANTITY_X = 1660, VALUE_Y = 433, CREDITS_X = 1680;
const int NEXT_Y = 456, PREVIOUS_Y = 464, DISPLAY_Y = 472;
// The property panel's ground: up to the mirror region's right edge, since
// the locator's map cache begins right after it.
const int PANEL_X1 = 1500, PANEL_Y1 = 401, PANEL_X2 = MAP_CACHE_X - 1, PANEL_Y2 = 479;

const int last_ground_slot = things_per_cell - 1;
const int gem_chance = 5;  // a broken rock is tried for a gem one time in five

void label(int y, const std::string& text) { print_label(font2871, COMMAND_X, y, text); }

// The one-shot latch of every cell command (request, complete, browse, mine).
bool object_command_fires(bool trigger) { return latch_fires(latch_object, trigger); }

bool in_return_zone(const QUEST& quest) {
  const ZONE* zone = player->zone;
  return zone->zone_x == quest.return_zone_x && zone->zone_y == quest.return_zone_y &&
         zone->zone_z == quest.return_zone_z;
}

// ---- Quest bots ----------------------------------------------------------------

void request_quest(const POSITION* bot) {
  if (!check_not_blacklisted() || !check_reach(bot->x, bot->y)) return;
  if (quest_limit) {
    add_message("NO QUEST AVAILABLE", C_White);
    return;
  }
  QUEST& quest = player->quest;
  quest.generate_quest(bot->level, player->zone->zone_x, player->zone->zone_y);
  show_map(quest.zone_x, quest.zone_y, quest.zone_z, 40, 25);
  locator_string = "Quest Zone";
  add_message("QUEST RECEIVED", C_Green);
  add_message("QUEST SHOWN IN LOCATOR", C_White);
  quest_limit = true;
  player->quests += 1;
}

// The reward changes owner: the backpack holds it from now on and the quest
// no longer names it, so nothing releases it twice.
void complete_quest(const POSITION* bot) {
  if (!check_not_blacklisted() || !check_reach(bot->x, bot->y)) return;
  QUEST& quest = player->quest;
  if (quest.goals_left >= 1) {
    add_message("UNFINISHED QUEST", C_White);
    return;
  }
  int slot = first_empty_backpack_slot(player);
  if (slot == -1) {
    add_message("YOUR INVENTORY IS FULL", C_White);
    return;
  }
  quest.kind = quest_none;
  quest.id = -1;
  player->inventory[slot] = quest.reward;
  quest.reward = nullptr;
  add_message("QUEST COMPLETED", C_Green);
  play_succeed_sound();
  player->zone->faction_rating += quest_rating_reward;
}

void quest_bot_commands(const POSITION* bot) {
  const QUEST& quest = player->quest;
  bool trigger = double_click[0];
  if (quest.kind == quest_none) {
    label(COMMAND_Y, "(R)equest");
    if (object_command_fires(key[KEY_R] || trigger)) request_quest(bot);
  } else if (in_return_zone(quest)) {
    label(COMMAND_Y, "(C)omplete Quest");
    if (object_command_fires(key[KEY_C] || trigger)) complete_quest(bot);
  } else {
    print_text(font2871, COMMAND_X, COMMAND_Y, C_Dark_Grey, "Incorrect Quest Bot for Current Quest");
  }
}

// ---- Merchant bots -------------------------------------------------------------

// The wares lie on the bot's stock cell; browsing shows the first of them
// and hands the rest to the ground item panel.
void browse(const POSITION* bot) {
  if (!check_not_blacklisted() || !check_reach(bot->x, bot->y)) return;
  ITEM* ware = bot->stock ? bot->stock->things[first_ground_slot].item : nullptr;
  if (!ware) {
    add_message("NO ITEMS FOR SALE", C_White);
    return;
  }
  player_trading = true;
  stack_object = first_ground_slot;
  player->target.set_item(ware);
}

void merchant_bot_commands(const POSITION* bot) {
  label(COMMAND_Y, "(B)rowse");
  if (object_command_fires(key[KEY_B] || double_click[0])) browse(bot);
}

// ---- Breaking and mining --------------------------------------------------------

bool is_minable(const POSITION* cell) { return cell->destroy_type >= destroy_minable; }

// A gem's level is drawn below the rock's; a rock whose level is 0 or less
// (a damaged file) draws as level 1 would.
int gem_level(const POSITION* rock) { return std::max(1, rand() % std::max(1, rock->level) + 1); }

// A solid rock holds no items, so the gem lands in ground slot 1; on a cell
// that holds some all the same it takes the first free slot, and a cell with
// all nineteen taken keeps no gem.
void find_gem(POSITION* rock) {
  ITEM* gem = generate_item(gem_level(rock), kind_gem, type_normal, false, true, false, false, s_pre_name[0],
                            false, false, false, false, false, false, 0, false);
  for (int k = first_ground_slot; k <= last_ground_slot; k++) {
    if (rock->things[k].item) continue;
    gem->x = rock->x;
    gem->y = rock->y;
    rock->things[k].set_item(gem);
    player->mines += 1;
    return;
  }
  delete gem;
}

void try_for_gem(POSITION* rock) {
  if (rand() % gem_chance != 0) return;
  if (skill_passes(player, skill_mining, rock->level)) {
    find_gem(rock);
  } else {
    skill_gain(player, skill_mining);
    player->failed_mines += 1;
  }
}

// The cell becomes rubble for good: open ground under its old glyph.
void make_rubble(POSITION* cell) {
  cell->name = "Destroyed " + cell->name;
  cell->destroy_type = destroy_none;
  cell->walk_cost = 1.0f;
  cell->land = land_floor;
  cell->damage = cell->fire_damage = cell->cold_damage = cell->poison_damage = cell->electrical_damage = 0.0f;
  cell->color = colour565(1, 3, 1);
}

void break_cell(POSITION* cell) {
  if (is_edge(cell->x, cell->y)) {
    add_message("CANNOT BREAK ON EDGE", C_White);
    return;
  }
  if (!check_reach(cell->x, cell->y)) return;
  if (player->hp <= break_health_share * max_health(player)) {
    add_message("INSUFFICIENT HEALTH", C_White);
    return;
  }
  if (!break_passes(player, cell->level)) {
    add_message("PAINFUL FAILED ATTEMPT", C_Red);
    play_fail_sound();
    break_failure_cost(player);
    return;
  }
  if (is_minable(cell)) try_for_gem(cell);
  make_rubble(cell);
  // A quest structure is known by the quest's number in its function.
  QUEST& quest = player->quest;
  if (quest.kind == quest_destroy && cell->function == quest.id) {
    reach_quest_goal(quest);
    play_succeed_sound();
  }
  cell->function = function_none;
  add_message("SUCCESSFUL ATTEMPT", C_Green);
  play_succeed_sound();
}

// M breaks or mines; a double click mines, but a merely breakable cell needs M.
void breaking_commands(POSITION* cell) {
  label(COMMAND_Y, cell->destroy_type == destroy_breakable ? "(M)Destroy" : "(M)ine");
  if (object_command_fires(key[KEY_M] || (double_click[0] && is_minable(cell)))) break_cell(cell);
}

// ---- The ground item panel ------------------------------------------------------

ITEM* ground_item(const POSITION* cell, int slot) {
  if (!cell || slot < first_ground_slot || slot > last_ground_slot) return nullptr;
  return cell->things[slot].item;
}

// N and P step through the stack; the item stepped onto becomes the target.
void stack_steps(const POSITION* cell) {
  if (stack_object < last_ground_slot && ground_item(cell, stack_object + 1)) {
    label(NEXT_Y, "(N)ext Item");
    if (latch_fires(latch_next_item, key[KEY_N])) {
      stack_object += 1;
      player->target.set_item(ground_item(cell, stack_object));
    }
  }
  if (stack_object > first_ground_slot && ground_item(cell, stack_object - 1)) {
    label(PREVIOUS_Y, "(P)revious Item");
    if (latch_fires(latch_previous_item, key[KEY_P])) {
      stack_object -= 1;
      player->target.set_item(ground_item(cell, stack_object));
    }
  }
}

void item_lines(ITEM* item) {
  label(DISPLAY_Y, "[D]isplay Properties");
  if (player_trading) {
    label(COMMAND_Y, "P(U)rchase");
    print_text(font2871, CREDITS_X, VALUE_Y, C_Light_Grey, text_of("Credits: %.1f", player->credits));
  } else {
    label(COMMAND_Y, "(G)et Item");
  }
  print_text(font2871, COMMAND_X, VALUE_Y, C_White, text_of("Value: %.1f", value_item(item, false)));
  print_text(font2871, COMMAND_X, STACK_Y, C_White, text_of("Item Stack #%i", stack_object));
  if (item->charges > 0)
    print_text(font2871, QUANTITY_X, STACK_Y, C_White, text_of("Quantity: %.0f", item->charges));
  stack_steps(ground_cell_of(item));
}

// Held D: the item's properties over the panel, numbered by its place in the
// stack. `range` keeps the ground's value until a mode key or TAB.
void item_properties(const ITEM* item) {
  fill_mirror(PANEL_X1, PANEL_Y1, PANEL_X2, PANEL_Y2, 0);
  range = range_ground_item;
  object_view = stack_object;
  draw_item_properties(item);
  object_view = -1;
}

}  // namespace

void cell_panel(POSITION* cell) {
  if (cell->function == function_quest_bot) quest_bot_commands(cell);
  else if (is_merchant_function(cell->function)) merchant_bot_commands(cell);
  else if (cell->destroy_type > destroy_none) breaking_commands(cell);
  // Any other cell shows only the head; doors and links get theirs from the tail.
}

void ground_item_panel(ITEM* item) {
  if (key[KEY_D]) item_properties(item);
  else item_lines(item);
}
