// Installing the sound drivers, and pointing the library's software MIDI
// synth at Debian's freepats: on Linux that synth is the only way the game's
// tunes are heard.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "media/patch_set.h"
#include "media/sound.h"

namespace {

const int SAMPLE_VOLUME = 180;
const int MIDI_VOLUME = 170;

bool sound_is_installed = false;

bool read_whole_file(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

// The synth reads its patch index only from a file, and the game writes none
// outside its run folder: the translated index goes into an anonymous memory
// file that lives as long as the process, named to the synth through its
// /proc path in the in-memory settings.
void point_synth_at_freepats() {
  if (get_config_string("sound", "patches", nullptr)) return;  // the user's own patch set
  std::string list;
  if (!read_whole_file(FREEPATS_LIST, list)) return;
  const std::string index = translate_timidity_patches(list, FREEPATS_DIR);
  if (index.empty()) return;

  int fd = memfd_create("2871-midi-patches", 0);
  if (fd < 0) return;
  if (write(fd, index.data(), index.size()) != static_cast<ssize_t>(index.size())) {
    close(fd);
    return;
  }
  const std::string settings = "[sound]\npatches = /proc/self/fd/" + std::to_string(fd) + "\n";
  override_config_data(settings.c_str(), static_cast<int>(settings.size()));
}

// While the drivers are tried, the sound system's own complaints (ALSA prints
// a dozen lines for a machine without a sound card) go nowhere; the game says
// in one line what came of it.
class QuietStderr {
 public:
  QuietStderr() {
    fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

bool try_sound_drivers() {
  QuietStderr quiet;
  return install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) == 0 ||
         install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) == 0;
}

}  // namespace

void install_game_sound() {
  point_synth_at_freepats();
  bool installed = try_sound_drivers();
  // Without a device the library settles for its silent driver.
  if (!installed || !digi_driver || digi_driver->id == DIGI_NONE)
    fprintf(stderr, "2871: no sound device could be opened; the game plays silently.\n");
  if (!installed) return;
  sound_is_installed = true;
  set_volume(SAMPLE_VOLUME, MIDI_VOLUME);
}

bool sound_installed() { return sound_is_installed; }
