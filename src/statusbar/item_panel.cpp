/*
 * Draws the property panel of one opened item into the mirror region. draw_item_properties chooses
 * what is shown: for an ETU with an effect it passes that effect along with the ETU's name, range,
 * duration, delay and value, otherwise the item itself. draw_item_stats then prints the numbered
 * heading and hands over to describe for a plain item or to bonus_columns for the others. The
 * heading's number comes from the globals object_view and range, so both must be set before a
 * draw.
 */
#include "statusbar/item_panel.h"

#include <allegro.h>
#include <vector>

#include "media/resources.h"
#include "model/actor.h"
#include "model/item.h"
#include "model/level_curve.h"
#include "model/world.h"
#include "persist/fields.h"
#include "statusbar/command_rules.h"
#include "statusbar/status.h"

namespace {

const int NUMBER_X = 1500, HEADER_X = 1513, HEAD_Y = 402;
const int DESCRIPTION_X = 1500, DESCRIPTION_Y = 410, DESCRIPTION_STEP = 8;
const int LINES_X = 1509, LINES_Y = 412, LINE_STEP = 8, LINES_PER_COLUMN = 8, COLUMN_STEP = 150;
// The panel stays in the mirror region: past its right edge lies the
// locator's map cache.
const int MIRROR_RIGHT = MIRROR_X + (MIRROR_X - DRAW_X) - 1;

// The bonus lines in the order shown; a percent line prints its value with a
// sign and one decimal and then '%'.
struct BonusLine {
  const char* label;
  // A pointer to the member, so one loop can read every bonus; a new float bonus needs just a row
  // in the table.
  float ITEM::*value;
  bool percent;
};
const BonusLine bonus_lines[] = {
    {"DEXTERITY ", &ITEM::dexterity, false},
    {"INTELLIGENCE ", &ITEM::intelligence, false},
    {"STAMINA ", &ITEM::stamina, false},
    {"STRENGTH ", &ITEM::strength, false},
    {"HP ", &ITEM::hp, false},
    {"HP RECOVERY ", &ITEM::hp_recovery, false},
    {"MOVEMENT ", &ITEM::movement, true},
    {"ATTACK SPEED ", &ITEM::attack_speed, true},
    {"ATTACK RANGE ", &ITEM::attack_range, false},
    {"EYESIGHT ", &ITEM::eyesight, true},
    {"DAMAGE ", &ITEM::damage, false},
    {"FIRE DAMAGE ", &ITEM::fire_damage, false},
    {"COLD DAMAGE ", &ITEM::cold_damage, false},
    {"POISON DAMAGE ", &ITEM::poison_damage, false},
    {"ELECTRICAL DAMAGE ", &ITEM::electrical_damage, false},
    {"AC ", &ITEM::ac, false},
    {"COLD RESISTANCE ", &ITEM::cold_resistance, false},
    {"ELECTRICAL RESISTANCE ", &ITEM::electrical_resistance, false},
    {"FIRE RESISTANCE ", &ITEM::fire_resistance, false},
    {"POISON RESISTANCE ", &ITEM::poison_resistance, false},
    {"COMPUTER ENGINEERING ", &ITEM::computer_engineering, false},
    {"COMPUTER HACKING ", &ITEM::computer_hacking, false},
    {"COMPUTER PROGRAMMING ", &ITEM::computer_programming, false},
    {"CONSTRUCTION ", &ITEM::construction, false},
    {"HIDING ", &ITEM::hiding, false},
    {"MINING ", &ITEM::mining, false},
    {"NIGHT VISION ", &ITEM::night_vision, true},
    {"SNEAKING ", &ITEM::sneaking, false},
    {"SWIMMING ", &ITEM::swimming, true},
    {"LOCKPICKING ", &ITEM::lockpicking, false},
    {"STEALING ", &ITEM::stealing, false},
    {"ETU OPERATION ", &ITEM::etu_operation, true},
};

// The description of a plain item: up to three lines, by its kind.
struct Description {
  int type;
  // A null entry stands for an unused line.
  const char* lines[3];
};
const Description tool_descriptions[] = {
    {type_peace_crystal,
     {"A VERY RARE PIECE THAT ONLY TRUE EXPLORERS", "POSSESS. ITEM CAN BE SACRIFICED TO BRING",
      "PEACE TO AN UNFRIENDLY AREA"}},
    {type_asteroid_porter,
     {"THIS ASTEROID PORTER CAN TRANSPORT YOU", "TO A NEARBY ASTEROID IN SPACE. THIS ONLY",
      "WORKS IN ONE DIRECTION, AND ONLY WORKS ONCE."}},
    {type_ic_kit,
     {"YOU CAN ASSEMBLE THIS INTEGRATED CIRCUIT", "KIT WITH A WORKBENCH TO MAKE A BLANK",
      "INTEGRATED CIRCUIT"}},
    {type_blank_ic,
     {"YOU CAN PROGRAM THIS BLANK INTEGRATED", "CIRCUIT WITH A TERMINAL TO HAVE", "BENEFICIAL EFFECTS"}},
    {type_materials, {"YOU CAN USE THESE MATERIALS TO BUILD", "DIFFERENT TYPES OF STRUCTURES", nullptr}},
    {type_locktool,
     {"THIS LOCKTOOL CAN LOCK UNLOCKED DOORS OR", "PICK/HACK DOORS THAT ARE ALREADY LOCKED", nullptr}},
};

// Collects up to three lines first and prints them at the end; a type found in the table wins over
// the keycard and quest texts.
void describe(const ITEM* item) {
  std::string lines[3];
  bool found = false;
  for (const Description& d : tool_descriptions) {
    if (d.type != item->type) continue;
    for (int i = 0; i < 3; i++)
      if (d.lines[i]) lines[i] = d.lines[i];
    found = true;
  }
  if (!found) {
    // The keycard comes first: a card that is also a quest item reads as a card.
    if (item->key_id >= 0) {
      lines[0] = "THIS KEYCARD CAN LOCK AND UNLOCK DOORS";
      lines[1] = text_of("WITH AN IDENTIFICATION NUMBER OF %i", item->key_id);
    } else if (item->quest_id == player->quest.id) {
      lines[0] = "THIS IS YOUR QUEST ITEM";
      lines[1] = "PRESS (Q) FOR MORE INFORMATION";
    } else if (item->quest_id == item_quest_id_none) {
      lines[0] = "THIS ITEM HAS NO SPECIFIC, UNIQUE OR";
      lines[1] = "SPECIAL PROPERTIES";
    } else {
      lines[0] = "THIS IS A QUEST ITEM, BUT IT IS NOT";
      lines[1] = "YOUR QUEST ITEM";
    }
  }
  for (int i = 0; i < 3; i++)
    if (!lines[i].empty()) print_text(smallfont, DESCRIPTION_X, DESCRIPTION_Y + DESCRIPTION_STEP * i, C_White, lines[i]);
}

// The non-zero entries, eight to a column, alternating white and grey from
// the top of each column.
void bonus_columns(const ITEM* item, int shown_range, float shown_duration, int shown_delay) {
  // Gathered before printing so that zero bonuses leave no gaps: a line's place depends on its
  // rank among those shown.
  std::vector<std::string> shown;
  for (const BonusLine& b : bonus_lines) {
    float v = item->*b.value;
    if (v == 0) continue;
    // A movement of 2.5 becomes "MOVEMENT +2.5%"; the percent sign is joined on outside the
    // format.
    shown.push_back(b.label + text_of("%+.1f", v) + (b.percent ? "%" : ""));
  }
  // draw_item_properties passes 0 for these three unless it shows an ETU's effect, so other items
  // get none of the lines.
  if (shown_range != 0) shown.push_back(text_of("RANGE OF EFFECT +%i", shown_range));
  if (shown_duration != 0) shown.push_back(text_of("EFFECT DURATION %+.0f SEC", shown_duration));
  if (shown_delay != 0) shown.push_back(text_of("EFFECT DELAY %+i SEC", shown_delay));

  for (size_t n = 0; n < shown.size(); n++) {
    // The tenth entry, n = 9, goes to column 1, row 1: x 1659, y 420, in grey.
    int column = static_cast<int>(n) / LINES_PER_COLUMN, j = static_cast<int>(n) % LINES_PER_COLUMN;
    int x = LINES_X + COLUMN_STEP * column;
    if (x > MIRROR_RIGHT) break;
    print_text(smallfont, x, LINES_Y + LINE_STEP * j, j % 2 == 0 ? C_White : C_Light_Grey, shown[n]);
  }
}

}  // namespace

// Stores the effective value in shown and returns how it compares with base: against a base of 10,
// 12 is green, 10 white and 8 red. shown is written in every case and must not be null.
int stat_color(float base, float effective, float* shown) {
  *shown = effective;
  if (effective > base) return C_Green;
  if (effective == base) return 0xffff;
  return C_Red;
}

// A type that is neither evil nor mixed falls through to green.
int item_type_colour(int type) {
  if (type == type_evil) return C_Red;
  if (type == type_mixed) return C_Yellow;
  return C_Green;
}

// An empty shown_name means the item's own name, and a shown_value of -1 its own worth. The clip
// is narrowed during the draw and put back at the end, so an early return in between would leave
// later drawing cut off.
void draw_item_stats(ITEM* item, const std::string& shown_name, int shown_range, float shown_duration,
                     int shown_delay, float shown_value) {
  if (shown_value == -1.0f) shown_value = value_item(item, false);
  const std::string& name = shown_name.empty() ? item->name : shown_name;
  int colour = item_type_colour(item->type);

  int cl, ct, cr, cb;
  get_clip_rect(buffer, &cl, &ct, &cr, &cb);
  // The column test in bonus_columns looks only at where a line starts; the clip cuts long lines
  // and headers at the edge.
  set_clip_rect(buffer, MIRROR_X, 0, MIRROR_RIGHT, BUFFER_H - 1);

  // range - 20 is the first slot of the list, as in draw_list, so this counts from 1: with range
  // 38, slot 20 shows as 3.
  print_text(smallfont, NUMBER_X, HEAD_Y, colour, text_of("%i.", object_view - range + 21));
  std::string header;
  const char* n = name.c_str();
  int letter = item->slot_letter;
  if (letter == slot_effect) {
    header = item->charges >= 0 ? text_of("[L%i] %s (%c) +%.0f", item->level, n, letter, item->charges)
                                : text_of("[L%i] %s (%c)", item->level, n, letter);
  } else {
    header = item->charges >= 0
                 ? text_of("[L%i] %s (%c) +%.0f  VALUE[%.1f]", item->level, n, letter, item->charges,
                           shown_value)
                 : text_of("[L%i] %s (%c)  VALUE[%.1f]", item->level, n, letter, shown_value);
  }
  print_text(smallfont, HEADER_X, HEAD_Y, item->active ? colour : C_Grey, header);

  if (item->plain) describe(item);
  else bonus_columns(item, shown_range, shown_duration, shown_delay);

  set_clip_rect(buffer, cl, ct, cr, cb);
}

void draw_item_properties(const ITEM* item) {
  if (item->is_etu == 1 && item->effect) {
    // The cast cuts the fraction off, so 3.7 charges are passed on as 3, where the header's %.0f
    // would round to 4.
    std::string name = item->name + " EFFECT +" + int_to_char(static_cast<long>(item->charges));
    // The value is that of the ETU, from the same call that reload_command takes its price from.
    draw_item_stats(item->effect, name, item->effect_range, item->effect_duration, item->delay_left,
                    value_item(item, true));
  } else {
    // The cast only satisfies the parameter type; draw_item_stats does not change the item.
    draw_item_stats(const_cast<ITEM*>(item), "", 0, 0.0f, 0, -1.0f);
  }
}
