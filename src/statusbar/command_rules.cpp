/*
 * Holds the steps the status-bar commands share: formatting and printing text, gating a trigger to
 * one firing, and refusing a command with a message. Drawing goes through print_text or
 * fill_mirror, which call check_bounds on the covered box afterwards. The reach, cell and
 * blacklist tests use the global player without a null test, so he must exist first.
 */
#include "statusbar/command_rules.h"

#include <allegro.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "media/dirty_rect.h"
#include "media/input.h"
#include "media/resources.h"
#include "model/actor.h"
#include "model/item.h"
#include "model/messages.h"
#include "model/world.h"
#include "model/zone.h"
#include "statusbar/status.h"

bool latch_fires(int latch, bool trigger) {
  if (!trigger) {
    downkey[latch] = false;
    return false;
  }
  // A latch still set means the trigger has stayed on since an earlier pass, so a key held through
  // 30 passes fires once.
  if (downkey[latch]) return false;
  downkey[latch] = true;
  return true;
}

std::string text_of(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring pass uses up args, so the writing pass needs its own copy.
  va_copy(again, args);
  int length = vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string line(length > 0 ? length : 0, '\0');
  // The terminator lands on the string's own; a zero or failed length leaves the line empty.
  if (length > 0) vsnprintf(&line[0], length + 1, format, again);
  va_end(again);
  return line;
}

void print_text(FONT* font, int x, int y, int colour, const std::string& text) {
  textprintf_ex(buffer, font, x, y, colour, text_background, "%s", text.c_str());
  check_bounds(x, y, x + text_length(font, text.c_str()), y + text_height(font), 1);
}

void print_centred(FONT* font, int x, int y, int colour, const std::string& text) {
  print_text(font, x - text_length(font, text.c_str()) / 2, y, colour, text);
}

void print_label(FONT* font, int x, int y, const std::string& text) {
  print_text(font, x, y, C_Dark_Green, text);
}

void fill_mirror(int x1, int y1, int x2, int y2, int colour) {
  rectfill(buffer, x1, y1, x2, y2, colour);
  check_bounds(x1, y1, x2 + 1, y2 + 1, 1);
}

bool within_reach(int x, int y) { return std::abs(player->x - x) + std::abs(player->y - y) < 2; }

bool check_reach(int x, int y) {
  if (within_reach(x, y)) return true;
  add_message("YOU ARE TOO FAR AWAY", C_White);
  return false;
}

POSITION* ground_cell_of(const ITEM* item) {
  if (item->x < 0 || item->x >= zone_width || item->y < 0 || item->y >= zone_height) return nullptr;
  return &player->zone->pos[item->x][item->y];
}

bool check_not_blacklisted() {
  if (player->zone->faction_rating >= -14) return true;
  add_message("YOU ARE BLACKLISTED", C_Red);
  return false;
}

int health_bar_colour(const ACTOR* actor) {
  const ITEM* poison = actor->inventory[inv_poison];
  if (poison && poison->hp_recovery < 0) return C_Green;
  return C_Red;
}

void end_trading() {
  // The item lists call this in every pass; without the test they would wipe the player's target
  // each time, trading or not.
  if (!player_trading) return;
  player_trading = false;
  stack_object = 1;
  player->target.item = nullptr;
  player->target.actor = nullptr;
  player->target.position = nullptr;
}
