/*
 * Moves the player from one zone to another inside a single ZONE object, which is saved, emptied
 * and then refilled from disk or by the generator. ZONE::request_zone drives it: the load result
 * goes through choose_generation, which decides whether create_zone runs and with what biome and
 * flora, then inhabitants are spawned and a pending quest target is placed. The order matters,
 * since targets into the old zone must be dropped before reset, and spawning needs finished
 * terrain. Random placement goes through draw_interior_cell and find_interior_cell, which leave
 * out the border.
 */
#include "worldgen/zone_switch.h"

#include <allegro.h>
#include <algorithm>
#include <cstdlib>

#include "media/resources.h"
#include "media/sound.h"
#include "model/actor.h"
#include "model/faction.h"
#include "model/messages.h"
#include "model/movement.h"
#include "model/upcalls.h"
#include "model/world.h"
#include "model/zone.h"
#include "persist/safe_write.h"
#include "persist/slots.h"

// Follows the last friendly town the player left or entered; request_zone updates it at both
// moments.
int player_spawn_x = 50000, player_spawn_y = 50000;
ZoneRequest last_zone_request;
int zone_requests = 0;

namespace {

const int surface_z = 50000;
const int white = 0xffff;
const float per_returning_mob = 0.00083333335f;  // 1/1200 in single precision
const int ruins_leaders = 3;
const int quest_zone_centre_x = 40, quest_zone_centre_y = 25;

bool nobody_on(const POSITION& cell) { return !cell.things[slot_actor].f_exists(); }

// Open ground for a native: no building floor, nobody there, no hazard.
bool takes_native(const POSITION& cell) {
  // 0.75 is exact in binary floating point, so comparing with != is reliable here.
  return cell.land == land_floor && cell.walk_cost != 0.75f && nobody_on(cell) &&
         !cell.has_hazard();
}

// The asteroid: the space around it is unset and has hazards.
bool takes_space_leader(const POSITION& cell) {
  // Accepts every land kind numbered from land_floor upwards, not plain floor alone.
  return cell.land >= land_floor && nobody_on(cell) && !cell.has_hazard();
}

bool takes_quest_person(const POSITION& cell) {
  return cell.land == land_floor && nobody_on(cell) && !cell.has_hazard();
}

bool takes_lost_item(const POSITION& cell) {
  // Actors and hazards are not looked at, so the item may lie under somebody.
  return cell.land == land_floor && !cell.things[first_ground_slot].f_exists();
}

bool takes_structure(const POSITION& cell) {
  // The cell's terrain is about to be replaced, so it must hold neither an actor nor an item on
  // the ground.
  return cell.land == land_floor && nobody_on(cell) && !cell.things[first_ground_slot].f_exists();
}

// A cell that fits, drawn as the population draws; after bounded_cell_draws
// failures the interior is scanned in order (x outer, y inner). Null when no
// interior cell fits.
template <class Fits>
POSITION* find_interior_cell(ZONE* zone, Fits fits) {
  for (int n = 0; n < bounded_cell_draws; n++) {
    POSITION& cell = draw_interior_cell(zone);
    if (fits(cell)) return &cell;
  }
  for (int x = 1; x < zone_width - 1; x++)
    for (int y = 1; y < zone_height - 1; y++)
      if (fits(zone->pos[x][y])) return &zone->pos[x][y];
  return nullptr;
}

void draw_loading_box() {
  rectfill(screen, 260, 220, 380, 260, 0);
  rect(screen, 260, 220, 380, 260, white);
  textout_centre_ex(screen, font2871, "Loading. . .", 320, 235, white, -1);
}

// The zone reset releases every actor of the zone: nothing may name one after.
void forget_targets_into_zone(ACTOR* who) {
  // A target that is purely the traveller survives, because it does not point into the zone being
  // emptied. The companions' targets are cleared without that test.
  const THING& t = who->target;
  const bool names_itself = t.actor == who && !t.item && !t.position;
  if (!names_itself) who->target.set_nothing();
  for (ACTOR* member : carry_mob)
    if (member) member->target.set_nothing();
  forget_zone_handles();
}

// The person the quest is about, on a fitting cell, carrying the copy of the
// quest item or standing as the target itself.
POSITION* place_quest_person(ZONE* zone, QUEST& quest) {
  POSITION* cell = find_interior_cell(zone, takes_quest_person);
  if (!cell) return nullptr;
  cell->spawn_general_mob(zone, zone->level, quest.alien ? 1 : 0, 0);
  // The cell had no actor before the spawn, so the one read back here is the newcomer.
  ACTOR* person = cell->things[slot_actor].actor;
  person->name = quest.target_name;
  person->color = brightened_colour(person->color);
  if (quest.target.item) {
    // The id is stamped before copying so that the copy carries it too. The quest keeps its own
    // item, and whatever the person held in that slot is deleted first.
    quest.target.item->quest_id = quest.id;
    delete person->inventory[inv_quest_item];
    person->inventory[inv_quest_item] = new ITEM(*quest.target.item);
  } else if (!quest.target.f_exists()) {
    // With neither an item nor any other target, the person is the goal and bears the quest's id.
    person->quest_id = quest.id;
  }
  if (quest.kind == quest_talk) person->attitude = attitude_talk_target;
  return cell;
}

POSITION* place_lost_item(ZONE* zone, QUEST& quest) {
  POSITION* cell = find_interior_cell(zone, takes_lost_item);
  if (!cell) return nullptr;
  quest.target.item->quest_id = quest.id;
  // The ground gets its own copy, so the quest's item does not depend on the zone's lifetime.
  ITEM* copy = new ITEM(*quest.target.item);
  copy->x = cell->x;
  copy->y = cell->y;
  cell->things[first_ground_slot].set_item(copy);
  return cell;
}

POSITION* place_structure(ZONE* zone, QUEST& quest) {
  POSITION* cell = find_interior_cell(zone, takes_structure);
  if (cell) cell->set_land(*quest.target.position, false, false);
  return cell;
}

}  // namespace

bool friendly_town(const ZONE* zone) {
  // The rating must exceed 15; exactly 15 is not friendly.
  return zone->faction_rating > 15 && zone->zone_type == zone_town;
}

int brightened_colour(int colour) {
  // Capped per channel: 100 becomes 125, while 240 stops at 255 instead of overflowing.
  auto up = [](int c) { return std::min(255, c + 25); };
  return makecol16(up(getr16(colour)), up(getg16(colour)), up(getb16(colour)));
}

// A completely loaded zone keeps its values and is not generated. Neither is a stub above the
// surface, which matches no branch.
GenerationChoice choose_generation(int rc, int z, int kept_flora, int kept_biome) {
  GenerationChoice g;
  g.flora = kept_flora;
  g.biome = kept_biome;
  if (rc == load_missing) {
    g.generate = true;
    g.biome = rand() % 5;
    g.flora = z >= surface_z ? rand() % 4 : flora_underground;
  } else if (rc == load_stub && z == surface_z) {
    g.generate = g.keep = true;
    // Of 15 outcomes, 0 and 1 roll both biome and flora, 2 to 4 roll flora alone, and the other
    // ten keep what the stub inherited from its neighbour.
    const int m = rand() % 15;
    if (m <= 1) {
      g.biome = rand() % 5;
      g.flora = rand() % 4;
    } else if (m <= 4) {
      g.flora = rand() % 4;
    }
  } else if (rc == load_stub && z < surface_z) {
    g.generate = g.keep = true;
    // A stub written from the surface carries a surface flora, so it is replaced here.
    g.flora = flora_underground;
    if (rand() % 10 < 2) g.biome = rand() % 5;
  }
  return g;
}

int absence_units(int age_ticks, float last_visit) {
  // One unit per 1200 ticks, fraction dropped: age 5000 with a last visit at 2400 gives 2600
  // ticks, hence 2. A visit later than the age gives zero or less, which repopulate ignores.
  return static_cast<int>((static_cast<float>(age_ticks) - last_visit) * per_returning_mob);
}

POSITION& draw_interior_cell(ZONE* zone) {
  // Gives x from 1 to zone_width - 2, and likewise for y, so the border is never drawn.
  const int x = rand() % (zone_width - 2) + 1;
  const int y = rand() % (zone_height - 2) + 1;
  return zone->pos[x][y];
}

// Spawns the whole resulting population, not just m more: 5 with m = 3 and a maximum of 20 aims
// for 8. When m is zero or less, nothing changes and ruins get no leaders either.
int repopulate(ZONE* zone, int m) {
  if (m <= 0) return 0;
  // In 64 bits: a damaged file may hold any population.
  zone->population = static_cast<int>(
      std::min<long long>(static_cast<long long>(zone->population) + m, zone->max_population));
  int spawned = 0, rejected = 0;
  while (spawned < zone->population) {
    POSITION& cell = draw_interior_cell(zone);
    if (takes_native(cell)) {
      cell.spawn_general_mob(zone, zone->level, -1, 0);
      spawned++;
    } else if (++rejected == rejections_per_population_drop) {
      rejected = 0;
      zone->population--;
    }
  }
  // Leaders come on top of the population: they count in the result but not in zone->population.
  if (zone->zone_type == zone_ruins)
    for (int i = 0; i < ruins_leaders; i++)
      if (POSITION* cell = find_interior_cell(zone, takes_native)) {
        cell->spawn_general_mob(zone, zone->level, -1, 1);
        spawned++;
      }
  return spawned;
}

bool spawn_space_leader(ZONE* zone) {
  POSITION* cell = find_interior_cell(zone, takes_space_leader);
  if (!cell) return false;
  cell->spawn_general_mob(zone, zone->level, -1, 2);
  return true;
}

void place_quest_target(ZONE* zone, ACTOR* who, int x, int y, int z) {
  QUEST& quest = who->quest;
  if (quest.kind == quest_none || quest.placed) return;
  if (x != quest.zone_x || y != quest.zone_y || z != quest.zone_z) return;
  // The coin is tossed only when there is a cave. Moving the quest down leaves it unplaced, so
  // entering the cave level places it, and the surface test stops it sinking further.
  if (zone->has_cave && (rand() & 1) == 0 && quest.zone_z == surface_z) {
    add_message("TARGET UNDERGROUND", white);
    quest.zone_z--;
    show_map(quest.zone_x, quest.zone_y, quest.zone_z, quest_zone_centre_x, quest_zone_centre_y);
    locator_string = "Quest Zone";
    return;
  }
  int cx = quest_zone_centre_x, cy = quest_zone_centre_y;
  // A quest without a name or target needs no cell and is marked at the zone's centre.
  const bool has_target = !quest.target_name.empty() || quest.target.f_exists();
  POSITION* cell = nullptr;
  if (!quest.target_name.empty()) cell = place_quest_person(zone, quest);
  else if (quest.target.item) cell = place_lost_item(zone, quest);
  else if (quest.target.position) cell = place_structure(zone, quest);
  if (has_target && !cell) return;  // nowhere to put it yet: placed on a later entry
  if (cell) {
    cx = cell->x;
    cy = cell->y;
  }
  show_map(x, y, z, cx, cy);
  q_target_x = cx;
  q_target_y = cy;
  locator_string = "Latest Target Location";
  quest.placed = true;
}

void announce_zone(const ZONE* zone) {
  report_faction_rating(zone->faction_rating);
}

void play_zone_music(const ZONE* zone) {
  MIDI* tune;
  if (friendly_town(zone)) tune = music_friendly_town[rand() % 2];
  else if (zone->faction_rating < -15) tune = music_unfriendly[rand() % 2];
  else tune = music_neutral[rand() % 3];
  previous_music = tune;
  play_music(tune, true);
}

void ZONE::request_zone(ACTOR* who, int x, int y, int z, bool no_save, bool add_time) {
  last_zone_request = ZoneRequest{x, y, z, no_save, add_time};
  ++zone_requests;
  // The switch's saves belong together: a quit waits for the last of them,
  // and their folder reaches the disk once.
  FileWriteGroup saves;

  draw_loading_box();
  quest_limit = false;
  if (!no_save) {
    // Stamped before the save, so the next visit can measure the absence from it.
    last_visit = static_cast<float>(who->age_ticks);
    if (friendly_town(this)) {
      player_spawn_x = zone_x;
      player_spawn_y = zone_y;
    }
    save_zone(false, false);
    save_player_slot(Playing_Slot);
  }
  forget_targets_into_zone(who);
  reset();
  // Added after the old zone was stamped, so the jump counts as absence there as well as in the
  // zone being entered.
  if (add_time) who->age_ticks += respawn_time_jump;

  const int rc = load_zone(x, y, z, false, false);
  hline(screen, 270, 250, 275, white);
  control_brightness();
  // The members flora and biome now hold what the load left, not the previous zone's choice passed
  // along by the caller.
  const GenerationChoice g = choose_generation(rc, z, flora, biome);
  if (g.generate) create_zone(g.flora, g.biome, x, y, z, g.keep);
  hline(screen, 270, 250, 365, white);

  // Surface and cave zones regain natives by elapsed time; above the surface, only a newly created
  // zone gets its leader.
  if (z <= surface_z) repopulate(this, absence_units(who->age_ticks, last_visit));
  else if (rc == load_missing) spawn_space_leader(this);
  place_quest_target(this, who, x, y, z);

  redraw = 2;
  if (friendly_town(this)) {
    player_spawn_x = zone_x;
    player_spawn_y = zone_y;
  }
  // Runs even with no_save, which concerns the departure only, so the new terrain, inhabitants and
  // quest target are written.
  save_zone(false, false);
  announce_zone(this);
  if (option_music) play_zone_music(this);
  fight_music_playing = false;
}
