// The patch list of the library's software MIDI synth, made from a TiMidity
// patch list such as Debian's freepats: the synth reads its own index, in
// which melodic programs count from 1 and the drum kit is one multipatch.
#pragma once

#include <string>

// Where Debian's freepats package keeps its patch list and its patches.
extern const char* const FREEPATS_LIST;
extern const char* const FREEPATS_DIR;

// Translates the text of a TiMidity configuration into the synth's index.
// Melodic patches come from "bank 0", drums from "drumset 0"; other banks and
// drum sets, patch options and commands the synth has no use for are left out.
// Every path is made absolute: a relative name is taken from the last "dir"
// before it, or from default_dir without one, and ends in ".pat". Empty when
// the text lists no usable patch.
std::string translate_timidity_patches(const std::string& config, const std::string& default_dir);
