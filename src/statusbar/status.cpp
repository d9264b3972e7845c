#include "statusbar/status.h"

#include <allegro.h>
#include <algorithm>

#include "media/dirty_rect.h"
#include "media/input.h"
#include "media/platform.h"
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
#include "shell/present.h"
#include "statusbar/command_rules.h"
#include "statusbar/inventory.h"
#include "statusbar/item_panel.h"
#include "statusbar/locator_quest.h"
#include "statusbar/target_cells.h"
#include "statusbar/target_persons.h"

int display_mode = mode_target;
int range = range_inventory;
int object_view = -1;
int selected_object = -1;
int stack_object = 1;
bool player_trading = false;
bool quest_limit = false;
float health_bar = 0.0f;
float old_health[2] = {0.0f, 0.0f};
float old_health_diff[2] = {0.0f, 0.0f};
float old_health_clr[2] = {0.0f, 0.0f};
float t0 = 0.0f;

namespace {

// ---- Layout ------------------------------------------------------------------

// The player's health bar stands in the drawing region (it reaches the screen
// a frame later); everything else is drawn into the mirror.
const int PLAYER_BAR_X = DRAW_X, PLAYER_BAR_Y1 = 408, PLAYER_BAR_Y2 = 412;
const int BAR_LENGTH = 100;
const int TARGET_BAR_X = MIRROR_X, TARGET_BAR_Y1 = 422, TARGET_BAR_Y2 = 426;
const int MESSAGE_X = MIRROR_X, MESSAGE_TOP = 430, MESSAGE_STEP = 10;
const int MARKER_X = 1382, MARKER_TOP = 405, MARKER_STEP = 10;
const int HEAD_GLYPH_X = 1510, HEAD_X = 1530, HEAD_Y = 406, LEVEL_Y = 424;
const int CELL_COMMAND_X = 1530, CELL_COMMAND_Y = 454, CELL_SECOND_Y = 462;
const int CONSUMED = NO_DOUBLE_CLICK;  // mouse_dbt after a command took a double click

// Skills panel: the twelve lines. Percent lines print the value and a '%'.
struct SkillLine {
  int x, y;
  const char* label;
  float ACTOR::*own;
  ActorStat stat;
  bool percent;
};
const SkillLine skill_lines[] = {
    {1550, 408, "COMPUTER ENGINEERING: ", &ACTOR::computer_engineering, stat_computer_engineering, false},
    {1550, 418, "COMPUTER HACKING: ", &ACTOR::computer_hacking, stat_computer_hacking, false},
    {1550, 428, "COMPUTER PROGRAMMING: ", &ACTOR::computer_programming, stat_computer_programming, false},
    {1550, 438, "BUILDING: ", &ACTOR::construction, stat_construction, false},
    {1550, 448, "HIDING: ", &ACTOR::hiding, stat_hiding, false},
    {1550, 458, "LOCKPICKING: ", &ACTOR::lockpicking, stat_lockpicking, false},
    {1750, 408, "MINING: ", &ACTOR::mining, stat_mining, false},
    {1750, 418, "NIGHT VISION: ", &ACTOR::night_vision, stat_night_vision, true},
    {1750, 428, "SNEAKING: ", &ACTOR::sneaking, stat_sneaking, false},
    {1750, 438, "STEALING: ", &ACTOR::stealing, stat_stealing, false},
    {1750, 448, "SWIMMING: ", &ACTOR::swimming, stat_swimming, true},
    {1750, 458, "ETU OPERATION: ", &ACTOR::etu_operation, stat_etu_operation, true},
};

// ---- The frame ---------------------------------------------------------------

// Twice a second: trunc(RRATE / 2) frames, at least 1.
bool half_second_sample() {
  int period = std::max(1, static_cast<int>(RRATE * 0.5));
  return frame_counter % static_cast<unsigned int>(period) == 0;
}

// The bar's right end for hp of maximum m; a dead actor's bar is empty.
int bar_end(int left, float hp, float m) {
  float share = std::max(0.0f, std::min(1.0f, hp / m));
  return static_cast<int>(left + BAR_LENGTH * share);
}

void sample_health(int who, float hp) {
  if (!half_second_sample()) return;
  old_health_diff[who] = hp - old_health[who];
  if (old_health_diff[who] > 0) old_health_clr[who] = C_Green;
  else if (old_health_diff[who] < 0) old_health_clr[who] = C_Red;
  else old_health_clr[who] = C_White;
  old_health[who] = hp;
}

void player_health() {
  rectfill(buffer, PLAYER_BAR_X, PLAYER_BAR_Y1, PLAYER_BAR_X + BAR_LENGTH, PLAYER_BAR_Y2, C_Dark_Grey);
  health_bar = PLAYER_BAR_X + BAR_LENGTH * std::max(0.0f, std::min(1.0f, player->hp / max_health(player)));
  rectfill(buffer, PLAYER_BAR_X, PLAYER_BAR_Y1, static_cast<int>(health_bar), PLAYER_BAR_Y2,
           health_bar_colour(player));
  check_bounds(PLAYER_BAR_X, PLAYER_BAR_Y1, PLAYER_BAR_X + BAR_LENGTH + 1, PLAYER_BAR_Y2 + 1, 0);

  sample_health(0, player->hp);
  print_text(font2871, MIRROR_X, 400, static_cast<int>(old_health_clr[0]),
             text_of("HP  %+.1f", old_health_diff[0]));
}

// The rows follow ring positions; the grey row is where the next line goes.
void draw_message_rows() {
  int top = MESSAGE_TOP + MESSAGE_STEP * current_message;
  fill_mirror(MESSAGE_X, top, MESSAGE_X + 100, top + 8, C_Dark_Grey);
  for (int i = 0; i < message_rows; i++) {
    if (msg[i].timer == 0) continue;
    print_text(smallfont, MESSAGE_X, MESSAGE_TOP + MESSAGE_STEP * i, msg[i].color, msg[i].text);
    msg[i].timer -= 1;
  }
}

void tab_key() {
  if (!latch_fires(latch_tab, key[KEY_TAB])) return;
  display_mode += 1;
  if (display_mode == 6) display_mode = mode_target;
  if (range == range_effects) display_mode = mode_quest;
  if (display_mode == mode_effects_step) {
    display_mode = mode_items;
    range = range_effects;
  } else {
    range = range_inventory;
  }
  object_view = selected_object = -1;
}

// Tested every frame after TAB, the first key down winning.
void mode_keys() {
  if (key[KEY_T]) {
    display_mode = mode_target;
  } else if (key[KEY_I]) {
    display_mode = mode_items;
    range = range_inventory;
    selected_object = object_view = -1;
  } else if (key[KEY_L]) {
    display_mode = mode_locator;
  } else if (key[KEY_S]) {
    display_mode = mode_skills;
  } else if (key[KEY_E]) {
    display_mode = mode_items;
    range = range_effects;
    selected_object = object_view = -1;
  } else if (key[KEY_Q]) {
    display_mode = mode_quest;
  }
}

// "->" beside the mode labels; the item list points at Inventory or Effects.
void mode_marker() {
  int y = MARKER_TOP + MARKER_STEP * display_mode;
  if (display_mode == mode_items) {
    if (range == range_inventory) y = 415;
    else if (range == range_effects) y = 445;
    else return;
  }
  print_text(font2871, MARKER_X, y, C_Green, "->");
}

void skills_panel() {
  for (const SkillLine& line : skill_lines) {
    float own = player->*line.own;
    float shown;
    int colour = stat_color(own, eff_value(player, line.stat), &shown);
    std::string text = line.label + text_of("%.1f", shown);
    if (line.percent) text += "%";
    print_text(smallfont, line.x, line.y, colour, text);
  }
}

void target_panel() {
  THING& target = player->target;
  if (!target.f_exists()) {
    print_text(font2871, HEAD_X, HEAD_Y, C_White, "No target selected.");
    return;
  }
  print_text(font2871, HEAD_GLYPH_X, HEAD_Y, target.f_color(),
             std::string(1, static_cast<char>(target.f_model())));
  print_text(font2871, HEAD_X, HEAD_Y, C_White, "Designation: " + target.f_name());
  print_text(font2871, HEAD_X, LEVEL_Y, C_White, text_of("Level: %i", target.f_level()));
  if (target.actor) person_panel(target.actor);
  else if (target.position) cell_panel(target.position);
  else if (target.item) ground_item_panel(target.item);
}

void mode_panel() {
  if (display_mode != mode_target) end_trading();
  switch (display_mode) {
    case mode_target: target_panel(); break;
    case mode_items:
      if (range == range_effects) effects_panel();
      else inventory_panel();
      break;
    case mode_locator: locator_panel(); break;
    case mode_skills: skills_panel(); break;
    case mode_quest: quest_panel(); break;
    default: break;
  }
}

// ---- The tail ------------------------------------------------------------------

// A door's command: the key only in the Target panel, a double click in any
// mode. Out of reach or not, the double click is taken.
void door_command(POSITION* cell, const char* label, int door_key, int latch, int action) {
  if (display_mode == mode_target) print_label(font2871, CELL_COMMAND_X, CELL_COMMAND_Y, label);
  bool trigger = (key[door_key] && display_mode == mode_target) || double_click[0];
  if (!latch_fires(latch, trigger)) return;
  mouse_dbt = CONSUMED;
  if (check_reach(cell->x, cell->y)) cell->door_action(player, action, door_no_key, false);
}

// A travel link: D shows the destination in any mode; N (Target panel) or a
// double click enters. One latch for both.
void link_commands(POSITION* cell) {
  if (display_mode == mode_target) {
    print_label(font2871, CELL_COMMAND_X, CELL_COMMAND_Y, "E(N)ter");
    print_label(font2871, CELL_COMMAND_X, CELL_SECOND_Y, "(D)estination");
  }
  if (key[KEY_D]) {
    if (!latch_fires(latch_teleporter, true) || !check_reach(cell->x, cell->y)) return;
    add_message("DESTINATION IN LOCATOR", C_White);
    locator_string = "Teleport Destination";
    show_map(cell->link_zone_x, cell->link_zone_y, cell->link_zone_z, cell->link_x, cell->link_y);
    return;
  }
  bool enter = (key[KEY_N] && display_mode == mode_target) || double_click[0];
  if (!latch_fires(latch_teleporter, enter) || !check_reach(cell->x, cell->y)) return;
  // The zone is reset in place by the switch: nothing of the cell is read after.
  player->teleport(cell->link_zone_x, cell->link_zone_y, cell->link_zone_z, cell->link_x,
                   cell->link_y, false);
  mouse_dbt = CONSUMED;
}

void cell_commands(POSITION* cell) {
  switch (cell->land) {
    case land_open_door: door_command(cell, "(])Close", KEY_CLOSEBRACE, latch_close, door_close); break;
    case land_closed_door: door_command(cell, "([)Open", KEY_OPENBRACE, latch_open, door_open); break;
    case land_link: link_commands(cell); break;
    default: break;  // locked doors are opened with keycards and locktools
  }
}

void target_health(ACTOR* target) {
  sample_health(1, target->hp);
  print_text(font2871, MIRROR_X, 414, static_cast<int>(old_health_clr[1]),
             text_of("THP %+.1f", old_health_diff[1]));
  fill_mirror(TARGET_BAR_X, TARGET_BAR_Y1, TARGET_BAR_X + BAR_LENGTH, TARGET_BAR_Y2, C_Dark_Grey);
  fill_mirror(TARGET_BAR_X, TARGET_BAR_Y1, bar_end(TARGET_BAR_X, target->hp, max_health(target)),
              TARGET_BAR_Y2, health_bar_colour(target));
}

// The item in ground slot `stack_object` of the cell becomes the target, or
// nothing when that slot is empty. Answers whether one is left.
bool target_next_in_stack(POSITION* cell) {
  stack_object = std::max(1, stack_object - 1);
  ITEM* next = cell->things[stack_object].item;
  if (next) player->target.set_item(next);
  else player->target.set_nothing();
  return next != nullptr;
}

// Get (G in the Target panel, or a double click in any mode) and, while
// trading, Purchase (U without D). A get_item that finds nothing in the slot
// changes nothing.
void item_commands(ITEM* item) {
  POSITION* cell = ground_cell_of(item);
  if (!cell) return;

  bool get = (key[KEY_G] && display_mode == mode_target) || double_click[0];
  if (!get) {
    downkey[latch_get] = false;
  } else if (!downkey[latch_get] && !player_trading) {
    downkey[latch_get] = true;
    mouse_dbt = CONSUMED;
    if (check_reach(item->x, item->y)) {
      int got = player->get_item(cell, stack_object);
      if (got == -1) {
        add_message("YOUR INVENTORY IS FULL", C_White);
      } else if (got == 1) {
        target_next_in_stack(cell);
        add_message("YOU PICKED UP THE ITEM", C_White);
        play_pickup_sound();
      }
    }
  }

  bool buy = key[KEY_U] && player_trading && !key[KEY_D];
  if (!latch_fires(latch_buy, buy)) return;
  float price = value_item(item, false);
  if (player->credits < price) {
    add_message("NOT ENOUGH CREDITS", C_White);
    return;
  }
  int got = player->get_item(cell, stack_object);
  if (got == -1) {
    add_message("YOUR INVENTORY IS FULL", C_White);
    return;
  }
  if (got != 1) return;
  player->credits -= price;
  if (!target_next_in_stack(cell)) player_trading = false;
  add_message("YOU PURCHASED THE ITEM", C_White);
  play_pickup_sound();
  player->credits_spent += price;
}

// Whatever the mode: the target's highlight, its health, and the commands on
// doors, links and ground items.
void tail() {
  THING& target = player->target;
  if (!target.f_exists()) return;
  int c = target.f_pos_x(), r = target.f_pos_y();
  check_bounds(8 * c + 1276, 8 * r - 4, 8 * c + 1292, 8 * r + 12, 1);
  int radius = static_cast<int>(8 - 0.05 * (frame_counter % 60 + 1));
  int colour = target.position ? C_Blue : target.actor ? C_Red : C_Green;
  circle(buffer, 8 * c + 1284, 8 * r + 4, radius, colour);

  if (target.position) cell_commands(target.position);
  else if (target.actor) target_health(target.actor);
  else if (target.item) item_commands(target.item);
}

}  // namespace

void display_status() {
  player_health();
  draw_message_rows();
  tab_key();
  mode_keys();
  mode_marker();
  mode_panel();
  tail();
}
