// One pass of the play field and its presentation on memory bitmaps: an 80 by
// 50 zone with 60 actors standing in it, drawn in full and incrementally with
// a few actors moving; as the baseline, 4,000 glyphs printed with the game
// font plus one 640 by 480 blit; and the cost of the scan with its actor tick
// at 0, 60 and 400 actors.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

#include "model/actor.h"
#include "model/zone.h"
#include "model/world.h"
#include "shell/game.h"
#include "media/platform.h"
#include "shell/playfield.h"
#include "shell/present.h"
#include "media/resources.h"

namespace {

const int MOVERS = 3;
const int day_time = 300;

void start_library() {
  static bool started = false;
  if (started) return;
  started = true;
  use_8bit_text();
  install_allegro(SYSTEM_NONE, &errno, atexit);
  set_color_depth(16);
  _rgb_r_shift_16 = 11;
  _rgb_g_shift_16 = 5;
  _rgb_b_shift_16 = 0;
  screen = create_bitmap(640, 480);
  if (!load_game_datafile(GAME_DATAFILE_PATH)) font2871 = smallfont = font;
  make_colours();
  create_back_buffer();
  RRATE = 60;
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

}  // namespace

BENCHMARK_MAIN();
