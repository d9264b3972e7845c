/*
 * Keeps one marked place, the locator, and a bookmark, and draws the two panels that show and
 * change them. show_map stores a new place and paints the nine zones around it into the map cache
 * once; locator_panel then copies that cache to the screen each frame, prints the place beside the
 * player's own and runs the key commands. quest_panel words the player's quest from a table by
 * kind, target and variant, and its commands send the quest's zones to the locator through the
 * same show_map. Both panels draw first and handle keys last, so a key's effect on them shows from
 * the next frame.
 */
#include "statusbar/locator_quest.h"

#include <allegro.h>
#include <memory>

#include "media/dirty_rect.h"
#include "media/input.h"
#include "media/sound.h"
#include "model/actor.h"
#include "model/item.h"
#include "model/messages.h"
#include "model/movement.h"
#include "model/position.h"
#include "model/world.h"
#include "model/zone.h"
#include "statusbar/command_rules.h"
#include "worldgen/zone_switch.h"

// show_map sets these five numbers together; the label is set apart, by whoever calls it, so a new
// caller must set locator_string too or the old label stays.
int locator_zone_x = 50000, locator_zone_y = 50000, locator_zone_z = 50000;
int locator_x = 40, locator_y = 25;
std::string locator_string = "N/A";
// Starts on the same place as the locator, so loading the bookmark before one was saved shows zone
// 50000, 50000, 50000 at cell 40, 25.
int bm_zone_x = 50000, bm_zone_y = 50000, bm_zone_z = 50000;
int bm_x = 40, bm_y = 25;

namespace {

const int surface_z = 50000;
// The cell marked when a zone is known but no exact cell in it: the friendly town, a quest zone
// seen from elsewhere and the return zone.
const int zone_centre_x = 40, zone_centre_y = 25;
const int marker_radius = 3;

// ---- Layout of the Locator panel ---------------------------------------------

const int MAP_SHOWN_X = 1510, MAP_SHOWN_Y = 402;
const int MAP_INFO_X = 1640, YOUR_INFO_X = 1780, INFO_Y = 402, INFO_STEP = 8;
const int HINT_X = 1756, HINT_Y = 415, UP_DOWN_X = 1761, UP_DOWN_Y = 425;
const int LABEL_Y = 437;
const int COMMAND_LEFT_X = 1640, COMMAND_RIGHT_X = 1780, COMMAND_Y = 448, COMMAND_SECOND_Y = 456;
const int BOOKMARK_X = 1640, BOOKMARK_COMMAND_X = 1740, BOOKMARK_Y = 467;

// ---- Layout of the Quest panel -------------------------------------------------

const int NO_QUEST_X = 1700, NO_QUEST_Y = 406, NO_QUEST_SECOND_Y = 426;
const int QUEST_X = 1500, DESCRIPTION_Y = 406, DESCRIPTION_SECOND_Y = 416;
const int DETECTION_Y = 426, KILLING_Y = 436, ZONE_Y = 446, REWARD_Y = 456, RETURN_Y = 466;
const int QUEST_COMMAND_X = 1880;
// One past the last row of Description::lines, so it must be handled before the table is indexed
// by variant.
const int variant_achieved = 3;

// Arrow glyphs of the game font by the sign of (dx, dy), y growing
// downwards: [dx + 1][dy + 1]. The middle entry is never shown.
const int arrow_glyphs[3][3] = {
    {149, 145, 148},  // west: north-west, west, south-west
    {143, 0, 144},    // north, -, south
    {147, 146, 150},  // east: north-east, east, south-east
};

// Gives -1, 0 or 1, which with 1 added is a valid index into arrow_glyphs whatever the distance.
int sign(int v) { return (v > 0) - (v < 0); }

// For dx 5 and dy -2 the signs are 1 and -1, so entry [2][0], glyph 147, north-east. Callers print
// "=" themselves when both are 0, since the middle entry is no glyph.
std::string arrow(int dx, int dy) {
  return std::string(1, static_cast<char>(arrow_glyphs[sign(dx) + 1][sign(dy) + 1]));
}

bool in_grid(int x, int y) { return x >= 0 && x < zone_width && y >= 0 && y < zone_height; }

// A null zone matches no place, so show_map can pass the live zone without testing it first.
bool is_zone(const ZONE* zone, int x, int y, int z) {
  return zone && zone->zone_x == x && zone->zone_y == y && zone->zone_z == z;
}

// rectfill includes both corners, hence the -1: without it the block would spill one pixel into
// its right and lower neighbours.
void black_block(int left, int top) {
  rectfill(buffer, left, top, left + MAP_BLOCK_W - 1, top + MAP_BLOCK_H - 1, 0);
}

// The marker stays inside the cache whatever the cell says.
void draw_marker() {
  // The clip rectangle belongs to the back buffer that everything else draws into, so it is kept
  // here and put back after the circle.
  int x1, y1, x2, y2;
  get_clip_rect(buffer, &x1, &y1, &x2, &y2);
  set_clip_rect(buffer, MAP_CACHE_X, MAP_CACHE_Y, MAP_CACHE_X + MAP_CACHE_W - 1,
                MAP_CACHE_Y + MAP_CACHE_H - 1);
  // Cells are halved as in draw_map_block: cell (40, 25) falls 20 pixels right and 12 down from
  // the centre block's corner, as 12.5 is cut to 12.
  circle(buffer, MAP_CENTRE_X + static_cast<int>(locator_x * 0.5),
         MAP_CENTRE_Y + static_cast<int>(locator_y * 0.5), marker_radius, C_Red);
  set_clip_rect(buffer, x1, y1, x2, y2);
}

}  // namespace

void draw_map_block(const ZONE& zone, int left, int top) {
  // Samples every second cell both ways, the last being (78, 48); something one cell wide on an
  // odd column or row does not appear on the map.
  for (int c = 0; c < MAP_BLOCK_W; c++)
    for (int r = 0; r < MAP_BLOCK_H; r++) putpixel(buffer, left + c, top + r, zone.pos[2 * c][2 * r].color);
}

// The map is a snapshot: later changes in the zones show up only when this runs again. The place
// is stored before any drawing, because the loop and the marker read it from the globals.
void show_map(int zone_x, int zone_y, int zone_z, int x, int y) {
  locator_zone_x = zone_x;
  locator_zone_y = zone_y;
  locator_zone_z = zone_z;
  locator_x = x;
  locator_y = y;
  // Without a back buffer (before start-up has made it) there is no cache to
  // draw into; the place is kept all the same.
  if (!buffer) return;

  // The zone the player stands in is drawn from memory, as it is now, and is not loaded again.
  const ZONE* live = player ? player->zone : nullptr;
  // One scratch zone for the saved neighbours, emptied (everything a load put
  // into its cells released) before the next load and released at the end. A
  // load that finds no file reads nothing, so nothing needs emptying after it.
  std::unique_ptr<ZONE> scratch;
  bool scratch_filled = false;
  for (int i = -1; i <= 1; i++)
    for (int j = -1; j <= 1; j++) {
      // Neighbours are wrapped before the comparison and the load, so a locator at the edge of the
      // world shows the zones it joins on to. The level is the same for all nine blocks.
      const int bx = wrap_zone_coordinate(locator_zone_x + i), by = wrap_zone_coordinate(locator_zone_y + j);
      const int left = MAP_CENTRE_X + MAP_BLOCK_W * i, top = MAP_CENTRE_Y + MAP_BLOCK_H * j;
      if (is_zone(live, bx, by, locator_zone_z)) {
        draw_map_block(*live, left, top);
        continue;
      }
      if (!scratch) scratch.reset(new ZONE);
      else if (scratch_filled) scratch->reset();
      const int found = scratch->load_zone(bx, by, locator_zone_z, false, true);
      // Every result but load_missing counts as filled, even one that is drawn black: a load that
      // stopped short may have put things into the cells, and they must be released before the
      // next load.
      scratch_filled = found != load_missing;
      if (found == load_complete)
        draw_map_block(*scratch, left, top);
      else
        black_block(left, top);
    }
  // Drawn after all nine blocks, since the circle can reach into a neighbouring block, which would
  // otherwise paint over part of it.
  draw_marker();
}

bool teleport_destination_fits(const POSITION& cell) { return cell.land >= 0 && !cell.has_hazard(); }

namespace {

// ---- Locator panel ----------------------------------------------------------------

void print_place(int x, int zone_x, int zone_y, int zone_z, int cell_x, int cell_y) {
  // The cell follows the zone as two digits: zone 50000 and cell 5 print as "X: 50000.05", so cell
  // 5 is not mistaken for cell 50.
  print_text(font2871, x, INFO_Y + INFO_STEP, C_Grey, text_of("X: %i.%02i", zone_x, cell_x));
  print_text(font2871, x, INFO_Y + 2 * INFO_STEP, C_Grey, text_of("Y: %i.%02i", zone_y, cell_y));
  print_text(font2871, x, INFO_Y + 3 * INFO_STEP, C_Grey, text_of("Z: %i", zone_z));
}

// Where the locator lies from the player: "=" when there, else an arrow from
// his cell (same zone, yellow) or from his zone (red, wrap-around not
// considered), and below it whether the locator lies down or up.
void direction_hint(const ZONE* here) {
  const int px = here->zone_x, py = here->zone_y, pz = here->zone_z;
  if (is_zone(here, locator_zone_x, locator_zone_y, locator_zone_z)) {
    // Within one zone the arrow compares cells; the zone arrow further down would have no
    // direction to give here.
    if (locator_x == player->x && locator_y == player->y)
      print_text(font2871, HINT_X, HINT_Y, C_Green, "=");
    else
      print_text(font2871, HINT_X, HINT_Y, C_Yellow, arrow(locator_x - player->x, locator_y - player->y));
    return;
  }
  // Reached with equal x and y only when the levels differ: "=" then means straight above or
  // below, and the word under it says which.
  if (locator_zone_x == px && locator_zone_y == py)
    print_text(font2871, HINT_X, HINT_Y, C_Green, "=");
  else
    print_text(font2871, HINT_X, HINT_Y, C_Red, arrow(locator_zone_x - px, locator_zone_y - py));
  // Smaller z is deeper: a locator on 49999 seen from 50000 prints "DWN".
  if (locator_zone_z != pz)
    print_centred(font2871, UP_DOWN_X, UP_DOWN_Y, C_Dark_Red, locator_zone_z < pz ? "DWN" : "UP");
}

// Tele(P)ort: 40 percent of the maximum health to the locator's cell, when
// there is that much to spare and the cell is known, walkable and harmless.
void locator_teleport() {
  // Taken before the move, so the amount tested is the amount paid. With a maximum of 100 the cost
  // is 40 and at least 41 health is needed, so that 1 is left.
  const float cost = 0.4f * max_health(player);
  if (player->hp - 1 < cost) {
    add_message("INSUFFICIENT HEALTH", C_White);
    return;
  }
  ZONE* here = player->zone;
  // Another zone is loaded into a temporary only to look at the one cell; for the player's own
  // zone the live cells are tested, as they stand now.
  if (!is_zone(here, locator_zone_x, locator_zone_y, locator_zone_z)) {
    std::unique_ptr<ZONE> there(new ZONE);
    if (there->load_zone(locator_zone_x, locator_zone_y, locator_zone_z, false, true) != load_complete) {
      add_message("UNKNOWN DESTINATION", C_White);
      return;
    }
    // A locator cell off the grid (a damaged link) is no destination either.
    if (!in_grid(locator_x, locator_y) || !teleport_destination_fits(there->pos[locator_x][locator_y])) {
      add_message("DESTINATION ERROR", C_White);
      return;
    }
  } else if (!in_grid(locator_x, locator_y) || !teleport_destination_fits(here->pos[locator_x][locator_y])) {
    add_message("DESTINATION ERROR", C_White);
    return;
  }
  // The temporary zone is gone before the zone switch makes room for the next.
  player->teleport(locator_zone_x, locator_zone_y, locator_zone_z, locator_x, locator_y, false);
  // Paid last: each refusal above returns before this and costs nothing.
  player->hp -= cost;
}

// U, A, O, F, P in this order; only the first one down counts, once per press.
void locator_commands() {
  // The order is the priority: with U and P both held, U is taken and P is ignored.
  static const int keys[] = {KEY_U, KEY_A, KEY_O, KEY_F, KEY_P};
  int down = 0;
  for (int k : keys)
    if (key[k]) {
      down = k;
      break;
    }
  // Called on frames with no key down as well, so the latch can see the release. All five keys
  // share it, so changing from one to another without letting go does not count as a new press.
  if (!latch_fires(latch_locator, down != 0)) return;
  const ZONE* here = player->zone;
  switch (down) {
    case KEY_U:
      show_map(here->zone_x, here->zone_y, here->zone_z, player->x, player->y);
      locator_string = "Latest Point";
      break;
    case KEY_A:
      // Saves the locator's place, not the player's. To bookmark where he stands, the point is
      // updated first. The label is not saved; loading puts "Bookmark" in its place.
      bm_zone_x = locator_zone_x;
      bm_zone_y = locator_zone_y;
      bm_zone_z = locator_zone_z;
      bm_x = locator_x;
      bm_y = locator_y;
      add_message("BOOKMARK LOCATION SAVED", C_White);
      break;
    case KEY_O:
      show_map(bm_zone_x, bm_zone_y, bm_zone_z, bm_x, bm_y);
      locator_string = "Bookmark";
      break;
    case KEY_F:
      // The town is looked up at the player's spawn zone on the surface level, whatever level he
      // is on.
      show_map(player_spawn_x, player_spawn_y, surface_z, zone_centre_x, zone_centre_y);
      locator_string = "Friendly Town";
      break;
    case KEY_P: locator_teleport(); break;
    default: break;
  }
}

// ---- Quest panel ------------------------------------------------------------------

// What the quest is about, as its description names it.
enum QuestTarget { target_held_item, target_person, target_lost_item, target_structure, target_none };

// The order of the tests decides: a name comes first, so a named quest with an item is about the
// item that person holds, and without one about the person. An unnamed quest with both an item and
// a position counts as a lost item.
QuestTarget quest_target(const QUEST& quest) {
  const bool named = !quest.target_name.empty();
  if (named) return quest.target.item ? target_held_item : target_person;
  if (quest.target.item) return target_lost_item;
  if (quest.target.position) return target_structure;
  return target_none;
}

// The two description lines of a quest kind, target and variant. Each line
// takes the values named in `takes`: p the person, i the item, s the
// structure (in that order in the line), "" none.
struct DescriptionLine {
  const char* format;
  // Must hold one letter for each %s of the format, in the same order, and two at most, as
  // description_text passes no more.
  const char* takes;
};
struct Description {
  int kind;
  QuestTarget target;  // target_none: any (the talk quests)
  // First index the variant, 0 to 2, second the upper or lower line.
  DescriptionLine lines[3][2];
};

// A kind and target pair without an entry, such as returning a person, gets no description; the
// rest of the panel is still drawn.
const Description descriptions[] = {
    {quest_destroy, target_held_item,
     {{{"%s stole a(n) %s", "pi"}, {"from our labs. Destroy it.", ""}},
      {{"A(n) %s has been detected in", "i"}, {"%s possestion. Destroy that item.", "p"}},
      {{"%s broke an important contract.", "p"}, {"His/her %s must be destroyed.", "i"}}}},
    {quest_destroy, target_person,
     {{{"%s is a dangerous fugitive.", "p"}, {"He/she must be neutralized.", ""}},
      {{"%s has a bounty.", "p"}, {"Kill him/her.", ""}},
      {{"%s is a traitor and a spy.", "p"}, {"Assasinate him/her.", ""}}}},
    {quest_destroy, target_lost_item,
     {{{"A(n) %s has been lost.", "i"}, {"Destroy it.", ""}},
      {{"We lost contact with an explorer.", ""}, {"He/she had a(n) %s; destroy it.", "i"}},
      {{"A(n) %s has been misplaced.", "i"}, {"Destroy it.", ""}}}},
    {quest_destroy, target_structure,
     {{{"A(n) illegal %s has", "s"}, {"been detected. Destroy it.", ""}},
      {{"A(n) %s is under", "s"}, {"construction. Neutralize this target.", ""}},
      {{"Resolve a zoning violation.", ""}, {"Destroy the %s.", "s"}}}},
    {quest_return, target_held_item,
     {{{"%s stole a(n) %s", "pi"}, {"from our stores. Return it.", ""}},
      {{"A(n) %s has been detected in", "i"}, {"%s possestion. Return that item.", "p"}},
      {{"%s broke a contract.", "p"}, {"His/her %s must be returned.", "i"}}}},
    {quest_return, target_lost_item,
     {{{"A(n) %s has been lost.", "i"}, {"Return it.", ""}},
      {{"We lost contact with an explorer.", ""}, {"He/she had a(n) %s; return it.", "i"}},
      {{"A(n) %s has been misplaced.", "i"}, {"Return it.", ""}}}},
    {quest_talk, target_none,
     {{{"%s has some information", "p"}, {"we need. Talk with him/her.", ""}},
      {{"Send this message to %s.", "p"}, {"Talk with him/her.", ""}},
      {{"We need a voice print of", ""}, {"%s. Talk with him/her.", "p"}}}},
};

// Refusing variants outside 0 to 2 here is what keeps the indexing in quest_description within the
// table. A talk quest matches on its kind alone, so what its target holds makes no difference.
const Description* description_of(const QUEST& quest) {
  if (quest.variant < 0 || quest.variant > 2) return nullptr;
  const QuestTarget target = quest_target(quest);
  for (const Description& d : descriptions)
    if (d.kind == quest.kind && (d.kind == quest_talk || d.target == target)) return &d;
  return nullptr;
}

// A letter whose target is not set gives an empty string, so the line is printed with a gap and no
// null pointer is followed.
std::string value_of(const QUEST& quest, char which) {
  switch (which) {
    case 'p': return quest.target_name;
    case 'i': return quest.target.item ? quest.target.item->name : std::string();
    case 's': return quest.target.position ? quest.target.position->name : std::string();
    default: return std::string();
  }
}

std::string description_text(const QUEST& quest, const DescriptionLine& line) {
  const std::string takes = line.takes;
  // A line that takes nothing is returned as it stands and does not go through the formatter.
  if (takes.empty()) return line.format;
  if (takes.size() == 1) return text_of(line.format, value_of(quest, takes[0]).c_str());
  // With "pi", "%s stole a(n) %s" gets the person's name, then the item's. The temporary strings
  // behind c_str() live until text_of has returned.
  return text_of(line.format, value_of(quest, takes[0]).c_str(), value_of(quest, takes[1]).c_str());
}

void quest_description(const QUEST& quest) {
  // Tested first, because description_of has no entry for this variant and the panel would
  // otherwise say nothing of the finished quest.
  if (quest.variant == variant_achieved) {
    print_text(font2871, QUEST_X, DESCRIPTION_Y, C_Green, "Quest completed! Return to Quest Bot");
    print_text(font2871, QUEST_X, DESCRIPTION_SECOND_Y, C_Green,
               text_of("at [X:%i][Y:%i][Z:%i]", quest.return_zone_x, quest.return_zone_y,
                       quest.return_zone_z));
    return;
  }
  const Description* d = description_of(quest);
  if (!d) return;
  const DescriptionLine(&lines)[2] = d->lines[quest.variant];
  print_text(font2871, QUEST_X, DESCRIPTION_Y, C_White, description_text(quest, lines[0]));
  print_text(font2871, QUEST_X, DESCRIPTION_SECOND_Y, C_White, description_text(quest, lines[1]));
}

void quest_terms(const QUEST& quest) {
  // Here and for killing, -1 stands for no limit; any other value prints the same warning, without
  // the number.
  if (quest.detection_limit == -1)
    print_text(font2871, QUEST_X, DETECTION_Y, C_Green, "You can be detected.");
  else
    print_text(font2871, QUEST_X, DETECTION_Y, C_Yellow, "Limit detection.");
  if (quest.kill_limit == -1)
    print_text(font2871, QUEST_X, KILLING_Y, C_Green, "You can kill freely.");
  else
    print_text(font2871, QUEST_X, KILLING_Y, C_Yellow, "Limit killing.");
  print_text(font2871, QUEST_X, ZONE_Y, C_Grey,
             text_of("Located in Zone [X:%i][Y:%i][Z:%i]", quest.zone_x, quest.zone_y, quest.zone_z));
  // A quest may have no reward item; its line is then left empty and the others keep their places.
  if (quest.reward)
    print_text(font2871, QUEST_X, REWARD_Y, C_Green,
               text_of("Reward: Level %i %s", quest.reward->level, quest.reward->name.c_str()));
  print_text(font2871, QUEST_X, RETURN_Y, C_Dark_Grey, "Return to quest bot when finished to complete quest.");
}

void quest_commands(QUEST& quest) {
  print_label(smallfont, QUEST_COMMAND_X, 405, "(C)ANCEL");
  print_label(smallfont, QUEST_COMMAND_X, 435, "LOCATOR:");
  print_label(smallfont, QUEST_COMMAND_X, 443, "TAR(G)ET");
  print_label(smallfont, QUEST_COMMAND_X, 451, "(R)ETURN");

  if (latch_fires(latch_cancel_quest, key[KEY_C])) {
    add_message("QUEST CANCELLED", C_Red);
    play_fail_sound();
    player->failed_quests += 1;
    // This makes quest_panel show its "no current quest" text from the next frame on. The quest's
    // zones are left as they are, so the locator keys below still have valid numbers in this
    // frame.
    quest.kind = quest_none;
    quest.id = -1;
  }

  // G and R share one latch, so going from one to the other needs a release between; G wins when
  // both are down.
  if (!latch_fires(latch_quest_locator, key[KEY_G] || key[KEY_R])) return;
  if (key[KEY_G]) {
    // The target's position is used just while the player is in the quest's zone; from elsewhere
    // the centre of that zone is marked instead, and the label says "Quest Zone".
    if (is_zone(player->zone, quest.zone_x, quest.zone_y, quest.zone_z)) {
      show_map(quest.zone_x, quest.zone_y, quest.zone_z, q_target_x, q_target_y);
      locator_string = "Latest Target Position";
      add_message("TARGET SHOWN IN LOCATOR", C_White);
    } else {
      show_map(quest.zone_x, quest.zone_y, quest.zone_z, zone_centre_x, zone_centre_y);
      locator_string = "Quest Zone";
      add_message("QUEST SHOWN IN LOCATOR", C_White);
    }
  } else {
    show_map(quest.return_zone_x, quest.return_zone_y, quest.return_zone_z, zone_centre_x, zone_centre_y);
    locator_string = "Quest Return Zone";
    add_message("RETURN ZONE IN LOCATOR", C_White);
  }
}

}  // namespace

void locator_panel() {
  // The panel needs a player standing in a zone: unlike show_map it reads both without a null
  // test.
  const ZONE* here = player->zone;
  // Source and destination are the same bitmap, which works because the cache, from x 1920, and
  // the shown map, x 1510 to 1629, do not overlap.
  blit(buffer, buffer, MAP_CACHE_X, MAP_CACHE_Y, MAP_SHOWN_X, MAP_SHOWN_Y, MAP_CACHE_W, MAP_CACHE_H);
  check_bounds(MAP_SHOWN_X, MAP_SHOWN_Y, MAP_SHOWN_X + MAP_CACHE_W, MAP_SHOWN_Y + MAP_CACHE_H, 1);

  print_text(font2871, MAP_INFO_X, INFO_Y, C_White, "--MAP INFO---");
  print_place(MAP_INFO_X, locator_zone_x, locator_zone_y, locator_zone_z, locator_x, locator_y);
  print_text(font2871, YOUR_INFO_X, INFO_Y, C_White, "--YOUR INFO--");
  print_place(YOUR_INFO_X, here->zone_x, here->zone_y, here->zone_z, player->x, player->y);
  direction_hint(here);
  print_text(font2871, MAP_INFO_X, LABEL_Y, C_Green, locator_string);

  print_label(font2871, COMMAND_LEFT_X, COMMAND_Y, "(U)pdate Point");
  print_label(font2871, COMMAND_LEFT_X, COMMAND_SECOND_Y, "(F)riendly Town");
  print_label(font2871, COMMAND_RIGHT_X, COMMAND_Y, "Tele(P)ort");
  print_text(font2871, COMMAND_RIGHT_X, COMMAND_SECOND_Y, C_Grey, "Costs 40% Health");
  print_text(font2871, BOOKMARK_X, BOOKMARK_Y, C_Grey, "Bookmark:");
  print_label(font2871, BOOKMARK_COMMAND_X, BOOKMARK_Y, "S(A)ve/L(O)ad");

  // Kept last because a teleport changes the player's zone and cell, while the lines above read
  // them through `here`.
  locator_commands();
}

void quest_panel() {
  // A reference to the player's own quest, not a copy, so that cancelling in quest_commands takes
  // effect on the player.
  QUEST& quest = player->quest;
  if (quest.kind == quest_none) {
    print_centred(font2871, NO_QUEST_X, NO_QUEST_Y, C_Grey, "You have no current quest.");
    print_centred(font2871, NO_QUEST_X, NO_QUEST_SECOND_Y, C_Grey, "You can request a quest from a quest bot.");
    return;
  }
  quest_description(quest);
  quest_terms(quest);
  quest_commands(quest);
}
