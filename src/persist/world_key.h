// The world key: up to 30 bytes made once per world (one gamedata/ folder),
// kept in gamedata/worldinfo.dat under the world-file password, and from
// start-up on the packfile password of every other file of the world.
#pragma once

#include <string>

#define WORLD_KEY_FILE "gamedata/worldinfo.dat"
const int world_key_max = 30;

enum class WorldKeyStatus {
  loaded,      // read from the file
  created,     // there was no file: a new key was made and stored
  unreadable,  // the file exists but cannot be read: nothing was written
  unwritable,  // a new key could not be stored: nothing was left behind
};

// Draws a new key: 30 values rand() % 255; the key is the run before the
// first 0 or 124 ('|'). Each byte is kept within 1..127 (not 124): the game
// library cannot reopen most files scrambled with a password holding a byte
// above 127, so a value v above 127 becomes v & 127 (0 and 124 moved up by 1).
std::string make_world_key();

// Reads the key of gamedata/worldinfo.dat, or makes and stores a new one when
// the file does not exist. A file that does not open, ends before its
// delimiter or keeps a byte outside 1..127 is unreadable and left as it is.
// Leaves the packfile password cleared.
WorldKeyStatus load_or_create_world_key(std::string& key);
