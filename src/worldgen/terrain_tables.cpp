/*
 * Holds the constant rows from which terrain painting takes its biome and flora settings, built by
 * small constexpr helpers. Colours are stored as recipes of base and spread, so zones of one biome
 * can still differ in shade.
 */
#include "worldgen/terrain_tables.h"

namespace {
constexpr ColourPart fixed(int v) { return {v, 0}; }
// The largest base used, 225, gives at most 254, so a rolled channel still fits in eight bits.
constexpr ColourPart roll(int base) { return {base, 30}; }
constexpr ColourRoll rolled(ColourPart r, ColourPart g, ColourPart b) { return {r, g, b}; }
// The channels are separate parts, so grey(75) may come out as 80, 99, 91 unless one roll is
// shared between them.
constexpr ColourRoll grey(int base) { return {roll(base), roll(base), roll(base)}; }
}  // namespace

const BiomeTerrain biome_terrain[biome_count] = {
    // 0: water
    {"Water", nullptr, "Grass", 12, 32, 12, "Solid Wall",
     rolled(fixed(1), roll(75), fixed(1)), rolled(roll(75), roll(65), roll(65)),
     rolled(fixed(1), roll(65), fixed(1)), rolled(fixed(1), roll(15), roll(125)), grey(105), false},
    // 1: lava
    {"Lava", &POSITION::fire_damage, "Hot Ashes", 16, 25, 12, "Solid Wall",
     rolled(roll(175), roll(35), fixed(2)), grey(75), grey(40), rolled(roll(225), roll(55), roll(55)),
     grey(105), false},
    // 2: ice
    {"Ice Water", &POSITION::cold_damage, "Snow", 8, 32, 16, "Solid Ice",
     grey(225), rolled(fixed(1), roll(225), roll(225)), rolled(fixed(1), roll(225), roll(123)),
     rolled(fixed(2), roll(55), roll(145)), grey(105), false},
    // 3: poison
    {"Poison Goop", &POSITION::poison_damage, "Spores", 12, 32, 12, "Solid Wall",
     rolled(roll(123), roll(123), roll(59)), grey(75), rolled(fixed(1), roll(59), roll(59)),
     rolled(fixed(1), roll(95), roll(15)), grey(105), false},
    // 4: oil, a metal world in greys
    {"Oil", &POSITION::electrical_damage, "Fine Metallic Dust", 13, 27, 13, "Solid Wall",
     grey(120), grey(35), grey(145), grey(35), grey(125), true},
};

const ColourRoll asphalt_colour = {{70, 20}, {70, 20}, {70, 20}};

// The row number is the surface flora, 0 to 3.
const FloraDensity flora_density[surface_flora_count] = {{2, 6}, {4, 8}, {13, 30}, {35, -1}};
