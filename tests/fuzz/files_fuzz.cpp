// Feeds arbitrary bytes to every reader of a whole file under gamedata/ that
// the records target does not reach: the rating file, the zone peek that
// tells a stub from a complete zone, the world key, the waypoint file, a
// slot's player file (previewed), and the statistics, quick-key and bookmark
// files a slot load reads beside it (built as slot_load_fuzz). Built with
// clang's libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer (scripts/test).
//
// The first byte picks the file (low bits) and how the rest reaches the
// disk: as it is (bit 0x80), or as the file's text behind an unpacked
// packfile header under the file's password, so that mutations meet the
// fields rather than the compressor. FILES_FUZZ_WRITE_SEEDS=<dir> writes a
// seed corpus made by the game's own writers and exits.
#include <allegro.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "media/platform.h"
#include "media/resources.h"
#include "media/settings.h"
#include "media/sound.h"
#include "model/actor.h"
#include "model/world.h"
#include "model/zone.h"
#include "persist/file_password.h"
#include "persist/slots.h"
#include "persist/world_key.h"
#include "persist/zone_file.h"

namespace {

enum Kind { file_rating, file_zone_peek, file_world_key, file_waypoints, file_player_preview,
            file_pstat, file_keycuts, file_pbm, kind_count };
const int raw_bit = 0x80;
// The three files a slot keeps beside its player file (statistics, quick
// keys, bookmark) are a target of their own (slot_load_fuzz), built with
// SLOT_SIDE_FILES: mixing them in here would change what the first byte of
// each input in this target's corpus means.
#ifdef SLOT_SIDE_FILES
const int first_kind = file_pstat, kinds = 3;
#else
const int first_kind = file_rating, kinds = file_pstat;
#endif

const int slot = 3;
ZONE* scratch = nullptr;  // the zone the rating and peek readers fill

std::string path_of(Kind kind) {
  switch (kind) {
    case file_rating: return rating_file_name(slot, 50001, 50000, 50000);
    case file_zone_peek: return zone_file_name(50001, 50000, 50000);
    case file_world_key: return WORLD_KEY_FILE;
    case file_waypoints: return "gamedata/waypoints.dat";
    case file_player_preview: return slot_file_name("player", slot);
    case file_pstat: return slot_file_name("pstat", slot);
    case file_keycuts: return slot_file_name("keycuts", slot);
    case file_pbm: return slot_file_name("pbm", slot);
    default: return "";
  }
}

void write_file(const std::string& path, const std::string& bytes, bool raw, bool world_password) {
  if (raw) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return;
  }
  if (world_password) set_file_password(WORLD_FILE_PASSWORD);
  PACKFILE* f = pack_fopen(path.c_str(), "w!");
  if (f) {
    if (!bytes.empty()) pack_fwrite(bytes.data(), static_cast<long>(bytes.size()), f);
    pack_fclose(f);
  }
  set_file_password(nullptr);
}

// Reads back, as unpacked text, a file the game's writer just made.
std::string text_of(const std::string& path, bool world_password) {
  if (world_password) set_file_password(WORLD_FILE_PASSWORD);
  std::string text;
  if (PACKFILE* f = pack_fopen(path.c_str(), "rp")) {
    for (int c = pack_getc(f); c != EOF; c = pack_getc(f)) text.push_back(static_cast<char>(c));
    pack_fclose(f);
  }
  set_file_password(nullptr);
  return text;
}

// A good player file, put back after each previewed input, and the start
// zone with a stub beside it for the peek.
std::string good_player_text;

void prepare_world() {
  mkdir("gamedata", 0755);
  Playing_Slot = slot;
  player = new ACTOR;
  player->name = "Seed";
  player->x = start_cell_x;
  player->y = start_cell_y;
  reset_character_globals();
  ZONE* z = new ZONE;
  z->zone_x = z->zone_y = z->zone_z = start_zone_coordinate;
  for (int x = 0; x < zone_width; ++x)
    for (int y = 0; y < zone_height; ++y) z->pos[x][y].land = land_floor;
  player->zone = z;
  z->save_zone(false, false);
  z->pos[2][2].land = land_link;
  z->pos[2][2].model = model_cave_entrance;
  z->zone_x = 50001;
  z->save_zone(true, false);  // a stub beside it, for the peek
  player->zone = nullptr;
  delete z;
  save_player_slot(slot);
  good_player_text = text_of(slot_file_name("player", slot), false);
}

void write_seeds(const char* dir) {
  std::string world_key;
  load_or_create_world_key(world_key);
  for (int k = first_kind; k < first_kind + kinds; ++k) {
    const Kind kind = static_cast<Kind>(k);
    std::string text = text_of(path_of(kind), kind == file_world_key);
    // The peek reads the tag alone; the stub saved beside has no rating.
    if (kind == file_zone_peek) text.resize(200);
    if (kind == file_rating) text = "-7|";
    const std::string name = std::string(dir) + "/" + std::to_string(k) + "_" +
                             path_of(kind).substr(std::strlen("gamedata/"));
    if (std::FILE* f = std::fopen(name.c_str(), "wb")) {
      std::fputc(k - first_kind, f);
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
  }
}

char work_dir[] = "/dev/shm/files-fuzz-XXXXXX";
char work_dir_disk[] = "/tmp/files-fuzz-XXXXXX";

void remove_work_dir() {
  std::string cmd = std::string("rm -rf '") + work_dir + "'";
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", work_dir);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  use_8bit_text();
  install_allegro(SYSTEM_NONE, &errno, atexit);
  use_c_numbers();
  set_color_depth(16);
  _rgb_r_shift_16 = 11;
  _rgb_g_shift_16 = 5;
  _rgb_b_shift_16 = 0;
  option_sndfx = false;
  screen = create_bitmap(640, 480);
  if (!load_game_datafile(GAME_DATAFILE_PATH)) std::abort();
  make_colours();
  buffer = create_bitmap(640, 480);
  if (!mkdtemp(work_dir)) {
    if (!mkdtemp(work_dir_disk)) std::abort();
    std::strcpy(work_dir, work_dir_disk);  // the shorter name
  }
  if (chdir(work_dir) != 0) std::abort();
  std::atexit(remove_work_dir);
  prepare_world();
  scratch = new ZONE;
  if (const char* seeds = std::getenv("FILES_FUZZ_WRITE_SEEDS")) {
    write_seeds(seeds);
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const Kind kind = static_cast<Kind>(first_kind + (data[0] & 0x7f) % kinds);
  const bool raw = data[0] & raw_bit;
  const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string path = path_of(kind);
  write_file(path, body, raw, kind == file_world_key);
  switch (kind) {
    case file_rating:
      scratch->load_zone(50001, 50000, 50000, true, false);
      break;
    case file_zone_peek:
      scratch->load_zone(50001, 50000, 50000, true, true);
      break;
    case file_world_key: {
      std::string key;
      load_or_create_world_key(key);
      break;
    }
    case file_waypoints:
      load_waypoint_file();
      break;
    case file_player_preview: {
      ACTOR* kept = player;
      ACTOR fresh;
      player = &fresh;
      load_player_slot(slot, true, 10, 10);
      player = kept;
      write_file(path, good_player_text, false, false);
      break;
    }
    case file_pstat:
      read_slot_statistics(slot);
      break;
    case file_keycuts:
      read_slot_quick_keys(slot);
      break;
    case file_pbm:
      read_slot_bookmark(slot);
      break;
    case kind_count:
      break;
  }
  // Put back what a reader set aside or replaced, for the next input.
  std::remove((path + ".bad").c_str());
  return 0;
}
