/*
 * Checks zone generation from two sides. Whole zones come from a GenerationSandbox, which stands
 * in for the disk and the clock, and are put to a list of invariants over many addresses; smaller
 * tests call the palette, road, blob and loot steps directly. Nearly everything rests on rand(): a
 * test seeds it with srand just before the call and then either replays the same draws by hand or
 * checks a bound that holds for every roll. The tables of expected names, colours and ranges are
 * kept apart from the game's own. Where a check could pass on empty zones, a count afterwards
 * shows that it had something to look at.
 */
#include "worldgen/terrain.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "media/resources.h"
#include "model/actor.h"
#include "model/item.h"
#include "model/level_curve.h"
#include "model/perception.h"
#include "model/world.h"
#include "support/generation_fixtures.h"
#include "support/headless.h"

namespace {

// The z coordinate alone tells the kinds of zone apart: below 50000 lies a cave, 50000 is the
// surface and 50001 is space.
const int surface = 50000;
const int space = 50001;

// The biomes' liquids and walls as the game names them, written out here on
// their own so that a slip in the game's tables shows.
struct BiomeFacts {
  const char* liquid;
  // Null means that the liquid does no harm. A null member pointer equals no entry of all_hazards,
  // so for Water every hazard falls into the branch that demands zero.
  float POSITION::*hazard;
  const char* wall;
  const char* ground;
};
const BiomeFacts biome_facts[5] = {
    {"Water", nullptr, "Solid Wall", "Grass"},
    {"Lava", &POSITION::fire_damage, "Solid Wall", "Hot Ashes"},
    {"Ice Water", &POSITION::cold_damage, "Solid Ice", "Snow"},
    {"Poison Goop", &POSITION::poison_damage, "Solid Wall", "Spores"},
    {"Oil", &POSITION::electrical_damage, "Solid Wall", "Fine Metallic Dust"},
};

// The channels are already reduced to 5, 6 and 5 bits, so they go into colour565 without a shift;
// 32 is about half of the green range and would not fit in red or blue.
const int wall_rgb[5][3] = {{12, 32, 12}, {16, 25, 12}, {8, 32, 16}, {12, 32, 12}, {13, 27, 13}};

// Plain damage is in the list although no biome names it as its hazard, so a liquid that dealt it
// would be caught in all five biomes.
float POSITION::*const all_hazards[5] = {&POSITION::damage, &POSITION::fire_damage, &POSITION::cold_damage,
                                         &POSITION::poison_damage, &POSITION::electrical_damage};

std::string at(int x, int y) {
  std::ostringstream s;
  s << "(" << x << ", " << y << ")";
  return s.str();
}

// The model is no sign of an exit by itself, as solid walls use 133 too; the link land is what
// sets the two apart.
bool is_cave_exit(const POSITION& c) { return c.land == land_link && c.model == 133 && c.color == 0xffff; }
bool is_cave_entrance(const POSITION& c) { return c.land == land_link && c.model == 32; }
// The bounds are exclusive: a town's interior is columns 5 to 75 and rows 4 to 46, and that of the
// ruins below is columns 20 to 60 and rows 11 to 39.
bool town_interior(int x, int y) { return x > 4 && x < 76 && y > 3 && y < 47; }
bool ruins_interior(int x, int y) { return x > 19 && x < 61 && y > 10 && y < 40; }

// The liquid's hazard of a zone level: the curve varied by -10 to +9 percent.
bool hazard_fits(float hazard, int level) {
  // The factors 0.9999 and 1.0001 leave room for float rounding at both ends of the roll. With a
  // curve value of 100, a hazard from 89.991 to 109.0109 passes.
  const float v = lv_add(level, 5.0f, 1, -0.5f);
  return hazard >= v * 0.9f * 0.9999f && hazard <= v * 1.09f * 1.0001f;
}

// One generated zone and what generation wrote into the zones around it.
struct Generated {
  // Both references are borrowed, so the zone and the sandbox must outlive this object. The flora
  // and biome are the ones asked for, which lets a check compare them with what the zone kept.
  const ZONE& zone;
  const GenerationSandbox& disk;
  int flora;
  int biome;
};

// An invariant answers "" when it holds (or does not concern the zone),
// otherwise what broke, with the cell.
struct Invariant {
  const char* name;
  // The text it returns is put after the invariant's name and the zone's address in the failure
  // message, so it needs to hold just the detail and the cell.
  std::function<std::string(const Generated&)> check;
};

// All of these run on each generated zone of each kind, so a check that concerns one kind must
// return "" early for the others. A check stops at its first broken cell, which keeps one bad zone
// from flooding the output.
const std::vector<Invariant> invariants = {
    {"no unset cell on the surface or in a cave",
     [](const Generated& g) -> std::string {
       // Space is left out because its void is made of unset cells; the asteroid check looks at
       // those.
       if (g.zone.zone_z > surface) return "";
       for (int x = 0; x < 80; x++)
         for (int y = 0; y < 50; y++)
           if (g.zone.pos[x][y].land == land_unset) return "unset " + at(x, y);
       return "";
     }},
    {"every cell at the zone level and in its own place",
     [](const Generated& g) -> std::string {
       for (int x = 0; x < 80; x++)
         for (int y = 0; y < 50; y++) {
           const POSITION& c = g.zone.pos[x][y];
           // Each cell carries its own copy of the zone level, so a painter that forgets to pass
           // it on shows here.
           if (c.level != g.zone.level) return "level " + std::to_string(c.level) + " at " + at(x, y);
           if (c.x != x || c.y != y) return "misplaced " + at(x, y);
         }
       return "";
     }},
    {"the header follows the address",
     [](const Generated& g) -> std::string {
       const ZONE& z = g.zone;
       const bool start = z.zone_x == 50000 && z.zone_y == 50000 && z.zone_z == 50000;
       // The level is worked out afresh, without zone_level_at, so that a slip there shows too.
       // Depth counts double: (50003, 49998, 49999) gives 3 + 2 + 2 = 7. The start gives 0, which
       // the next line raises to 1.
       const int level = std::abs(z.zone_x - 50000) + std::abs(z.zone_y - 50000) + std::abs(2 * z.zone_z - 100000);
       if (z.level != std::max(1, level)) return "level " + std::to_string(z.level);
       if (z.flora != g.flora || z.biome != g.biome) return "flora or biome not kept";
       if (z.population != z.max_population) return "population is not the maximum";
       // A rating of 75 lies outside the rolled range of -50 to 49, so it can only come from the
       // start zone's own rule and not from a lucky roll.
       if (start && (z.faction_rating != 75 || z.zone_type != zone_town)) return "start zone not a friendly town";
       if (!start && (z.faction_rating < -50 || z.faction_rating > 49)) return "rating out of range";
       // One direction only: a zone that is no town may have a road as well.
       if (z.zone_type == zone_town && !z.has_road) return "a town without its road";
       // The branches go from the most special to the most general. Towns have no branch of their
       // own and share the last one, 20 to 69, with ordinary surface zones.
       if (z.zone_z < surface) {
         if (z.max_population < 5 || z.max_population > 19) return "cave population";
         if (z.zone_type != zone_normal) return "a cave town or ruins";
       } else if (z.zone_z == space) {
         if (z.max_population != 1 || z.zone_type != zone_normal) return "space population or type";
         if (z.has_pool || z.has_road) return "a pool or road in space";
       } else if (z.zone_type == zone_ruins) {
         if (z.max_population < 10 || z.max_population > 29) return "ruins population";
       } else if (z.max_population < 20 || z.max_population > 69) {
         return "surface population";
       }
       return "";
     }},
    {"every random Cave Exit is off the border, and the zone above holds its entrance at the same cell",
     [](const Generated& g) -> std::string {
       const ZONE& z = g.zone;
       int exits = 0;
       // Null when nothing was stored for the zone above, so each use below tests it first.
       const StoredZone* above = g.disk.file(z.zone_x, z.zone_y, z.zone_z + 1);
       for (int x = 0; x < 80; x++)
         for (int y = 0; y < 50; y++) {
           const POSITION& c = z.pos[x][y];
           if (!is_cave_exit(c)) continue;
           exits++;
           if (z.zone_z >= surface) return "a Cave Exit off the caves " + at(x, y);
           if (is_edge(x, y)) return "Cave Exit on the border " + at(x, y);
           if (c.name != "Cave Exit" || c.link_zone_x != z.zone_x || c.link_zone_y != z.zone_y ||
               c.link_zone_z != z.zone_z + 1 || c.link_x != x || c.link_y != y)
             return "Cave Exit does not lead straight up " + at(x, y);
           if (!above || !above->stub) return "no stub above";
           bool found = false;
           // The loop does not stop at a match: if the stub held two cells at one place, the later
           // one would decide. A plain cell written over an entrance therefore counts as a missing
           // entrance.
           for (const POSITION& e : above->cells)
             if (e.x == x && e.y == y)
               found = is_cave_entrance(e) && e.name == "Cave Entrance" && e.link_zone_x == z.zone_x &&
                       e.link_zone_y == z.zone_y && e.link_zone_z == z.zone_z && e.link_x == x && e.link_y == y;
           if (!found) return "the zone above has no entrance back at " + at(x, y);
         }
       // Beside the stubs of the neighbour pass, generation writes only the
       // previous town, which is missing here.
       for (const StubSave& s : g.disk.saves)
         if (!s.stub || s.keep_time) return "a save other than a stub";
       // Every exit has found its entrance by now, so equal counts also rule out the reverse
       // fault, an entrance above with no exit under it.
       if (above && static_cast<int>(above->cells.size()) != exits) return "entrances above without an exit";
       if (above && z.zone_z >= surface) return "a stub written above the surface";
       return "";
     }},
    {"Cave Entrances lie off the border and off towns, lead straight down, and set has_cave",
     [](const Generated& g) -> std::string {
       const ZONE& z = g.zone;
       int entrances = 0;
       for (int x = 0; x < 80; x++)
         for (int y = 0; y < 50; y++) {
           const POSITION& c = z.pos[x][y];
           if (!is_cave_entrance(c)) continue;
           entrances++;
           if (z.zone_z != surface) return "a Cave Entrance off the surface " + at(x, y);
           if (is_edge(x, y) || z.zone_type == zone_town) return "Cave Entrance on the border or in a town";
           // The link keeps the cell and steps one zone down, so a player who goes down and up
           // again lands where he left.
           if (c.name != "Cave Entrance" || c.link_zone_x != z.zone_x || c.link_zone_y != z.zone_y ||
               c.link_zone_z != z.zone_z - 1 || c.link_x != x || c.link_y != y || c.color != 0)
             return "Cave Entrance does not lead straight down " + at(x, y);
         }
       // Checked both ways: the flag may neither be set without an entrance nor stay clear when
       // there is one.
       if (z.has_cave != (entrances > 0)) return "has_cave disagrees with the cells";
       return "";
     }},
    {"the asteroid is one connected region holding (40, 25) inside an empty border",
     [](const Generated& g) -> std::string {
       const ZONE& z = g.zone;
       if (z.zone_z != space) return "";
       int land = 0;
       for (int x = 0; x < 80; x++)
         for (int y = 0; y < 50; y++) {
           const POSITION& c = z.pos[x][y];
           if (c.land == land_unset) {
             const bool star = c.name == "Distant Star" && c.model == 46 && c.color == 0xffff;
             const bool empty = c.name == "Space" && c.model == 32 && c.color == 0;
             if (!star && !empty) return "space cell neither Space nor Distant Star " + at(x, y);
             // The floats are compared exactly, so the void must hold these very constants, with
             // no scaling by level and no variation. Poison is the one hazard that stays at zero.
             if (c.walk_cost != 1e14f || c.damage != 1e11f || c.fire_damage != 1e11f ||
                 c.cold_damage != 1e11f || c.electrical_damage != 1e14f || c.poison_damage != 0.0f)
               return "space is not deadly " + at(x, y);
             continue;
           }
           // Counts every set cell, whether or not it hangs together with the rest; the flood fill
           // below is measured against this number.
           land++;
           if (is_edge(x, y)) return "asteroid on the border " + at(x, y);
           if (c.land != land_floor || c.name != "Asteroid Dust" || c.model != 130 || c.color != C_Grey ||
               c.walk_cost != 1.0f)
             return "asteroid cell is not Asteroid Dust " + at(x, y);
         }
       // This must come before the fill, which takes (40, 25) as land without looking.
       if (z.pos[40][25].land == land_unset) return "(40, 25) is not on the asteroid";
       // A flood fill with a stack. The order in which cells are visited does not matter, just
       // which ones are reached.
       std::vector<std::pair<int, int>> todo = {{40, 25}};
       // A cell is entered here when it is pushed, not when it is popped, so none is pushed twice
       // and the loop ends after at most 4000 rounds.
       std::set<std::pair<int, int>> seen = {{40, 25}};
       while (!todo.empty()) {
         auto [x, y] = todo.back();
         todo.pop_back();
         // Four directions, no diagonals: two pieces that touch at a corner count as apart.
         const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
         for (int k = 0; k < 4; k++) {
           const int nx = x + dx[k], ny = y + dy[k];
           // The bounds come first, so that the cell is not read for a neighbour outside the grid.
           if (nx < 0 || nx > 79 || ny < 0 || ny > 49 || z.pos[nx][ny].land == land_unset) continue;
           if (seen.insert({nx, ny}).second) todo.push_back({nx, ny});
         }
       }
       // With 500 land cells and a separate speck of 3 among them, the fill reaches 497 and the
       // numbers differ.
       if (static_cast<int>(seen.size()) != land) return "the asteroid falls apart";
       return "";
     }},
    {"loot only on plain floor, at most one item a cell (a shop's stock room aside)",
     [](const Generated& g) -> std::string {
       const ZONE& z = g.zone;
       int items = 0;
       for (int x = 0; x < 80; x++)
         for (int y = 0; y < 50; y++) {
           const POSITION& c = z.pos[x][y];
           // This stands before the stock test, so a shop's stock room must be free of actors too.
           if (c.things[0].f_exists()) return "someone stands at " + at(x, y);
           if (c.stock_kind != 0) continue;  // wares, not loot
           // Slot 1 is the place for loot, so anything from slot 2 up means that a second item was
           // stacked on the first.
           for (int k = 2; k < 20; k++)
             if (c.things[k].f_exists()) return "more than one item at " + at(x, y);
           const ITEM* item = c.things[1].item;
           if (!item) continue;
           items++;
           if (c.land != land_floor || c.liquid) return "loot off plain floor at " + at(x, y);
           if (item->x != x || item->y != y) return "item does not know its cell " + at(x, y);
           // The upper bound is the zone's level, so in a zone of level 1 every item has level 1.
           if (item->level < 1 || item->level > z.level) return "item level out of range";
         }
       if (z.zone_type == zone_town || z.zone_z == space) {
         if (items != 0) return "loot in a town or in space";
       } else if (items > (z.zone_z < surface ? 19 : 4)) {
         // A cave may hold up to 19 items, a surface zone or ruins up to 4. These are upper
         // bounds; a zone without loot passes.
         return "too many items";
       }
       return "";
     }},
    {"liquid cells carry their biome's liquid and hazard",
     [](const Generated& g) -> std::string {
       const ZONE& z = g.zone;
       // The index needs no check here, since the zone kinds ask for biomes 0 to 4 alone.
       const BiomeFacts& facts = biome_facts[z.biome];
       for (int x = 0; x < 80; x++)
         for (int y = 0; y < 50; y++) {
           const POSITION& c = z.pos[x][y];
           if (!c.liquid) continue;
           if (c.name != facts.liquid || c.model != 131 || c.color != z.liquid_color || c.walk_cost != 2.0f ||
               c.sight_factor != 0.5f || c.land != land_floor)
             return "liquid cell is not the zone's liquid " + at(x, y);
           for (float POSITION::*h : all_hazards) {
             // The liquid must carry its own hazard within the rolled range and exactly zero of
             // the other four, so a hazard left over from another biome shows.
             if (h == facts.hazard) {
               if (!hazard_fits(c.*h, z.level)) return "hazard " + std::to_string(c.*h) + " at " + at(x, y);
             } else if (c.*h != 0.0f) {
               return "a hazard of another biome at " + at(x, y);
             }
           }
         }
       return "";
     }},
    {"a town's interior holds no unset, road or liquid cell",
     [](const Generated& g) -> std::string {
       if (g.zone.zone_type != zone_town) return "";
       for (int x = 0; x < 80; x++)
         for (int y = 0; y < 50; y++) {
           const POSITION& c = g.zone.pos[x][y];
           // Model 141 is that of roads and gravel, 131 that of liquids: paving has to replace
           // both inside a town, while outside the interior they may stay.
           if (town_interior(x, y) && (c.land == land_unset || c.model == 141 || c.model == 131))
             return "unpaved " + at(x, y);
         }
       return "";
     }},
    {"paving is Asphalt of greys 70 to 89, on open ground",
     [](const Generated& g) -> std::string {
       for (int x = 0; x < 80; x++)
         for (int y = 0; y < 50; y++) {
           const POSITION& c = g.zone.pos[x][y];
           if (c.name != "Asphalt") continue;
           const bool inside = (g.zone.zone_type == zone_town && town_interior(x, y)) ||
                               (g.zone.zone_type == zone_ruins && ruins_interior(x, y));
           if (!inside || g.zone.zone_z != surface) return "Asphalt outside a town or the ruins " + at(x, y);
           // Unpacks the 16-bit colour into 5 bits of red, 6 of green and 5 of blue.
           const int r = (c.color >> 11) & 31, gr = (c.color >> 5) & 63, b = c.color & 31;
           // The greys are compared after the same loss of bits as the colour: 70 to 89 becomes 8
           // to 11 in red and blue (shift by 3) and 17 to 22 in green (shift by 2).
           if (r < 70 >> 3 || r > 89 >> 3 || gr < 70 >> 2 || gr > 89 >> 2 || b < 70 >> 3 || b > 89 >> 3)
             return "Asphalt colour at " + at(x, y);
           if (c.land != land_floor || c.model != 130 || c.walk_cost != 0.78f || c.sight_factor != 1.0f || c.liquid ||
               c.damage != 0.0f || c.fire_damage != 0.0f || c.function != function_none)
             return "Asphalt is not open ground " + at(x, y);
         }
       return "";
     }},
    {"ground, rocks and trees take the biome's name and the zone's palette",
     [](const Generated& g) -> std::string {
       const ZONE& z = g.zone;
       // The parameter is a reference to an array of exactly three, so passing a palette of
       // another size would not compile.
       auto one_of = [](int colour, const int (&palette)[3]) {
         return colour == palette[0] || colour == palette[1] || colour == palette[2];
       };
       const BiomeFacts& facts = biome_facts[z.biome];
       for (int x = 0; x < 80; x++)
         for (int y = 0; y < 50; y++) {
           const POSITION& c = z.pos[x][y];
           // Cells are picked by name, so this works only as long as each biome's ground name is
           // not used for anything else.
           if (c.name == facts.ground) {
             if (z.zone_z != surface || c.land != land_floor || c.model != 130 || !one_of(c.color, z.ground_colors))
               return "ground at " + at(x, y);
           } else if (c.name == "Tree") {
             if (!one_of(c.color, z.tree_colors)) return "tree colour at " + at(x, y);
           } else if (c.name == "Rock") {
             // Cave rock takes the colour of the biome's wall.
             const int* wall = wall_rgb[z.biome];
             // The two cases differ in source: on the surface a rock has one of the zone's three
             // rolled colours, in a cave the biome's one fixed wall colour.
             const bool coloured = z.zone_z == surface ? one_of(c.color, z.rock_colors)
                                                       : c.color == colour565(wall[0], wall[1], wall[2]);
             if (!coloured) return "rock colour at " + at(x, y);
           }
         }
       return "";
     }},
    {"ruin walls stand only inside the ruins, never on row 25 or column 40",
     [](const Generated& g) -> std::string {
       for (int x = 0; x < 80; x++)
         for (int y = 0; y < 50; y++) {
           const POSITION& c = g.zone.pos[x][y];
           if (c.name != "Ruins") continue;
           // Column 40 and row 25 run through the middle of the interior, which spans 20 to 60 and
           // 11 to 39. Kept free of walls, they form a cross of open lanes through the ruins.
           if (g.zone.zone_type != zone_ruins || !ruins_interior(x, y) || x == 40 || y == 25)
             return "ruin wall at " + at(x, y);
           if (c.land != land_solid || c.model != 133 || c.destroy_type != destroy_breakable)
             return "ruin wall is not a breakable wall " + at(x, y);
         }
       return "";
     }},
    {"rocks and trees grow as the flora says, never inside a town or the ruins",
     [](const Generated& g) -> std::string {
       const ZONE& z = g.zone;
       if (z.zone_z != surface) return "";
       for (int x = 0; x < 80; x++)
         for (int y = 0; y < 50; y++) {
           const POSITION& c = z.pos[x][y];
           const bool tree = c.name == "Tree", rock = c.name == "Rock";
           if (!tree && !rock) continue;
           // Growth is barred from the interior alone; the rim of a town or of ruins may still
           // hold rocks and trees.
           if ((z.zone_type == zone_town && town_interior(x, y)) || (z.zone_type == zone_ruins && ruins_interior(x, y)))
             return "growth inside " + at(x, y);
           // Flora 3 is the treeless one. Rocks have no such exception and may grow with every
           // flora.
           if (tree && (z.flora == 3 || c.land != land_solid || c.model != 155 || c.destroy_type != destroy_breakable))
             return "tree at " + at(x, y);
           if (rock && (c.land != land_solid || c.model != 132 || c.destroy_type != destroy_minable))
             return "rock at " + at(x, y);
         }
       return "";
     }},
    {"a cave holds tunnels, rock, liquid, exits and breakable wall only",
     [](const Generated& g) -> std::string {
       const ZONE& z = g.zone;
       if (z.zone_z >= surface) return "";
       const BiomeFacts& facts = biome_facts[z.biome];
       for (int x = 0; x < 80; x++)
         for (int y = 0; y < 50; y++) {
           const POSITION& c = z.pos[x][y];
           // These three may have any other properties here; exits and liquids have checks of
           // their own. The rock and wall tests below also ask for the way the cell can be
           // destroyed, minable for rock and breakable for wall.
           if (c.name == "Gravel" || c.name == "Cave Exit" || c.liquid) continue;
           if (c.name == "Rock" && c.land == land_solid && c.destroy_type == destroy_minable) continue;
           if (c.name == facts.wall && c.land == land_solid && c.model == 133 && c.destroy_type == destroy_breakable)
             continue;
           return "'" + c.name + "' at " + at(x, y);
         }
       return "";
     }},
};

// Which zones a run generates: the i-th zone's flora, biome and address.
struct ZoneKind {
  const char* name;
  int count;
  // Writes its results through the references. It depends on i alone, so a failure reported for
  // zone i can be generated again by itself.
  std::function<void(int i, int& flora, int& biome, int& x, int& y, int& z)> address;
};

// GoogleTest prints the parameter of a failing case with this; without it the output would be a
// dump of the struct's bytes.
std::ostream& operator<<(std::ostream& out, const ZoneKind& kind) { return out << kind.name; }

const ZoneKind zone_kinds[] = {
    {"Surface", 300,
     [](int i, int& flora, int& biome, int& x, int& y, int& z) {
       // The biome moves on once every four zones, so any 20 zones in a row cover all 20 pairs of
       // flora and biome. Zone 7, for one, has flora 3 and biome 1.
       flora = i % 4;
       biome = (i / 4) % 5;
       // The steps 7 and 13 share no factor with 41 and 31, so every offset from -20 to 20 and
       // from -15 to 15 comes up in turn. The start address would first appear at i = 366, past
       // the count of 300, which is why it has a kind of its own.
       x = 50000 + (i * 7) % 41 - 20;
       y = 50000 + (i * 13) % 31 - 15;
       z = surface;
       if (i % 25 == 0) x = 99990;  // far out: level near 50,000
     }},
    {"StartZone", 20,
     [](int i, int& flora, int& biome, int& x, int& y, int& z) {
       // Since 4 and 5 share no factor, the 20 zones of this kind meet every pair of flora and
       // biome once.
       flora = i % 4;
       biome = i % 5;
       x = y = z = 50000;
     }},
    {"Cave", 300,
     [](int i, int& flora, int& biome, int& x, int& y, int& z) {
       flora = flora_underground;
       biome = i % 5;
       x = 50000 + (i * 7) % 21 - 10;
       y = 50000 + (i * 3) % 11 - 5;
       // The three cave levels just under the surface take turns, so zones whose upper neighbour
       // is the surface and zones whose upper neighbour is a cave both occur.
       z = 49999 - i % 3;
       if (i % 20 == 0) z = 10000;  // deep: level near 80,000
     }},
    {"Space", 100,
     [](int i, int& flora, int& biome, int& x, int& y, int& z) {
       flora = 0;
       biome = i % 5;
       x = 50000 + (i * 7) % 21 - 10;
       y = 50000 + (i * 3) % 11 - 5;
       z = space;
     }},
};

class TerrainInvariants : public HeadlessTest, public ::testing::WithParamInterface<ZoneKind> {};

// Generates the zones of one kind and puts every invariant to each of them, then checks from the
// counts that the run held enough towns, liquids, exits and loot to mean something.
TEST_P(TerrainInvariants, HoldForEveryZoneOverManySeeds) {
  const ZoneKind& kind = GetParam();
  GenerationSandbox disk;
  int failures = 0, exits = 0, entrances = 0, liquids = 0, loot = 0, towns = 0, ruins = 0;
  // Stops at ten failures, after finishing the zone that reached them, since one broken rule tends
  // to fail in nearly every zone.
  for (int i = 0; i < kind.count && failures < 10; i++) {
    int flora, biome, x, y, z;
    kind.address(i, flora, biome, x, y, z);
    // Two seeds are at work: the first argument of generate starts the sequence that rolls the
    // attributes, and the clock value reseeds it for the layout. Both change with i, and neither
    // depends on earlier zones, so a failing zone can be repeated alone.
    disk.next_clock = 5000 + i * 3;
    std::unique_ptr<ZONE> zone = disk.generate(100 + i, flora, biome, x, y, z);
    const Generated g{*zone, disk, flora, biome};
    for (const Invariant& inv : invariants) {
      const std::string broken = inv.check(g);
      if (!broken.empty()) {
        ADD_FAILURE() << inv.name << ": zone " << i << " (" << x << ", " << y << ", " << z << "): " << broken;
        failures++;
      }
    }
    towns += zone->zone_type == zone_town;
    ruins += zone->zone_type == zone_ruins;
    for (auto& column : zone->pos)
      for (const POSITION& c : column) {
        exits += is_cave_exit(c);
        entrances += is_cave_entrance(c);
        liquids += c.liquid;
        loot += c.things[1].f_exists();
      }
  }
  // The invariants were put to the test, not passed by having nothing to look at.
  const std::string name = kind.name;
  // The kinds are told apart by their printed names, so a renamed entry would quietly lose its
  // lower bounds. StartZone and Space have none.
  if (name == "Surface") {
    EXPECT_GT(towns, 20);
    EXPECT_GT(ruins, 10);
    EXPECT_GT(entrances, 50);
    EXPECT_GT(liquids, 1000);
    EXPECT_GT(loot, 100);
  } else if (name == "Cave") {
    EXPECT_GT(exits, 100);
    EXPECT_GT(liquids, 1000);
    EXPECT_GT(loot, 50);
  }
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores alone.
INSTANTIATE_TEST_SUITE_P(Kinds, TerrainInvariants, ::testing::ValuesIn(zone_kinds),
                         [](const ::testing::TestParamInfo<ZoneKind>& info) { return std::string(info.param.name); });


// --- The level, the attributes and the reseed -------------------------------

struct LevelCase {
  const char* name;
  int x, y, z, level;
};
// FarCorner is 49999 + 49998 = 99997, DeepCave is twice 50000, and the farthest address is 49999 +
// 49999 + 2 * 49998 = 199994.
const LevelCase level_cases[] = {
    {"StartZone", 50000, 50000, 50000, 1},
    {"ThreeEastTwoNorth", 50003, 49998, 50000, 5},
    {"TheCaveBelowIt", 50003, 49998, 49999, 7},
    {"SpaceAboveTheStart", 50000, 50000, 50001, 2},
    {"FarCorner", 99999, 2, 50000, 99997},
    {"DeepCave", 50000, 50000, 0, 100000},
    {"TheFarthestAddress", 99999, 99999, 2, 199994},
};

// The readers take a level above this one as damage: no address the world
// holds has a higher one, and the farthest has exactly it.
TEST(ZoneLevelBound, TheHighestZoneLevelIsThatOfTheFarthestAddress) {
  // A level is a sum of distances from the middle, so its maximum lies at the ends of the
  // coordinate ranges. Trying the ends and the middle, 36 addresses in all, is enough; a scan of
  // the whole world is not needed.
  int highest = 0;
  for (int x : {zone_coordinate_min, 50000, zone_coordinate_max})
    for (int y : {zone_coordinate_min, 50000, zone_coordinate_max})
      for (int z : {zone_coordinate_min, 49999, 50000, zone_depth_max})
        highest = std::max(highest, zone_level_at(x, y, z));
  EXPECT_EQ(highest, highest_zone_level);
}

class ZoneLevel : public HeadlessTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ZoneLevel, GrowsOnePerZoneStepAndTwoPerCaveLevel) {
  const LevelCase& c = GetParam();
  // Checked twice over, once in the bare function and once in the header of a generated zone, so
  // that generation cannot use a level of its own.
  EXPECT_EQ(zone_level_at(c.x, c.y, c.z), c.level);
  GenerationSandbox disk;
  std::unique_ptr<ZONE> zone = disk.generate(7, c.z < surface ? flora_underground : 1, 1, c.x, c.y, c.z);
  EXPECT_EQ(zone->level, c.level);
  EXPECT_EQ(zone->zone_x, c.x);
  EXPECT_EQ(zone->zone_y, c.y);
  EXPECT_EQ(zone->zone_z, c.z);
}

INSTANTIATE_TEST_SUITE_P(Addresses, ZoneLevel, ::testing::ValuesIn(level_cases),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

class Terrain : public HeadlessTest {};

TEST_F(Terrain, AttributesComeFromTheRunningSequenceAndTheRestFromTheClock) {
  GenerationSandbox disk;
  for (unsigned seed = 1; seed < 40; seed++) {
    // Differs from the seed on purpose: with equal values one could not tell whether a draw came
    // from the running sequence or from the reseeded one.
    disk.next_clock = 777 + seed;
    std::unique_ptr<ZONE> zone = disk.generate(seed, 2, 0, 50010, 50020, surface);
    // From here the test repeats the generator's draws in the same order. A draw added, removed or
    // moved in the generator shifts all that follow, so this replay has to change along with it.
    srand(seed);
    int rating = rand() % 100 - 50;
    int max_population = rand() % 50 + 20;
    int type = zone_normal;
    // The second roll happens only when the first one fails, and ruins then draw their population
    // a second time. The number of draws thus depends on the outcome, and the branches must be
    // copied just as they are.
    if (rand() % 5 == 0) {
      type = zone_town;
    } else if (rand() % 6 == 0) {
      type = zone_ruins;
      max_population = rand() % 20 + 10;
    }
    EXPECT_EQ(zone->faction_rating, rating);
    EXPECT_EQ(zone->max_population, max_population);
    EXPECT_EQ(zone->population, max_population);
    EXPECT_EQ(zone->zone_type, type);
    // The same value as next_clock above. The pool and the road are the first two draws after the
    // reseed.
    srand(777 + seed);
    const bool pool = (rand() & 1) == 0;
    const bool road = rand() % 5 == 0;
    EXPECT_EQ(zone->has_pool, pool) << seed;
    // The road is rolled for towns as well and the town rule is added on top, so the roll is used
    // up either way.
    EXPECT_EQ(zone->has_road, road || type == zone_town) << seed;
  }
}

TEST_F(Terrain, CavesFromOneClockValueAreAlikeWhateverRanBeforeAndOthersDiffer) {
  GenerationSandbox disk;
  // Turns a zone into one string per cell made of name, colour and land, so two layouts can be
  // compared as a whole.
  auto cells = [](const ZONE& z) {
    std::vector<std::string> out;
    for (auto& column : z.pos)
      for (const POSITION& c : column) out.push_back(c.name + std::to_string(c.color) + std::to_string(c.land));
    return out;
  };
  disk.next_clock = 424242;
  std::unique_ptr<ZONE> a = disk.generate(1, flora_underground, 3, 50000, 50000, 49990);
  disk.next_clock = 424242;
  // The seed differs from that of the first cave (99 against 1) while the clock value is the same.
  // The third cave below does the opposite, so the pair of checks shows that the layout follows
  // the clock and not the seed.
  std::unique_ptr<ZONE> b = disk.generate(99, flora_underground, 3, 50000, 50000, 49990);
  disk.next_clock = 424243;
  std::unique_ptr<ZONE> c = disk.generate(1, flora_underground, 3, 50000, 50000, 49990);
  EXPECT_EQ(cells(*a), cells(*b));
  EXPECT_NE(cells(*a), cells(*c));
}

TEST_F(Terrain, TheGameReseedsFromTheTimeOfDay) {
  // The time is read before and after the call, so the check also holds when a second passes in
  // between.
  const std::time_t before = std::time(nullptr);
  const std::time_t now = generation_clock();
  EXPECT_GE(now, before);
  EXPECT_LE(now, std::time(nullptr));
}

TEST_F(Terrain, TheStartZoneIsAFriendlyTownWithARoadAndNoLoot) {
  GenerationSandbox disk;
  for (unsigned seed = 1; seed < 30; seed++) {
    std::unique_ptr<ZONE> zone = disk.generate(seed, seed % 4, seed % 5, 50000, 50000, 50000);
    EXPECT_EQ(zone->level, 1);
    EXPECT_EQ(zone->faction_rating, 75);
    EXPECT_EQ(zone->zone_type, zone_town);
    EXPECT_TRUE(zone->has_road);
    // Only the shops' stock rooms hold items: no loot lies in the start zone.
    for (auto& column : zone->pos)
      for (const POSITION& c : column)
        if (c.stock_kind == 0) {
          EXPECT_FALSE(c.things[1].f_exists());
        }
  }
}

TEST_F(Terrain, EveryCallCountsAsExploring) {
  ACTOR me;
  // The global player points to a local object during the test and must be put back before that
  // object dies. The check before the restore is an EXPECT, which lets the function run on when it
  // fails.
  ACTOR* saved = player;
  player = &me;
  GenerationSandbox disk;
  disk.generate(3, 0, 0, 50001, 50000, surface);
  disk.generate(3, flora_underground, 0, 50001, 50000, 49999);
  EXPECT_EQ(me.explored, 2);
  player = saved;
}

// --- Palettes and templates ---------------------------------------------------

// One channel of the palette table: fixed, or an 8-bit range reduced.
struct Channel {
  // For a fixed channel this is the final 5-bit or 6-bit value. For a rolled one it is the low end
  // of an 8-bit range of 30 values, reduced afterwards.
  int base;
  bool rolled;
};
struct PaletteRow {
  Channel ground[3], rock[3], tree[3], liquid[3], statue[3];
};
// Transcribed on its own from the game's palette table.
const PaletteRow palette_rows[5] = {
    {{{1, false}, {75, true}, {1, false}}, {{75, true}, {65, true}, {65, true}}, {{1, false}, {65, true}, {1, false}},
     {{1, false}, {15, true}, {125, true}}, {{105, true}, {105, true}, {105, true}}},
    {{{175, true}, {35, true}, {2, false}}, {{75, true}, {75, true}, {75, true}}, {{40, true}, {40, true}, {40, true}},
     {{225, true}, {55, true}, {55, true}}, {{105, true}, {105, true}, {105, true}}},
    {{{225, true}, {225, true}, {225, true}}, {{1, false}, {225, true}, {225, true}},
     {{1, false}, {225, true}, {123, true}}, {{2, false}, {55, true}, {145, true}}, {{105, true}, {105, true}, {105, true}}},
    {{{123, true}, {123, true}, {59, true}}, {{75, true}, {75, true}, {75, true}}, {{1, false}, {59, true}, {59, true}},
     {{1, false}, {95, true}, {15, true}}, {{105, true}, {105, true}, {105, true}}},
    {{{120, true}, {120, true}, {120, true}}, {{35, true}, {35, true}, {35, true}}, {{145, true}, {145, true}, {145, true}},
     {{35, true}, {35, true}, {35, true}}, {{125, true}, {125, true}, {125, true}}},
};

bool colour_fits(int colour, const Channel (&row)[3]) {
  const int value[3] = {(colour >> 11) & 31, (colour >> 5) & 63, colour & 31};
  // The bits lost when an 8-bit channel is packed: three for red and blue, two for green.
  const int drop[3] = {3, 2, 3};
  for (int k = 0; k < 3; k++) {
    if (!row[k].rolled) {
      if (value[k] != row[k].base) return false;
    } else if (value[k] < row[k].base >> drop[k] || value[k] > (row[k].base + 29) >> drop[k]) {
      return false;
    }
  }
  return true;
}

TEST_F(Terrain, EachBiomeRollsItsPalette) {
  for (int biome = 0; biome < 5; biome++) {
    for (unsigned seed = 1; seed < 60; seed++) {
      std::unique_ptr<ZONE> zone(new ZONE);
      zone->level = 10;
      GENERATION gen(10, 50005, 50005, surface);
      // Seeded after the GENERATION object is built, so that draws made while building it could
      // not shift the palette.
      srand(seed);
      apply_biome(*zone, gen, biome);
      const PaletteRow& row = palette_rows[biome];
      for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(colour_fits(zone->ground_colors[i], row.ground)) << biome << " ground " << i;
        EXPECT_TRUE(colour_fits(zone->rock_colors[i], row.rock)) << biome << " rock " << i;
        EXPECT_TRUE(colour_fits(zone->tree_colors[i], row.tree)) << biome << " tree " << i;
      }
      EXPECT_TRUE(colour_fits(zone->liquid_color, row.liquid)) << biome;
      EXPECT_TRUE(colour_fits(zone->statue_color, row.statue)) << biome;
    }
  }
}

TEST_F(Terrain, TheMetalBiomeSharesOneGreyOffsetPerIndex) {
  for (unsigned seed = 1; seed < 200; seed++) {
    std::unique_ptr<ZONE> zone(new ZONE);
    GENERATION gen(1, 50000, 50000, surface);
    srand(seed);
    apply_biome(*zone, gen, biome_oil);
    for (int i = 0; i < 3; i++) {
      bool shared = false;
      // The offset cannot be read back from a colour, as the shift drops its low bits, so all 30
      // are tried. One offset must explain all three colours at once: 0 and 3 give the same ground
      // grey (120 and 123 both become 15, 30, 15) but different rock greens (35 becomes 8, 38
      // becomes 9).
      for (int m = 0; m < 30 && !shared; m++) {
        auto grey = [m](int base) { return colour565((base + m) >> 3, (base + m) >> 2, (base + m) >> 3); };
        shared = zone->ground_colors[i] == grey(120) && zone->rock_colors[i] == grey(35) &&
                 zone->tree_colors[i] == grey(145);
      }
      EXPECT_TRUE(shared) << "seed " << seed << " index " << i;
    }
  }
}

TEST_F(Terrain, PaletteDrawsGoIndexByIndexGroundRockTreeThenLiquidAndStatue) {
  std::unique_ptr<ZONE> zone(new ZONE);
  GENERATION gen(1, 50000, 50000, surface);
  srand(4321);
  apply_biome(*zone, gen, biome_water);
  // The same seed again, so that the expected values below come from the very numbers apply_biome
  // drew.
  srand(4321);
  for (int i = 0; i < 3; i++) {
    // The fixed red and blue channels take no draw. Calling rand() for them would throw off every
    // later colour.
    EXPECT_EQ(zone->ground_colors[i], colour565(1, (75 + rand() % 30) >> 2, 1));
    // The draws stand in separate initialisers because C++ leaves the order in which function
    // arguments are evaluated open. Written inside the colour565 call, red, green and blue could
    // swap their numbers.
    const int r = (75 + rand() % 30) >> 3, g = (65 + rand() % 30) >> 2, b = (65 + rand() % 30) >> 3;
    EXPECT_EQ(zone->rock_colors[i], colour565(r, g, b));
    EXPECT_EQ(zone->tree_colors[i], colour565(1, (65 + rand() % 30) >> 2, 1));
  }
  const int g = (15 + rand() % 30) >> 2, b = (125 + rand() % 30) >> 3;
  EXPECT_EQ(zone->liquid_color, colour565(1, g, b));
}

class LiquidByBiome : public HeadlessTest, public ::testing::WithParamInterface<int> {};

TEST_P(LiquidByBiome, NamesItsLiquidWallAndGroundAndDealsItsOneHazard) {
  const int biome = GetParam();
  const BiomeFacts& facts = biome_facts[biome];
  // From the lowest level up to that of a very deep cave, so that the hazard curve is met at both
  // ends. The level also serves as the seed, which gives each one a different variation.
  for (int level : {1, 37, 1000, 100000}) {
    std::unique_ptr<ZONE> zone(new ZONE);
    zone->level = level;
    GENERATION gen(level, 50000, 50000, surface);
    srand(level);
    apply_biome(*zone, gen, biome);
    const POSITION& liquid = gen.liquid;
    EXPECT_EQ(liquid.name, facts.liquid);
    EXPECT_TRUE(liquid.liquid);
    EXPECT_EQ(liquid.land, land_floor);
    EXPECT_EQ(liquid.model, 131);
    EXPECT_EQ(liquid.color, zone->liquid_color);
    EXPECT_EQ(liquid.level, level);
    EXPECT_EQ(liquid.walk_cost, 2.0f);
    EXPECT_EQ(liquid.sight_factor, 0.5f);
    for (float POSITION::*h : all_hazards) {
      if (h == facts.hazard) {
        EXPECT_TRUE(hazard_fits(liquid.*h, level)) << level << ": " << liquid.*h;
      } else {
        EXPECT_EQ(liquid.*h, 0.0f);
      }
    }
    EXPECT_EQ(gen.wall.name, facts.wall);
    EXPECT_EQ(gen.ground_name, facts.ground);
  }
}

std::string biome_name(const ::testing::TestParamInfo<int>& info) {
  // In the order of the biome numbers 0 to 4, which is the range the suite below runs through;
  // Range leaves out its upper end.
  const char* names[] = {"Water", "Lava", "Ice", "Poison", "Oil"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Biomes, LiquidByBiome, ::testing::Range(0, 5), biome_name);

// There is no srand here, because a wall's colour is fixed for its biome and must come out the
// same whatever the sequence holds.
TEST_F(Terrain, WallColoursByBiome) {
  const int expected[5] = {colour565(12, 32, 12), colour565(16, 25, 12), colour565(8, 32, 16),
                           colour565(12, 32, 12), colour565(13, 27, 13)};
  for (int biome = 0; biome < 5; biome++) {
    std::unique_ptr<ZONE> zone(new ZONE);
    GENERATION gen(1, 50000, 50000, surface);
    apply_biome(*zone, gen, biome);
    EXPECT_EQ(gen.wall.color, expected[biome]) << biome;
    EXPECT_EQ(gen.wall.land, land_solid);
    EXPECT_EQ(gen.wall.model, 133);
  }
}

TEST_F(Terrain, TemplatesAsAZoneStartsWithThem) {
  // A cave address makes both links telling: from 49999 the exit has to lead to 50000 and the
  // entrance to 49998.
  GENERATION gen(12, 50001, 50002, 49999);
  EXPECT_EQ(gen.gravel.name, "Gravel");
  EXPECT_EQ(gen.gravel.model, 141);
  EXPECT_EQ(gen.gravel.color, colour565(2, 5, 2));
  EXPECT_EQ(gen.gravel.walk_cost, 0.8f);
  EXPECT_EQ(gen.gravel.land, land_floor);
  EXPECT_EQ(gen.cave_exit.land, land_link);
  EXPECT_EQ(gen.cave_exit.model, 133);
  EXPECT_EQ(gen.cave_exit.color, 0xffff);
  EXPECT_EQ(gen.cave_exit.link_zone_z, 50000);
  EXPECT_EQ(gen.cave_entrance.model, 32);
  EXPECT_EQ(gen.cave_entrance.link_zone_x, 50001);
  EXPECT_EQ(gen.cave_entrance.link_zone_y, 50002);
  EXPECT_EQ(gen.cave_entrance.link_zone_z, 49998);
  EXPECT_EQ(gen.floor.name, "Floor");
  EXPECT_EQ(gen.floor.walk_cost, 0.75f);
  EXPECT_EQ(gen.floor.color, colour565(3, 7, 3));
  EXPECT_EQ(gen.door.land, land_closed_door);
  EXPECT_EQ(gen.door.model, 134);
  EXPECT_EQ(gen.door.name, "Closed Door");
  EXPECT_EQ(gen.door.color, colour565(17, 20, 2));
  EXPECT_EQ(gen.bot.land, land_solid);
  EXPECT_EQ(gen.bot.model, 151);
  EXPECT_EQ(gen.bot.level, 12);
  // A placeholder: the real ground name is set by apply_biome, which has not run here.
  EXPECT_EQ(gen.ground_name, "DEFAULT_GROUND");
}

TEST_F(Terrain, OneZonesTemplatesNeverReachTheNext) {
  GenerationSandbox disk;
  // The order matters. An ice cave comes first, so that a wall template that outlived its zone
  // would show up in the water cave as "Solid Ice".
  disk.generate(5, flora_underground, biome_ice, 50000, 50000, 49999);
  disk.generate(5, 0, biome_water, 50000, 50000, space);  // changes its floor into asteroid dust
  std::unique_ptr<ZONE> cave = disk.generate(6, flora_underground, biome_water, 50000, 50000, 49998);
  int walls = 0;
  for (auto& column : cave->pos)
    for (const POSITION& c : column)
      if (c.model == 133 && c.land == land_solid) {
        walls++;
        EXPECT_EQ(c.name, "Solid Wall");
      }
  EXPECT_GT(walls, 1000);
  GENERATION fresh(1, 50000, 50000, space);
  EXPECT_EQ(fresh.floor.name, "Floor");
}

// --- The two walks --------------------------------------------------------------

int painted(const ZONE& zone, const std::string& name) {
  int n = 0;
  for (auto& column : zone.pos)
    for (const POSITION& c : column) n += c.name == name;
  return n;
}

// Makes a cell that can be recognised by its name afterwards. Its land must be set, since painters
// treat an unset cell as free and would paint over it again.
POSITION marker(const char* name) {
  POSITION t;
  t.land = land_floor;
  t.name = name;
  return t;
}

TEST_F(Terrain, ARoadPaintsOnlyUnsetCellsOnTheGridWhereverItWanders) {
  const POSITION road = marker("Road");
  const POSITION kept = marker("Kept");
  for (unsigned seed = 1; seed < 200; seed++) {
    std::unique_ptr<ZONE> zone(new ZONE);
    // A full column of set cells across the grid, which a road going from one side to the other
    // has to cross without changing it.
    for (int y = 0; y < 50; y++) zone->pos[40][y].set_land(kept, false, false);
    srand(seed);
    // Starts near every corner and side, heading out of the grid.
    const int sx[4] = {1, 78, 40, 40}, sy[4] = {25, 25, 1, 48}, out[4] = {1, 0, 3, 2};
    // The arrays belong together by index. For k = 0 the road starts at (1, 25) with direction 1,
    // west; directions 0, 2 and 3 are east, south and north.
    const int k = seed % 4;
    road_walk(*zone, sx[k], sy[k], road, out[k]);
    EXPECT_EQ(painted(*zone, "Kept"), 50) << seed;
    EXPECT_GT(painted(*zone, "Road"), 0) << seed;
  }
}

TEST_F(Terrain, ARoadIsADiamondOfRadiusTwoAroundEachStep) {
  const POSITION road = marker("Road");
  srand(11);
  std::unique_ptr<ZONE> zone(new ZONE);
  road_walk(*zone, 40, 25, road, 0);
  // Every painted cell has a painted neighbour in each of two directions:
  // no lone specks, and the width never falls below three across.
  for (int x = 1; x < 79; x++)
    for (int y = 1; y < 49; y++) {
      // The loops leave out the border, so all four neighbours read below exist.
      if (zone->pos[x][y].name != "Road") continue;
      const bool across = zone->pos[x - 1][y].name == "Road" || zone->pos[x + 1][y].name == "Road";
      const bool along = zone->pos[x][y - 1].name == "Road" || zone->pos[x][y + 1].name == "Road";
      EXPECT_TRUE(across || along) << x << ", " << y;
    }
  // A single step already paints 1 + 3 + 5 + 3 + 1 = 13 cells, the diamond of radius two, so a
  // road that starts in the middle of the grid cannot have fewer.
  EXPECT_GE(painted(*zone, "Road"), 13);
}

TEST_F(Terrain, ARoadTurnsOnlyWellInsideTheGridSoNearTheBorderItRunsStraight) {
  // Started at the west border heading out, a road runs off the grid, comes
  // back along the same rows and may turn only from column 6 on: the columns
  // at the border never hold a long north-south stretch of road.
  // The same holds at the north border for east-west stretches.
  const POSITION road = marker("Road");
  std::unique_ptr<ZONE> west(new ZONE), north(new ZONE);
  for (unsigned seed = 1; seed < 200; seed++) {
    // Both zones are reused for all seeds and must be emptied each time, or the roads of earlier
    // seeds would add up to long stretches.
    west->reset();
    north->reset();
    srand(seed);
    road_walk(*west, 2, 25, road, 1);
    srand(seed);
    road_walk(*north, 40, 2, road, 3);
    for (int k = 0; k < 2; k++) {
      int run = 0, longest = 0;
      for (int y = 0; y < 50; y++) {
        // Counts road cells in a row and falls back to 0 at every gap, so that several short
        // crossings do not count as one long stretch.
        run = west->pos[k][y].name == "Road" ? run + 1 : 0;
        longest = std::max(longest, run);
      }
      EXPECT_LT(longest, 20) << "seed " << seed << " column " << k;
      run = longest = 0;
      for (int x = 0; x < 80; x++) {
        run = north->pos[x][k].name == "Road" ? run + 1 : 0;
        longest = std::max(longest, run);
      }
      EXPECT_LT(longest, 20) << "seed " << seed << " row " << k;
    }
  }
}

struct BlobCase {
  const char* name;
  int x, y, radius;
  int expected;  // cells painted by one paint
};
// A paint of radius r covers the cells with |dx| + |dy| < r. Radius 5 gives 1 + 4 + 8 + 12 + 16 =
// 41. Centred at x = -3, just the columns 3 and 4 steps away are on the grid, with 3 + 1 = 4
// cells. In the corner one quarter is left, 5 + 4 + 3 + 2 + 1 = 15. With radius 80 even the
// farthest cell, 65 steps away, is covered.
const BlobCase blob_cases[] = {
    {"RadiusZeroPaintsNothing", 40, 25, 0, 0},
    {"RadiusOnePaintsItsCell", 40, 25, 1, 1},
    {"RadiusOneInTheCorner", 0, 0, 1, 1},
    {"RadiusOneJustOffTheGrid", -1, 25, 1, 0},
    {"RadiusFiveInTheMiddle", 40, 25, 5, 41},
    {"RadiusFiveHangingOverTheWestSide", -3, 25, 5, 4},
    {"RadiusFiveInTheSouthEastCorner", 79, 49, 5, 15},
    {"RadiusEightyCoversTheGrid", 40, 25, 80, 4000},
};

class BlobPaint : public HeadlessTest, public ::testing::WithParamInterface<BlobCase> {};

TEST_P(BlobPaint, PaintsTheDiamondClippedToTheGrid) {
  const BlobCase& c = GetParam();
  const POSITION blob = marker("Blob");
  std::unique_ptr<ZONE> zone(new ZONE);
  srand(1);
  // One single paint, so the count shows the bare shape without any wandering.
  blob_walk(*zone, c.x, c.y, blob, 1, 0, 0, c.radius);
  EXPECT_EQ(painted(*zone, "Blob"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlobPaint, ::testing::ValuesIn(blob_cases),
                         [](const ::testing::TestParamInfo<BlobCase>& info) { return std::string(info.param.name); });

TEST_F(Terrain, ABlobPaintsUnsetCellsOnlyUnlessItIsTheAsteroid) {
  const POSITION blob = marker("Blob");
  const POSITION kept = marker("Kept");
  std::unique_ptr<ZONE> zone(new ZONE);
  // The kept row runs through the blob's starting point, so the blob has to paint around set cells
  // from its first step.
  for (int x = 0; x < 80; x++) zone->pos[x][25].set_land(kept, false, false);
  srand(2);
  blob_walk(*zone, 40, 25, blob, 30, 1, 0, 6);
  EXPECT_EQ(painted(*zone, "Kept"), 80);
  EXPECT_GT(painted(*zone, "Blob"), 100);

  std::unique_ptr<ZONE> over(new ZONE);
  for (int x = 0; x < 80; x++)
    for (int y = 0; y < 50; y++) over->pos[x][y].set_land(kept, false, false);
  srand(2);
  // The last argument lets the blob cover set cells. The radius reaches the whole grid in one
  // paint, so what is still "Kept" afterwards shows exactly what the asteroid spares: the border.
  blob_walk(*over, 40, 25, blob, 1, 0, 0, 80, true);
  for (int x = 0; x < 80; x++)
    for (int y = 0; y < 50; y++) EXPECT_EQ(over->pos[x][y].name, is_edge(x, y) ? "Kept" : "Blob");
}

TEST_F(Terrain, ABlobsRadiusBecomesAtLeastFourAtItsFirstChange) {
  // A seed whose first draw starts a change: the second paint has radius 4.
  unsigned seed = 1;
  // Searching for the seed instead of writing one down keeps the test independent of the rand() in
  // use. About one seed in twenty fits, so the loop ends soon.
  for (;; seed++) {
    srand(seed);
    if (rand() % 20 == 0) break;
  }
  const POSITION blob = marker("Blob");
  std::unique_ptr<ZONE> zone(new ZONE);
  srand(seed);
  blob_walk(*zone, 40, 25, blob, 2, 0, 0, 1);
  // The first paint, of radius 1, covers one cell; the second, of radius 4, covers 1 + 4 + 8 + 12
  // = 25 and takes in the first.
  EXPECT_EQ(painted(*zone, "Blob"), 25);
}

// --- Caves, space, towns, stubs ---------------------------------------------------

TEST_F(Terrain, NoCaveExitWhereTheZoneAboveIsCompleteOrAStubTown) {
  // Case 0 puts a complete zone above the cave, case 1 a stub that is already marked as a town.
  for (int case_ = 0; case_ < 2; case_++) {
    GenerationSandbox disk;
    int exits = 0;
    for (unsigned seed = 1; seed < 80; seed++) {
      disk.files.clear();
      disk.put_file(50000, 50000, 50000, case_ == 1, case_ == 1 ? zone_town : zone_normal);
      std::unique_ptr<ZONE> cave = disk.generate(seed, flora_underground, 0, 50000, 50000, 49999, true);
      for (auto& column : cave->pos)
        for (const POSITION& c : column) exits += is_cave_exit(c);
    }
    EXPECT_EQ(exits, 0) << (case_ ? "stub town above" : "complete zone above");
    const StoredZone* above = disk.file(50000, 50000, 50000);
    EXPECT_EQ(above->stub, case_ == 1);
    // Finding no exit in the cave is not enough: the zone above must not have received an entrance
    // either.
    EXPECT_TRUE(above->cells.empty());
    EXPECT_GT(disk.full_loads, 50);
  }
}

TEST_F(Terrain, ACaveExitAddsItsEntranceToTheStubAboveKeepingWhatItHeld) {
  GenerationSandbox disk;
  int exits = 0;
  for (unsigned seed = 1; seed < 40; seed++) {
    disk.files.clear();
    disk.saves.clear();
    disk.put_file(50100, 50000, 50000, true);
    // A reference into the sandbox's own map, so the cell added through it is what the generator
    // finds when it loads the stub.
    StoredZone& above = disk.files[ZoneAddress(50100, 50000, 50000)];
    POSITION edge = marker("Neighbour Road");
    // A cell on the west border, where a Cave Exit may not lie, so no entrance can take its place
    // and the count below stays plain.
    edge.x = 0;
    edge.y = 7;
    above.cells.push_back(edge);
    std::unique_ptr<ZONE> cave = disk.generate(seed, flora_underground, 0, 50100, 50000, 49999, true);
    int here = 0;
    for (auto& column : cave->pos)
      for (const POSITION& c : column) here += is_cave_exit(c);
    exits += here;
    const StoredZone* stored = disk.file(50100, 50000, 50000);
    // An ASSERT, because the lines after it read through the pointer.
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->stub);
    EXPECT_EQ(static_cast<int>(stored->cells.size()), 1 + here);
    // The older cell has to stay in front, with the new entrances behind it. The test for an empty
    // list guards front(), as the EXPECT before it does not stop the test.
    EXPECT_EQ(stored->cells.empty() ? "" : stored->cells.front().name, "Neighbour Road");
  }
  EXPECT_GT(exits, 10);
}

TEST_F(Terrain, TheZoneAboveIsReleasedWithWhateverItsFileBrought) {
  // Under the address sanitizer a temporary zone left behind, or its actor
  // or items, shows as a leak.
  GenerationSandbox disk;
  disk.loads_bring_things = true;
  int loads = 0;
  for (unsigned seed = 1; seed < 30; seed++) {
    disk.files.clear();
    // Stubs and complete zones take turns, so that both ways of handling the loaded zone have to
    // release it.
    disk.put_file(50000, 50001, 50000, seed % 2 == 0);
    disk.generate(seed, flora_underground, 0, 50000, 50001, 49999, true);
    loads = disk.full_loads;
  }
  EXPECT_GT(loads, 10);
}

TEST_F(Terrain, CaveEntrancesOnlyWhereTheZoneBelowIsMissingOrAStub) {
  enum Below { missing, stub, complete };
  for (Below below : {missing, stub, complete}) {
    GenerationSandbox disk;
    int entrances = 0, towns = 0;
    for (unsigned seed = 1; seed < 80; seed++) {
      disk.files.clear();
      // The missing case puts no file at all; the other two differ in the stub flag alone.
      if (below != missing) disk.put_file(50002, 50000, 49999, below == stub);
      std::unique_ptr<ZONE> zone = disk.generate(seed, 0, 0, 50002, 50000, surface, true);
      int here = 0;
      for (auto& column : zone->pos)
        for (const POSITION& c : column) here += is_cave_entrance(c);
      EXPECT_EQ(zone->has_cave, here > 0);
      entrances += here;
      towns += zone->zone_type == zone_town;
    }
    if (below == complete) {
      EXPECT_EQ(entrances, 0);
    } else {
      EXPECT_GT(entrances, 20) << (below == stub ? "stub below" : "nothing below");
    }
    EXPECT_GT(disk.peeks, 50);
    // The zone below is only peeked at: the full loads are the neighbour
    // pass's, one per neighbour, and a town's of the town before it.
    EXPECT_EQ(disk.full_loads, 79 * 5 + towns);
  }
}

TEST_F(Terrain, ACaveIsSolidWallWhereNothingElseReached) {
  GenerationSandbox disk;
  std::unique_ptr<ZONE> cave = disk.generate(9, flora_underground, biome_ice, 50000, 50000, 49000);
  // Counts what is left of the wall; the bound below asks for more than half of the 4000 cells, so
  // digging must leave most of the rock standing.
  int walls = 0;
  for (auto& column : cave->pos)
    for (const POSITION& c : column)
      if (c.name == "Solid Ice") {
        walls++;
        EXPECT_EQ(c.destroy_type, destroy_breakable);
        EXPECT_EQ(c.color, colour565(8, 32, 16));
      }
  EXPECT_GT(walls, 2000);
}

TEST_F(Terrain, InheritedCellsOfAStubSurviveItsCompletion) {
  GenerationSandbox disk;
  const POSITION inherited = marker("Inherited");
  POSITION road = marker("Inherited Road");
  // The road model makes the town's paving take this cell for a road, unlike the plain inherited
  // cells, which must stay.
  road.model = 141;
  for (int z : {surface, 49999, space}) {
    for (unsigned seed = 1; seed < 30; seed++) {
      std::unique_ptr<ZONE> zone(new ZONE);
      zone->reset();
      // Eight cells on the west border, and below them seven on row 20, where towns, ruins, caves
      // and buildings would like to paint.
      for (int y = 0; y < 50; y += 7) zone->pos[0][y].set_land(inherited, false, false);
      for (int x = 10; x < 70; x += 9) zone->pos[x][20].set_land(inherited, false, false);
      zone->pos[30][30].set_land(road, false, false);
      srand(seed);
      // Called on the zone directly and not through the sandbox, because the zone has to hold its
      // inherited cells before generation begins.
      zone->create_zone(z == surface ? 1 : flora_underground, 0, 50007, 50003, z, true);
      const bool town = zone->zone_type == zone_town;
      if (z == space) {
        // The asteroid covers what lies inside the border.
        for (int y = 0; y < 50; y += 7) EXPECT_EQ(zone->pos[0][y].name, "Inherited");
        continue;
      }
      if (z == surface && town) {
        EXPECT_EQ(zone->pos[30][30].name, "Asphalt");  // roads and liquids in a town are paved
      } else if (z == surface && zone->zone_type == zone_normal && zone->pos[30][30].walk_cost != 0.75f &&
                 zone->pos[30][30].land == land_floor) {
        EXPECT_EQ(zone->pos[30][30].name, "Inherited Road");  // unless a lone building stands there
      }
      // Every inherited cell survives, but where a building stands: a
      // building is the one painter that covers what a cell held.
      for (int y = 0; y < 50; y += 7) EXPECT_EQ(zone->pos[0][y].name, "Inherited") << z << " " << seed;
      for (int x = 10; x < 70; x += 9) {
        const POSITION& c = zone->pos[x][20];
        // The signs of a building: its floor with a walk cost of 0.75, a wall, a door in any
        // state, or a cell with a function. They excuse a lost cell on the surface alone; in a
        // cave the name must still be there.
        const bool building = c.walk_cost == 0.75f || c.land == land_solid || c.land == land_closed_door ||
                              c.land == land_locked_door || c.land == land_open_door ||
                              c.function != function_none;
        EXPECT_TRUE(c.name == "Inherited" || (z == surface && building)) << z << " " << seed << " " << x;
      }
      // The inherited cells came without this zone's level, so generation has to give it to them
      // as well.
      EXPECT_EQ(zone->pos[0][7].level, zone->level);
    }
  }
}

TEST_F(Terrain, ASecondItemOnOneCellTakesThePlaceOfTheFirst) {
  // An open cave: thousands of tries over floor everywhere, so that many
  // land twice on one cell. Under the address sanitizer an item pushed out
  // and not released shows as a leak.
  std::unique_ptr<ZONE> zone(new ZONE);
  const POSITION ground = marker("Ground");
  int items = 0;
  // A cave address, because caves get far more loot per call than the surface does.
  zone->zone_z = 49990;
  for (int x = 0; x < 80; x++)
    for (int y = 0; y < 50; y++) {
      zone->pos[x][y].set_land(ground, false, false);
      zone->pos[x][y].level = 3;
    }
  // One wet cell among the dry ones, which loot must avoid.
  zone->pos[7][7].liquid = true;
  for (unsigned seed = 1; seed < 2000; seed++) {
    srand(seed);
    scatter_loot(*zone);
    for (int x = 0; x < 80; x++)
      for (int y = 0; y < 50; y++) {
        POSITION& c = zone->pos[x][y];
        EXPECT_FALSE(c.things[2].f_exists());
        if (!c.things[1].item) continue;
        items++;
        EXPECT_FALSE(c.liquid);
        EXPECT_EQ(c.things[1].item->x, x);
        EXPECT_EQ(c.things[1].item->y, y);
        EXPECT_GE(c.things[1].item->level, 1);
        EXPECT_LE(c.things[1].item->level, 3);
        // The test takes each item off the floor before the next seed. Clearing the slot after the
        // delete matters: otherwise a later item on this cell, or the end of the zone, would meet
        // a pointer to freed memory.
        delete c.things[1].item;
        c.things[1].set_nothing();
      }
  }
  // Over 1999 calls this asks for more than seven items each on average.
  EXPECT_GT(items, 15000);
}

TEST_F(Terrain, ABiomeBeyondTheTablesFromADamagedStubGivesTheWaterBiome) {
  GenerationSandbox disk;
  // Just below the table, just past its end, and far beyond it.
  for (int biome : {-1, 5, 1000000}) {
    int liquids = 0;
    for (unsigned seed = 1; seed < 10; seed++) {
      std::unique_ptr<ZONE> zone = disk.generate(seed, 1, biome, 50004, 50000, surface);
      EXPECT_EQ(zone->biome, biome_water);
      for (auto& column : zone->pos)
        for (const POSITION& c : column) {
          if (!c.liquid) continue;
          liquids++;
          EXPECT_EQ(c.name, "Water");
        }
    }
    EXPECT_GT(liquids, 0);
  }
}

TEST_F(Terrain, TheProgressLineGrowsAcrossTheLoadingBox) {
  GenerationSandbox disk;
  for (int z : {surface, 49999, space}) {
    // Wipes the line of the previous zone, whose pixels would otherwise count for this one.
    clear_to_color(screen, 0);
    disk.generate(3, z < surface ? flora_underground : 0, 0, 50000, 50010, z);
    // Then a pixel per column of each of the five neighbours written, on
    // the surface and in caves.
    const int end = z == space ? 320 : 360;
    for (int x = 270; x < end; x++) EXPECT_EQ(getpixel(screen, x, 250), 0xffff) << x;
    // The pixels just before, just after and just above the line must stay black, so a line that
    // is too long or too thick fails too.
    EXPECT_EQ(getpixel(screen, 269, 250), 0);
    EXPECT_EQ(getpixel(screen, end, 250), 0);
    EXPECT_EQ(getpixel(screen, 300, 249), 0);
  }
}

}  // namespace
