// Text shaped like a zone file, for the packer's tests and benchmark: the
// header and 80 x 50 cell records of '|'-terminated fields written by the
// field writers, terrain in patches with rolled colours, loot on some cells.
// Header-only so that the benchmarks, which have no test harness, share it.
#pragma once

#include <allegro.h>
#include <cstdlib>
#include <string>

#include "persist/fields.h"
#include "persist/memory_file.h"
#include "persist/pack_encoder.h"

namespace zone_like {

struct Terrain {
  const char* name;
  int land;
  int model;
  float walk_cost;
  float sight;
  int liquid;
};

const Terrain terrains[] = {
    {"Grass", 1, 46, 1.0f, 1.0f, 0},         {"Gravel Floor", 4, 44, 1.0f, 1.0f, 0},
    {"Sand", 5, 126, 1.5f, 1.0f, 0},         {"Shallow Water", 7, 247, 2.5f, 1.0f, 1},
    {"Rock Wall", 9, 35, 1e14f, 0.0f, 0},    {"Dense Forest", 12, 5, 3.0f, 0.35f, 0},
};

const char* const item_names[] = {"Plasma Rifle", "Med Kit", "Kevlar Vest", "Scrap Metal",
                                  "Power Cell", "Cyber Boots", "ETU Shell", "Rations"};

// A colour rolled from 8-bit values and reduced to 5-6-5, near a base tone.
inline int rolled_colour(int r, int g, int b) {
  r = (r + rand() % 40) & 0xff;
  g = (g + rand() % 40) & 0xff;
  b = (b + rand() % 40) & 0xff;
  return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
}

inline void write_item(PACKFILE* f, int level) {
  write_string(item_names[rand() % 8], f);
  write_int(97 + rand() % 26, f);
  write_float(static_cast<float>(rand() % 50), f);
  write_float(static_cast<float>(rand() % 50), f);
  write_float(0.0f, f);
  write_float(0.25f, f);
  write_int(level + rand() % 5, f);
  write_int(rand() % 80, f);
  write_int(rand() % 50, f);
  write_int(-1, f);
  for (int bonus = 0; bonus < 32; ++bonus) {
    // Most bonuses are zero; a few carry an odd value from the level curve.
    float v = rand() % 6 == 0 ? static_cast<float>(rand() % 100000) / 997.0f : 0.0f;
    write_float(v, f);
  }
  write_int(0, f);
  write_int(rand() % 2, f);
  write_float(static_cast<float>(rand() % 20000) / 7.0f, f);
  write_int(0, f);
  write_int(0, f);
  write_int(0, f);
  write_int(0, f);
  write_int(0, f);
  write_int(rand() % 12, f);
}

// Writes one zone's fields; `item_permille` of every thousand cells hold one to three items.
inline void write_zone(PACKFILE* f, unsigned seed, int item_permille) {
  srand(seed);
  const int level = 1 + rand() % 40;
  write_string("c", f);
  write_int(25, f);
  write_int(level, f);
  write_int(12, f);
  write_int(rand() % 100000, f);
  write_int(rand() % 8, f);
  write_int(0, f);
  const int patches = 6 + rand() % 6;
  int patch_x[12], patch_y[12], patch_kind[12];
  for (int p = 0; p < patches; ++p) {
    patch_x[p] = rand() % 80;
    patch_y[p] = rand() % 50;
    patch_kind[p] = rand() % 6;
  }
  for (int x = 0; x < 80; ++x) {
    for (int y = 0; y < 50; ++y) {
      int nearest = 0, best = 1 << 30;
      for (int p = 0; p < patches; ++p) {
        int d = (x - patch_x[p]) * (x - patch_x[p]) + (y - patch_y[p]) * (y - patch_y[p]);
        if (d < best) best = d, nearest = p;
      }
      const Terrain& t = terrains[patch_kind[nearest]];
      write_int(t.land, f);
      write_int(level, f);
      write_int(t.liquid, f);
      write_float(t.walk_cost, f);
      if (rand() % 40 == 0) {
        write_float(1.5f, f);
        write_float(0.0f, f);
        write_float(0.0f, f);
        write_float(2.0f, f);
        write_float(0.0f, f);
      } else {
        write_float(-1.0f, f);
      }
      write_int(t.model, f);
      write_int(rolled_colour(40 * patch_kind[nearest], 120, 60), f);
      write_int(t.land == 9 ? 1 : 0, f);
      write_float(t.sight, f);
      write_int(0, f);
      write_string(t.name, f);
      write_int(0, f);
      write_int(0, f);
      write_int(-1, f);
      const int items = rand() % 1000 < item_permille ? 1 + rand() % 3 : 0;
      write_int(1 + items, f);
      for (int i = 0; i < items; ++i) write_item(f, level);
      write_int(0, f);
    }
  }
}

// The text of write_zone.
inline std::string zone_text(unsigned seed, int item_permille) {
  std::string text;
  write_into_memory(
      [&](PACKFILE* f) {
        write_zone(f, seed, item_permille);
        return true;
      },
      text);
  return text;
}

// Item densities that give a zone of about 350 KB and about 480 KB.
const int item_permille_350k = 23;
const int item_permille_480k = 64;

}  // namespace zone_like
