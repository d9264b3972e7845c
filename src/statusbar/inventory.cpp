#include "statusbar/inventory.h"

#include <allegro.h>
#include <string>

#include "media/input.h"
#include "media/resources.h"
#include "media/sound.h"
#include "model/actor.h"
#include "model/ground_and_doors.h"
#include "model/item.h"
#include "model/level_curve.h"
#include "model/messages.h"
#include "model/position.h"
#include "model/world.h"
#include "model/zone.h"
#include "persist/fields.h"
#include "shell/game.h"
#include "shell/present.h"
#include "statusbar/command_rules.h"
#include "statusbar/item_panel.h"
#include "statusbar/status.h"
#include "statusbar/tools.h"

namespace {

// ---- Layout ------------------------------------------------------------------

// The command column; the list's two columns of nine rows.
const int COLUMN_X = 1860;
const int DROP_Y = 405, DROP_ALL_Y = 406, DESTROY_Y = 413, USE_Y = 423;
const int HINT_Y[3] = {434, 443, 452};
const int BOUND_KEY_Y = 463;
const int RELOAD_Y = 438, RELOAD_PRICE_Y = 446;
const int SELL_Y = 456, SELL_PRICE_Y = 464, SELL_CREDITS_Y = 472;
const int RETURN_Y = 456;
const int LIST_TOP = 405, ROW_STEP = 8, ROWS = 9;
const int LEFT_NUMBER_X = 1500, LEFT_TEXT_X = 1508;
const int RIGHT_NUMBER_X = 1680, RIGHT_TEXT_X = 1693;
const int CONSUMED = NO_DOUBLE_CLICK;  // mouse_dbt after the list took a double click

const int max_devices_active = 4;
const float etu_charge_limit = 20.0f;  // no reload from here on, whatever max_charges says
const int quick_keys = 11;             // F2 .. F12

// ---- Shared steps ------------------------------------------------------------

void label(int y, const std::string& text) { print_label(smallfont, COLUMN_X, y, text); }

// Commands can delete the selected item (a keycard used up in a town, a sale,
// a depleted ETU, a tool's last use): whatever follows in the same frame acts
// only while the slot still holds it.
bool still_holds(int slot, const ITEM* item) {
  return selected_object == slot && player->inventory[slot] == item;
}

// The item leaves the game: released, its slot emptied, nothing selected.
void release_selected(int slot) {
  delete player->inventory[slot];
  player->inventory[slot] = nullptr;
  selected_object = object_view = -1;
}

// An ETU carries its effect; a record without one is used like any plain item.
bool is_etu(const ITEM* item) { return item->is_etu == 1 && item->effect; }

bool is_tool(const ITEM* item) { return item->type <= type_locktool && item->type >= type_peace_crystal; }

// A one-shot command whose latch it shares with another key: it fires on its
// own key, and its latch is cleared only when all the latch's keys are up.
bool shared_latch_fires(int latch, bool own_key, bool any_key) {
  if (!any_key) {
    downkey[latch] = false;
    return false;
  }
  if (!own_key || downkey[latch]) return false;
  downkey[latch] = true;
  return true;
}

bool shift_held() { return (key_shifts & KB_SHIFT_FLAG) || key[KEY_LSHIFT] || key[KEY_RSHIFT]; }

// ---- Wearing ------------------------------------------------------------------

// Takes the body place or device count the item needs; false when none is left.
bool take_place(const ITEM* item) {
  if (item->slot_letter == slot_device) {
    if (player_devices_active >= max_devices_active) return false;
    player_devices_active += 1;
    return true;
  }
  int first = first_worn_flag(item->slot_letter);
  for (int f = first; f < first + worn_flag_count(item->slot_letter); f++) {
    if (!player->worn[f]) {
      player->worn[f] = true;
      return true;
    }
  }
  return false;
}

void wear_command(ITEM* item) {
  label(USE_Y, item->slot_letter == slot_device ? "(A)CTIVATE" : "WE(A)R");
  if (!latch_fires(latch_wear, key[KEY_A])) return;
  if (take_place(item)) item->active = true;
  else add_message("MAX TYPE ACTIVATED", C_White);
}

void remove_command(ITEM* item) {
  label(USE_Y, item->slot_letter == slot_device ? "DEACTI(V)ATE" : "REMO(V)E");
  if (latch_fires(latch_remove, key[KEY_V])) take_off(player, item);
}

// ---- ETUs ---------------------------------------------------------------------

// Shift with F2 .. F12 binds the slot, every frame the keys are held; a slot
// has one key at most, so binding it anew moves it.
void quick_key_binding(int slot) {
  label(HINT_Y[0], "USE SHIFT WITH");
  label(HINT_Y[1], "F2-F12 TO MAKE");
  label(HINT_Y[2], "SHORTCUT KEY");
  if (shift_held()) {
    for (int k = 0; k < quick_keys; k++) {
      if (!key[KEY_F2 + k]) continue;
      for (int& bound : quick_etu)
        if (bound == slot) bound = no_shortcut;
      quick_etu[k] = slot;
    }
  }
  for (int k = 0; k < quick_keys; k++) {
    if (quick_etu[k] != slot) continue;
    label(BOUND_KEY_Y, text_of("KEY: F%i", k + 2));
    break;
  }
}

void etu_commands(int slot, ITEM* etu) {
  label(USE_Y, "(A)PPLY");
  // On the player's target; a double click on the play field has just made it.
  if (latch_fires(latch_use, key[KEY_A] || double_click[0])) player->use_etu(slot, nullptr);
  if (!still_holds(slot, etu)) return;
  const POSITION* cell = player->target.position;
  if (!cell || cell->function == function_none) quick_key_binding(slot);
}

// ---- Keycards -------------------------------------------------------------------

void unlock(int slot, ITEM* card, POSITION* door) {
  if (!check_reach(door->x, door->y)) return;
  if (card->key_id != door->key_id) {
    add_message("ITEM IS NOT CORRECT KEY", C_White);
    return;
  }
  door->door_action(player, door_unlock, card->key_id, false);
  add_message("DOOR HAS BEEN UNLOCKED", C_White);
  if (player->zone->zone_type != zone_town) return;
  // Town doors take a card once.
  add_message("KEY HAS BEEN DESTROYED", C_Red);
  release_selected(slot);
}

void lock(const ITEM* card, POSITION* door) {
  if (!check_reach(door->x, door->y)) return;
  if (card->key_id != door->key_id) {
    add_message("ITEM IS NOT CORRECT KEY", C_White);
    return;
  }
  door->door_action(player, door_lock, card->key_id, false);
  add_message("DOOR HAS BEEN LOCKED", C_White);
}

// Any plain item that is neither a tool nor an ETU is offered to the targeted
// door; only a card whose number is the door's fits.
void keycard_commands(int slot, ITEM* card) {
  POSITION* door = player->target.position;
  if (!door) return;
  bool any_key = key[KEY_U] || key[KEY_O];
  if (door->land == land_locked_door) {
    label(USE_Y, "(U)NLOCK");
    if (shared_latch_fires(latch_key, key[KEY_U], any_key)) unlock(slot, card, door);
  } else if (door->land == land_closed_door) {
    label(USE_Y, "L(O)CK");
    if (shared_latch_fires(latch_key, key[KEY_O], any_key)) lock(card, door);
  }
}

// ---- Bots -----------------------------------------------------------------------

void reload_command(ITEM* etu, const POSITION* bot) {
  float price = value_item(etu, true);
  label(RELOAD_Y, "REL(O)AD FOR");
  label(RELOAD_PRICE_Y, text_of("%.1f", price));
  if (!latch_fires(latch_reload, key[KEY_O])) return;
  if (!check_not_blacklisted()) return;
  if (etu->charges >= etu_charge_limit) {
    add_message("ETU AT MAXIMUM CAPACITY", C_White);
    return;
  }
  if (!check_reach(bot->x, bot->y)) return;
  if (player->credits < price) {
    add_message("NOT ENOUGH CREDITS", C_White);
    return;
  }
  player->credits -= price;
  etu->charges += 1;
  add_message("ETU CHARGE RELOADED", C_Green);
  if (option_sndfx) play_game_sample(snd_pickup, 75, 128, 1000);
  player->etus_recharged += 1;
}

// The bot pays and the item leaves the game; it never joins the bot's stock.
void sell_command(int slot, ITEM* item, const POSITION* bot) {
  float price = sale_price(item);
  label(SELL_Y, "(F)SELL FOR:");
  label(SELL_PRICE_Y, text_of("%.1f", price));
  label(SELL_CREDITS_Y, "CREDITS");
  if (!latch_fires(latch_sell, key[KEY_F])) return;
  if (!check_not_blacklisted() || !check_reach(bot->x, bot->y)) return;
  release_selected(slot);
  player->credits += price;
  player->credits_earned += price;
  add_message("YOU HAVE SOLD THAT ITEM", C_White);
}

// The item is known as the quest's by its quest number alone: the world holds
// copies, and handing one back leaves the quest's own objects as they are.
bool is_return_goal(const ITEM* item) {
  const QUEST& quest = player->quest;
  const ZONE* zone = player->zone;
  return zone->zone_x == quest.return_zone_x && zone->zone_y == quest.return_zone_y &&
         zone->zone_z == quest.return_zone_z && quest.kind == quest_return &&
         quest.id == item->quest_id;
}

void return_command(int slot, ITEM* item, const POSITION* bot) {
  if (!is_return_goal(item)) return;
  label(RETURN_Y, "RET(U)RN");
  if (!latch_fires(latch_return_item, key[KEY_U] || double_click[0])) return;
  if (!check_reach(bot->x, bot->y)) return;
  reach_quest_goal(player->quest);
  play_succeed_sound();
  release_selected(slot);
}

void bot_commands(int slot, ITEM* item, const POSITION* cell) {
  if (is_merchant_function(cell->function)) {
    if (is_etu(item) && cell->function == function_equipment_bot) reload_command(item, cell);
    if (still_holds(slot, item)) sell_command(slot, item, cell);
  } else if (cell->function == function_quest_bot) {
    return_command(slot, item, cell);
  }
}

// ---- Dropping and destroying ------------------------------------------------------

void drop(int slot) {
  int dropped = player->drop_item(slot);
  if (dropped == -1) {
    add_message("THAT AREA IS FULL", C_White);
  } else if (dropped == 1) {
    add_message("YOU DROPPED THE ITEM", C_White);
    selected_object = object_view = -1;
  }
}

void destroy(int slot, const ITEM* item) {
  add_message("OBJECT DESTROYED", C_Red);
  QUEST& quest = player->quest;
  if (quest.kind == quest_destroy && quest.id == item->quest_id) {
    reach_quest_goal(quest);
    play_succeed_sound();
  }
  release_selected(slot);
}

// D drops once per press; R destroys in every frame it is held with D up, and
// nothing is selected after a destruction, so holding it costs one item.
void drop_or_destroy(int slot, const ITEM* item) {
  if (key[KEY_D]) {
    if (downkey[latch_drop]) return;
    downkey[latch_drop] = true;
    drop(slot);
  } else if (key[KEY_R]) {
    destroy(slot, item);
  } else {
    downkey[latch_drop] = false;
  }
}

void drop_all_command() {
  label(DROP_ALL_Y, "(D)ROP ALL");
  if (!latch_fires(latch_drop, key[KEY_D])) return;
  // Worn and switched-on items go too; drop_item frees their places.
  for (int slot = inv_backpack; slot < inv_backpack + inv_backpack_count; slot++) {
    if (player->drop_item(slot) == -1) {
      add_message("THIS SPOT IS FULL", C_White);
      return;
    }
  }
  add_message("ALL ITEMS WERE DROPPED", C_White);
}

// ---- The commands of the selection -----------------------------------------------

void inactive_item_commands(int slot, ITEM* item) {
  label(DROP_Y, "(D)ROP");
  label(DESTROY_Y, "DEST(R)OY");
  if (item->plain) {
    if (is_tool(item)) tool_commands();
    else if (is_etu(item)) etu_commands(slot, item);
    else keycard_commands(slot, item);
  } else {
    wear_command(item);
    hack_command();
  }
  const POSITION* cell = player->target.position;
  if (still_holds(slot, item) && cell) bot_commands(slot, item, cell);
  if (still_holds(slot, item)) drop_or_destroy(slot, item);
}

bool names_item(int slot) { return slot >= 0 && slot < inventory_slots && player->inventory[slot]; }

// ---- Drawing --------------------------------------------------------------------

void draw_entry(int slot, int number, int number_x, int text_x, int y) {
  const ITEM* item = player->inventory[slot];
  if (!item) {
    print_text(smallfont, number_x, y, C_Dark_Grey, text_of("%i. ------", number));
    return;
  }
  int colour = item_type_colour(item->type);
  print_text(smallfont, number_x, y, colour, text_of("%i.", number));
  std::string text = item->charges >= 0
                         ? text_of("[L%i] %s (%c) +%.0f", item->level, item->name.c_str(),
                                   item->slot_letter, item->charges)
                         : text_of("[L%i] %s (%c)", item->level, item->name.c_str(), item->slot_letter);
  int text_colour = slot == selected_object ? C_White : !item->active ? C_Grey : colour;
  print_text(smallfont, text_x, y, text_colour, text);
}

// Both lists are numbered 1 to 18: the first column 1 to 9, the second 10 to 18.
void draw_list() {
  int first = range - 20;
  for (int r = 0; r < ROWS; r++) {
    int y = LIST_TOP + ROW_STEP * r;
    draw_entry(first + r, r + 1, LEFT_NUMBER_X, LEFT_TEXT_X, y);
    draw_entry(first + ROWS + r, r + 1 + ROWS, RIGHT_NUMBER_X, RIGHT_TEXT_X, y);
  }
}

void item_list_panel() {
  end_trading();
  if (selected_object != -1 && !names_item(selected_object)) selected_object = object_view = -1;

  if (selected_object != -1) {
    int slot = selected_object;
    ITEM* item = player->inventory[slot];
    if (!item->active) inactive_item_commands(slot, item);
    else if (slot < inv_effects) remove_command(item);
    // An applied effect offers no command.
  } else if (range == range_inventory) {
    drop_all_command();
  }

  if (object_view != -1 && !names_item(object_view)) object_view = -1;
  if (object_view == -1) draw_list();
  else draw_item_properties(player->inventory[object_view]);

  if (double_click[1] && selected_object >= 0) {
    object_view = selected_object;
    mouse_dbt = CONSUMED;
  }
}

}  // namespace

float sale_price(const ITEM* item) {
  int rating = player->zone->faction_rating;
  float factor = rating > 60 ? 0.65f : rating < 16 ? 0.45f : 0.55f;
  return value_item(item, false) * factor;
}

void inventory_panel() { item_list_panel(); }

void effects_panel() { item_list_panel(); }
