// One pass of the play field and its presentation on memory bitmaps: an 80 by
// 50 zone with 60 actors standing in it, drawn in full and incrementally with
// a few actors moving; as the baseline, 4,000 glyphs printed with the game
// font plus one 640 by 480 blit; and the cost of the scan with its actor tick
// at 0, 60 and 400 actors, standing idle and in pairs that chase each other,
// fight and use ETUs on each other and on themselves.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

#include "model/actor.h"
#include "model/item.h"
#include "model/zone.h"
#include "model/world.h"
#include "shell/game.h"
#include "bench_support.h"
#include "media/platform.h"
#include "shell/playfield.h"
#include "shell/present.h"
#include "media/resources.h"
#include "media/sound.h"

namespace {

const int MOVERS = 3;
const int day_time = 300;

void start_library() {
  start_headless_library();
  if (!buffer) create_back_buffer();
}

// A zone of mixed ground with the player at its centre and `actors` others
// on distinct cells, scattered over the whole zone (seeded, so every run
// builds the same scene).
struct Scene {
  std::unique_ptr<ZONE> zone{new ZONE};
  std::vector<ACTOR*> others;

  explicit Scene(int actors) {
    start_library();
    srand(2871);
    const int palette[4] = {C_Dark_Green, C_Grey, C_Dark_Grey, C_Light_Grey};
    for (int x = 0; x < 80; x++)
      for (int y = 0; y < 50; y++) {
        POSITION& cell = zone->pos[x][y];
        cell.land = land_floor;
        cell.model = 130 + rand() % 2 * 11;  // ground or gravel
        cell.color = palette[rand() % 4];
      }
    zone->zone_x = zone->zone_y = zone->zone_z = 50000;
    player = place(40, 25);
    while (static_cast<int>(others.size()) < actors) {
      int x = rand() % 80, y = rand() % 50;
      if (zone->pos[x][y].things[0].actor) continue;
      ACTOR* a = place(x, y);
      a->model = 139 + rand() % 2;
      a->color = C_Red;
      others.push_back(a);
    }
    // Movers stand in sight of the player, where their steps get drawn.
    for (int i = 0; i < MOVERS && i < actors; i++) move(others[i], 36 + 3 * i, 22);
    zone->redraw = 2;
    frame_counter = 1;
    night_timer = day_time;
    BRIGHTNESS = 1.0f;
    for (int i = 0; i < 3; i++) frame();  // full frames until redraw is paid
  }

  ~Scene() { player = nullptr; }

  ACTOR* place(int x, int y) {
    ACTOR* a = new ACTOR;
    a->zone = zone.get();
    a->x = x;
    a->y = y;
    zone->pos[x][y].things[0].set_actor(a);
    return a;
  }

  void move(ACTOR* a, int x, int y) {
    if (zone->pos[x][y].things[0].actor) return;
    zone->pos[a->x][a->y].things[0].set_nothing();
    zone->pos[x][y].things[0].set_actor(a);
    a->x = x;
    a->y = y;
  }

  void frame() {
    frame_counter = frame_counter + 1;
    night_timer = day_time;  // steady daylight: no eyesight change forces a full frame
    zone->draw_zone(buffer, player, frame_counter);
    buffer_to_screen();
  }
};

void BM_PlayfieldFullRedraw(benchmark::State& state) {
  Scene scene(60);
  for (auto _ : state) {
    scene.zone->redraw = 1;
    scene.frame();
  }
}
BENCHMARK(BM_PlayfieldFullRedraw)->Unit(benchmark::kMicrosecond);

void BM_PlayfieldIncremental(benchmark::State& state) {
  Scene scene(60);
  int step = 1;
  for (auto _ : state) {
    for (int i = 0; i < MOVERS; i++) {
      ACTOR* a = scene.others[i];
      scene.move(a, a->x, a->y + step);
    }
    step = -step;
    scene.frame();
  }
}
BENCHMARK(BM_PlayfieldIncremental)->Unit(benchmark::kMicrosecond);

// What a full frame must at least do: print every cell of the field and
// show the frame once.
void BM_Baseline4000GlyphsAndABlit(benchmark::State& state) {
  start_library();
  char text[2] = {0, 0};
  for (auto _ : state) {
    for (int x = 0; x < 80; x++)
      for (int y = 0; y < 50; y++) {
        text[0] = static_cast<char>(130 + (x + y) % 12);
        textout_ex(buffer, font2871, text, DRAW_X + 8 * x, 8 * y, C_Grey, 0);
      }
    blit(buffer, screen, MIRROR_X, 0, 0, 0, 640, 480);
  }
}
BENCHMARK(BM_Baseline4000GlyphsAndABlit)->Unit(benchmark::kMicrosecond);

// The scan with nothing to draw: what is left is the tick of every actor
// (and the sight tests of those in view).
void BM_ScanAndTick(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    frame_counter = frame_counter + 1;
    night_timer = day_time;
    scene.zone->redraw = 0;  // as presentation would leave it
    scene.zone->draw_zone(buffer, player, frame_counter);
  }
}
BENCHMARK(BM_ScanAndTick)->Arg(0)->Arg(60)->Arg(400)->Unit(benchmark::kMicrosecond);

// An ETU that never runs out: its effect lasts two seconds.
void give_etu(ACTOR* a, int slot, int type) {
  ITEM* etu = new ITEM;
  etu->is_etu = 1;
  etu->charges = 1e9f;
  etu->effect_range = 20;
  etu->effect_duration = 2;
  etu->effect = new ITEM;
  etu->effect->type = type;
  etu->effect->strength = 1;
  a->inventory[slot] = etu;
}

// Every actor hunts its partner (0 with 1, 2 with 3, ...): they close in,
// strike each other and use their ETUs every second, an evil one on the
// partner and a normal one on themselves. Health to last the whole run.
void BM_ScanAndTickFighting(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  option_sndfx = true;
  option_music = false;
  for (size_t i = 0; i + 1 < scene.others.size(); i += 2) {
    ACTOR* a = scene.others[i];
    ACTOR* b = scene.others[i + 1];
    for (ACTOR* x : {a, b}) {
      x->stamina = 100000;
      x->hp = max_health(x);
      x->damage = 1;
      x->attacking = true;
      x->age_ticks = static_cast<int>(i % 60);  // their beats spread over the second
      give_etu(x, 3, 1);
      give_etu(x, 4, 0);
    }
    a->target.set_actor(b);
    b->target.set_actor(a);
    a->goal_x = b->x;
    a->goal_y = b->y;
    b->goal_x = a->x;
    b->goal_y = a->y;
  }
  srand(2871);
  for (auto _ : state) {
    frame_counter = frame_counter + 1;
    night_timer = day_time;
    scene.zone->redraw = 0;
    scene.zone->draw_zone(buffer, player, frame_counter);
  }
  // What the rules did, so a run shows the actors really fought.
  double lost = 0, effects = 0;
  for (ACTOR* a : scene.others) {
    if (a->stamina < 100000) continue;  // the odd one out has no partner
    lost += max_health(a) - a->hp;
    for (int s = inv_effects; s < inv_effects + inv_effects_count; s++) effects += a->inventory[s] != nullptr;
  }
  state.counters["health_lost"] = lost;
  state.counters["effects_on"] = effects;
}
BENCHMARK(BM_ScanAndTickFighting)->Arg(0)->Arg(60)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
