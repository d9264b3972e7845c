/*
 * Serves fed keys first, in the order they were queued, and turns to the library's keyboard buffer
 * once that queue is empty.
 */
#include "media/input.h"

#include <allegro.h>
#include <deque>

bool downkey[DOWNKEY_COUNT] = {};

namespace {
std::deque<int> fed_keys;
}

bool key_waiting() {
  if (!fed_keys.empty()) return true;
  return keyboard_driver && keypressed();
}

int next_key() {
  if (!fed_keys.empty()) {
    int k = fed_keys.front();
    fed_keys.pop_front();
    return k;
  }
  if (keyboard_driver && keypressed()) return readkey();
  return 0;
}

// Scancode 1 with ASCII 27 is queued as 283.
void feed_key(int scancode, int ascii) { fed_keys.push_back((scancode << 8) | (ascii & 0xff)); }
