/*
 * Moves a character between the game's globals and his slot's files. The smaller files are
 * gathered into locals through read_whole and copied on only when whole, so a damaged one changes
 * nothing; the player file is read straight into player. Previews come before play: they raise
 * top_age_ticks, which load_player_slot then gives the chosen character as his age. Saving first
 * books the play time, then writes the files as one group.
 */
#include "persist/slots.h"

#include <allegro.h>
#include <functional>
#include <sys/stat.h>

#include "media/platform.h"
#include "media/resources.h"
#include "model/actor.h"
#include "model/arrival.h"
#include "model/upcalls.h"
#include "model/world.h"
#include "model/zone.h"
#include "persist/fields.h"
#include "persist/records.h"
#include "persist/safe_write.h"
#include "persist/set_aside.h"

int Playing_Slot = 0;
int last_town_zone_x = start_zone_coordinate, last_town_zone_y = start_zone_coordinate;
int top_age_ticks = 0;
int begin_age_ticks = 0;

namespace {

const char* const waypoint_file = "gamedata/waypoints.dat";
const int statistic_ints = 24;
const int bookmark_ints = 5;
const int white = 0xffff;

// The 24 counters of the statistics file, in file order.
int ACTOR::* const statistics[statistic_ints] = {
    &ACTOR::kills,           &ACTOR::annoys,         &ACTOR::grouped,
    &ACTOR::explored,        &ACTOR::etus_used,      &ACTOR::etus_recharged,
    &ACTOR::programs,        &ACTOR::failed_programs, &ACTOR::hacks,
    &ACTOR::failed_hacks,    &ACTOR::assembles,      &ACTOR::failed_assembles,
    &ACTOR::steals,          &ACTOR::failed_steals,  &ACTOR::picks,
    &ACTOR::failed_picks,    &ACTOR::mines,          &ACTOR::failed_mines,
    &ACTOR::builds,          &ACTOR::failed_builds,  &ACTOR::sessions,
    &ACTOR::deaths,          &ACTOR::quests,         &ACTOR::failed_quests,
};

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Reads a slot or waypoint file whole with `read`. False when there is none,
// and when it cannot be read: then it is moved aside and counts as missing,
// and the caller uses nothing `read` gathered.
bool read_whole(const std::string& path, const std::function<void(FieldReader&)>& read) {
  PACKFILE* f = pack_fopen(path.c_str(), "rp");
  if (!f) {
    // pack_fopen fails both for a missing file and for one that is no readable packfile; only the
    // latter still exists and is moved aside.
    if (exists(path)) set_aside_unreadable(path);
    return false;
  }
  FieldReader in(f);
  read(in);
  pack_fclose(f);
  if (!in.whole) set_aside_unreadable(path);
  return in.whole;
}

// Draws from player, so the slot's record must already be in it; the zone is passed separately
// because the record reader returns it through its own outputs.
void draw_preview(int slot, int zone_x, int zone_y, int zone_z, int px, int py) {
  const int bg = text_background;
  textprintf_ex(buffer, font2871, px, py, white, bg, "%i.", slot);
  textprintf_ex(buffer, font2871, px + 32, py, player->color, bg, "%c", player->model);
  textprintf_ex(buffer, font2871, px + 50, py, white, bg, "%s", player->name.c_str());
  const unsigned int t = static_cast<unsigned int>(player->play_ticks);
  const unsigned int rate = static_cast<unsigned int>(RRATE);
  // Whole days, then hours, then minutes are taken off, and what is left under a minute is
  // dropped. At a rate of 10, 936600 ticks give 1 day (864000), 2 hours (72000) and 1 minute
  // (600).
  const unsigned int day = rate * 86400u, hour = rate * 3600u, minute = rate * 60u;
  const unsigned int days = t / day;
  const unsigned int hours = (t - days * day) / hour;
  const unsigned int minutes = (t - days * day - hours * hour) / minute;
  textprintf_ex(buffer, smallfont, px + 10, py + 8, C_Green, bg, "TIME: [%i]DAY [%i]HR [%i]MIN",
                static_cast<int>(days), static_cast<int>(hours), static_cast<int>(minutes));
  textprintf_ex(buffer, smallfont, px + 10, py + 16, C_Green, bg, "LEVEL %i", player->level);
  textprintf_ex(buffer, smallfont, px + 10, py + 24, C_Green, bg, "ZONE X: %i", zone_x);
  textprintf_ex(buffer, smallfont, px + 10, py + 32, C_Green, bg, "ZONE Y: %i", zone_y);
  textprintf_ex(buffer, smallfont, px + 10, py + 40, C_Green, bg, "ZONE Z: %i", zone_z);
}

}  // namespace

void read_slot_statistics(int slot) {
  float earned = 0, spent = 0;
  int counts[statistic_ints] = {};
  if (!read_whole(slot_file_name("pstat", slot), [&](FieldReader& in) {
        earned = in.f();
        spent = in.f();
        for (int& c : counts) c = static_cast<int>(in.i());
      }))
    return;
  player->credits_earned = earned;
  player->credits_spent = spent;
  // Reading and writing walk the same table, so its order is the file format: moving an entry
  // would swap counters in existing saves.
  for (int k = 0; k < statistic_ints; ++k) player->*statistics[k] = counts[k];
}

// A binding names a backpack slot (0..17) or nothing; anything else is unbound.
void read_slot_quick_keys(int slot) {
  long keys[quick_etu_keys] = {};
  if (!read_whole(slot_file_name("keycuts", slot), [&](FieldReader& in) {
        for (long& k : keys) k = in.i();
      }))
    return;
  // The range is tested on the long before it is narrowed, so a huge value cannot wrap round into
  // a valid slot.
  for (int k = 0; k < quick_etu_keys; ++k)
    quick_etu[k] = keys[k] >= inv_backpack && keys[k] < inv_backpack + inv_backpack_count
                       ? static_cast<int>(keys[k])
                       : no_shortcut;
}

void read_slot_bookmark(int slot) {
  long v[bookmark_ints] = {};
  if (!read_whole(slot_file_name("pbm", slot), [&](FieldReader& in) {
        for (long& x : v) x = in.i();
      }))
    return;
  // Zone and cell stand or fall together: one bad part resets the whole bookmark, so a stored cell
  // is not paired with the start zone.
  if (!zone_address_valid(v[0], v[1], v[2]) || !cell_in_range(v[3], v[4])) {
    reset_bookmark();
    return;
  }
  bm_zone_x = v[0];
  bm_zone_y = v[1];
  bm_zone_z = v[2];
  bm_x = v[3];
  bm_y = v[4];
}

std::string slot_file_name(const char* kind, int slot) {
  return std::string("gamedata/") + kind + int_to_char(slot) + ".dat";
}

void reset_locator() {
  locator_zone_x = locator_zone_y = locator_zone_z = start_zone_coordinate;
  locator_x = start_cell_x;
  locator_y = start_cell_y;
  locator_string = "N/A";
}

void reset_respawn_point() { player_spawn_x = player_spawn_y = start_zone_coordinate; }

void reset_teleporter_link() { tele_x = tele_y = tele_zone_x = tele_zone_y = tele_zone_z = -1; }

void reset_bookmark() {
  bm_zone_x = bm_zone_y = bm_zone_z = start_zone_coordinate;
  bm_x = start_cell_x;
  bm_y = start_cell_y;
}

void reset_character_globals() {
  reset_locator();
  reset_bookmark();
  reset_respawn_point();
  reset_teleporter_link();
  for (int& k : quick_etu) k = no_shortcut;
}

void load_waypoint_file() {
  long x = 0, y = 0;
  const bool read = read_whole(waypoint_file, [&](FieldReader& in) {
    x = in.i();
    y = in.i();
  });
  // The file holds no third coordinate, so the pair is checked with the start zone's; if the check
  // fails, both go back to the start.
  if (!read || !zone_address_valid(x, y, start_zone_coordinate)) x = y = start_zone_coordinate;
  last_town_zone_x = static_cast<int>(x);
  last_town_zone_y = static_cast<int>(y);
}

bool save_player_slot(int slot) {
  // Only the ticks since the last accounting are added, and the mark then moves up so that they
  // are not counted twice: with the mark at 1000, a save at age 1500 adds 500 and the next at 1600
  // adds 100.
  player->play_ticks += player->age_ticks - begin_age_ticks;
  begin_age_ticks = player->age_ticks;

  // Declared before the first write and released on return, it keeps the quit path out between
  // these files and lets their folder be synced once.
  FileWriteGroup together;
  bool ok = safe_write(slot_file_name("player", slot), [](PACKFILE* f) {
    player->save_actor(f);
    return true;
  });
  // The &= does not short-circuit: a failed file leaves ok false, yet the remaining ones are still
  // attempted.
  ok &= safe_write(slot_file_name("pstat", slot), [](PACKFILE* f) {
    write_float(player->credits_earned, f);
    write_float(player->credits_spent, f);
    for (int ACTOR::*counter : statistics) write_int(player->*counter, f);
    return true;
  });
  ok &= safe_write(slot_file_name("keycuts", slot), [](PACKFILE* f) {
    for (int k : quick_etu) write_int(k, f);
    return true;
  });
  ok &= safe_write(waypoint_file, [](PACKFILE* f) {
    write_int(last_town_zone_x, f);
    write_int(last_town_zone_y, f);
    return true;
  });
  ok &= safe_write(slot_file_name("pbm", slot), [](PACKFILE* f) {
    for (int v : {bm_zone_x, bm_zone_y, bm_zone_z, bm_x, bm_y}) write_int(v, f);
    return true;
  });
  return ok;
}

bool load_player_slot(int slot, bool preview, int px, int py) {
  int zone_x = start_zone_coordinate, zone_y = start_zone_coordinate, zone_z = start_zone_coordinate;
  const bool read = read_whole(slot_file_name("player", slot), [&](FieldReader& in) {
    read_actor_record(in, *player, &zone_x, &zone_y, &zone_z);
  });
  if (!read) {
    if (preview)
      textprintf_ex(buffer, font2871, px, py, C_Grey, text_background, "%i. --[ Empty Slot ]--", slot);
    return false;
  }
  if (preview) {
    draw_preview(slot, zone_x, zone_y, zone_z, px, py);
    // Ties keep the slot previewed first.
    if (player->age_ticks > top_age_ticks) {
      // Clock and night timer come from the same slot, the oldest. With ages 500, 900 and 900 the
      // second slot sets both and the third changes nothing.
      top_age_ticks = player->age_ticks;
      night_timer = loaded_night_timer;
    }
    return true;
  }
  read_slot_statistics(slot);
  read_slot_quick_keys(slot);
  read_slot_bookmark(slot);
  ZONE* zone = new ZONE();
  // Age and zone are set ahead of request_zone: ZONE::load_zone judges staleness by
  // player->age_ticks, and the actors read from a zone file are given player->zone as theirs.
  player->age_ticks = top_age_ticks;  // the shared world clock, not the slot's own age
  player->zone = zone;
  zone->request_zone(player, zone_x, zone_y, zone_z, true, false);
  place_arrival(player, zone, player->x, player->y);
  return true;
}
