/*
 * Holds the run-long globals and fills them in separate steps for colours, datafile objects and
 * back buffer. Loading walks the file's layout, lets the library load it, checks the loaded
 * objects against the same type table and only then sets the pointers, so a failed load changes
 * none of them. The font, tune and sample pointers point into the loaded datafile and are valid
 * only while it stays loaded.
 */
#include "media/resources.h"

#include "media/settings.h"

DATAFILE* data = nullptr;
FONT* font2871 = nullptr;
FONT* smallfont = nullptr;
MIDI* music_fight[2] = {};
MIDI* music_friendly_town[2] = {};
MIDI* music_neutral[3] = {};
MIDI* music_unfriendly[2] = {};
SAMPLE* snd_attack[3] = {};
SAMPLE* snd_click = nullptr;
SAMPLE* snd_death[2] = {};
SAMPLE* snd_etu = nullptr;
SAMPLE* snd_fail = nullptr;
SAMPLE* snd_hide = nullptr;
SAMPLE* snd_pickup = nullptr;
SAMPLE* snd_step = nullptr;
SAMPLE* snd_succeed = nullptr;
BITMAP* buffer = nullptr;

int text_background = -1;

int C_Red, C_Dark_Red, C_Blue, C_Dark_Blue, C_Night, C_Green, C_Dark_Green;
int C_Mask, C_Grey, C_Light_Grey, C_Dark_Grey, C_Darker_Grey, C_Darkest_Grey, C_Yellow;

// Nothing is masked or clamped: red and blue must be 0 to 31 and green 0 to 63, or they spill into
// other bits. With shifts 11, 5 and 0, (16, 32, 16) gives 32768 + 1024 + 16 = 33808.
int colour565(int r, int g, int b) {
  return (r << _rgb_r_shift_16) | (g << _rgb_g_shift_16) | (b << _rgb_b_shift_16);
}

void make_colours() {
  C_Red = colour565(31, 0, 0);
  C_Dark_Red = colour565(16, 0, 0);
  C_Blue = colour565(0, 0, 31);
  C_Dark_Blue = colour565(0, 0, 16);
  C_Night = colour565(0, 50, 0);
  C_Green = colour565(0, 63, 0);
  C_Dark_Green = colour565(0, 32, 0);
  C_Mask = colour565(31, 0, 31);
  C_Grey = colour565(16, 32, 16);
  C_Light_Grey = colour565(24, 48, 24);
  C_Dark_Grey = colour565(8, 16, 8);
  C_Darker_Grey = colour565(4, 8, 4);
  C_Darkest_Grey = colour565(2, 4, 2);
  C_Yellow = colour565(31, 63, 0);
}

namespace {

// Indexed by DatafileIndex, so the order here must follow that enum.
const int expected_type[DAT_OBJECT_COUNT] = {
    DAT_FONT, DAT_MIDI, DAT_MIDI, DAT_MIDI, DAT_MIDI, DAT_MIDI, DAT_MIDI, DAT_MIDI,
    DAT_MIDI, DAT_MIDI, DAT_BITMAP, DAT_FONT, DAT_SAMPLE, DAT_SAMPLE, DAT_SAMPLE,
    DAT_SAMPLE, DAT_SAMPLE, DAT_SAMPLE, DAT_SAMPLE, DAT_SAMPLE, DAT_SAMPLE,
    DAT_SAMPLE, DAT_SAMPLE, DAT_SAMPLE};

bool has_expected_objects(DATAFILE* d) {
  for (int i = 0; i < DAT_OBJECT_COUNT; ++i) {
    // Returning at the first mismatch, the end marker included, keeps the loop from reading past
    // the end of a shorter array.
    if (d[i].type == DAT_END || d[i].type != expected_type[i] || !d[i].dat) return false;
  }
  return true;
}

// The library's loader crashes on a datafile that ends early, so the file's
// layout is walked first: the magic, the object count, and for every object
// its properties and sizes, skipping the contents. A file that ends before
// its last object, or holds other objects than ours, is refused.
bool datafile_is_whole(const char* path) {
  PACKFILE* f = pack_fopen(path, "rp");
  if (!f) return false;
  bool ok = pack_mgetl(f) == DAT_MAGIC && pack_mgetl(f) == DAT_OBJECT_COUNT;
  for (int i = 0; ok && i < DAT_OBJECT_COUNT; ++i) {
    long t = pack_mgetl(f);
    while (ok && t == DAT_PROPERTY) {
      pack_mgetl(f);  // the property's kind
      long size = pack_mgetl(f);
      ok = size >= 0 && pack_fseek(f, size) == 0 && !pack_feof(f);
      t = pack_mgetl(f);
    }
    if (!ok || t != expected_type[i]) {
      ok = false;
      break;
    }
    long stored = pack_mgetl(f);
    long unpacked = pack_mgetl(f);
    // Skipping all but the last byte and then reading that one proves that the contents are all
    // there, which a seek alone may not report. For 100 stored bytes it skips 99 and reads one.
    ok = stored > 0 && unpacked > 0 && !pack_ferror(f) && pack_fseek(f, stored - 1) == 0 &&
         pack_getc(f) != EOF;
  }
  ok = ok && !pack_ferror(f);
  pack_fclose(f);
  return ok;
}

template <typename T>
T* object(int index) { return static_cast<T*>(data[index].dat); }

}  // namespace

bool load_game_datafile(const char* path) {
  packfile_password(DATAFILE_PASSWORD);
  DATAFILE* d = datafile_is_whole(path) ? load_datafile(path) : nullptr;
  // The password is library-wide state, so it is cleared on success and failure alike; left set,
  // it would apply to packfiles opened later.
  packfile_password(nullptr);
  if (!d) return false;
  if (!has_expected_objects(d)) {
    // No global has been set yet, so unloading leaves no pointer into freed memory.
    unload_datafile(d);
    return false;
  }
  data = d;
  font2871 = object<FONT>(DAT_FONT2871);
  smallfont = object<FONT>(DAT_SMALLFONT);
  // A series sits at consecutive indices: music_fight[1] is object 2.
  for (int i = 0; i < 2; ++i) music_fight[i] = object<MIDI>(DAT_MUSIC_FIGHT + i);
  for (int i = 0; i < 2; ++i) music_friendly_town[i] = object<MIDI>(DAT_MUSIC_FRIENDLY_TOWN + i);
  for (int i = 0; i < 3; ++i) music_neutral[i] = object<MIDI>(DAT_MUSIC_NEUTRAL + i);
  for (int i = 0; i < 2; ++i) music_unfriendly[i] = object<MIDI>(DAT_MUSIC_UNFRIENDLY + i);
  for (int i = 0; i < 3; ++i) snd_attack[i] = object<SAMPLE>(DAT_SND_ATTACK + i);
  snd_click = object<SAMPLE>(DAT_SND_CLICK);
  for (int i = 0; i < 2; ++i) snd_death[i] = object<SAMPLE>(DAT_SND_DEATH + i);
  snd_etu = object<SAMPLE>(DAT_SND_ETU);
  snd_fail = object<SAMPLE>(DAT_SND_FAIL);
  snd_hide = object<SAMPLE>(DAT_SND_HIDE);
  snd_pickup = object<SAMPLE>(DAT_SND_PICKUP);
  snd_step = object<SAMPLE>(DAT_SND_STEP);
  snd_succeed = object<SAMPLE>(DAT_SND_SUCCEED);
  return true;
}

bool create_back_buffer() {
  // Without a graphics driver (headless) there is no video memory to ask.
  if (gfx_driver) buffer = create_video_bitmap(BUFFER_W, BUFFER_H);
  // Reached with a null buffer both without a driver and when video memory could not supply the
  // bitmap.
  if (!buffer) buffer = create_bitmap(BUFFER_W, BUFFER_H);
  if (!buffer) return false;
  clear_to_color(buffer, 0);
  return true;
}
