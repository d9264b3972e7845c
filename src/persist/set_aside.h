// What becomes of a file under gamedata/ that exists but cannot be read (cut
// short, garbage, another world's): it is moved aside under a new name, never
// overwritten or deleted, and the player is told; the game then goes on as
// if the file were missing.
#pragma once

#include <string>

// Renames `path` to the first free name of `path`.bad, `path`.bad2,
// `path`.bad3 ... and posts a message naming it. Returns the new name, or ""
// when the file could not be moved (the message then says so).
std::string set_aside_unreadable(const std::string& path);
