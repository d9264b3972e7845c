// The data terrain generation paints from: each biome's liquid, ground and
// wall, the palette colours it rolls, and the rock and tree densities of the
// surface's four floras.
#pragma once

#include "model/position.h"

// One channel of a rolled colour: an 8-bit base plus rand() % spread, reduced
// to 5-6-5 by dropping its low bits; a spread of 0 makes the base a fixed
// 5-6-5 component and draws nothing.
struct ColourPart {
  int base;
  int spread;
};

// A colour rolled red first, then green, then blue.
struct ColourRoll {
  ColourPart r, g, b;
};

struct BiomeTerrain {
  const char* liquid_name;
  float POSITION::*liquid_hazard;  // the one hazard the liquid deals, or null
  const char* ground_name;
  int wall_r, wall_g, wall_b;  // the wall template's colour, 5-6-5
  const char* wall_name;
  ColourRoll ground, rock, tree, liquid, statue;
  // The metal biome's greys: one rand() % 30 per palette index, shared by
  // that index's ground, rock and tree (their bases are in the rolls above).
  bool shared_grey;
};

const int biome_count = 5;
extern const BiomeTerrain biome_terrain[biome_count];

// The town's and the ruins' paving, each channel 70 + rand() % 20.
extern const ColourRoll asphalt_colour;

// Rock and tree thresholds against one rand() % R per test; tree -1 means
// the flora has no tree test.
struct FloraDensity {
  int rock;
  int tree;
};
const int surface_flora_count = 4;
extern const FloraDensity flora_density[surface_flora_count];
