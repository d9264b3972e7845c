// Our note-list language for the game's tunes, compiled into the raw MIDI
// tracks the library plays. Throws std::runtime_error, naming the source and
// line, on anything malformed, and on a tune that would not loop cleanly.
//
//   ; comment to the end of the line
//   tempo 150                quarter notes per minute (once, before any track)
//   meter 3/4                bar length that '|' checks against (default 4/4)
//   pattern riff ... end     a named run of notes, played with @riff or @riff^-5
//                            (transposed by semitones; drum tracks never transpose)
//   track lead channel 1 program 80 volume 100 pan 64 gate 90
//                            starts a track: MIDI channel 1-16 (10 is the drum
//                            kit), General MIDI program 0-127, volume and pan
//                            0-127, gate = how much of each note sounds, percent
//
// The notes of a track follow on the lines after its header:
//   c4  f#3  bb   a note (c4 is middle C); without an octave, the last one used
//   e4/8  g/4.    a length: 1 2 4 8 16 32, '.' dotted, 't' triplet, joined by '~'
//   c3+e+g/2      a chord
//   kick snare hat ohat ...   drum sounds (see DRUMS in tune.cpp); n36 a raw note
//   r/4           a rest
//   l8            the length of notes written without one (default 4)
//   v90           the velocity of the notes that follow (default 96)
//   |             a bar line: the track must stand at the start of a bar
//   [ ... ]3      played three times (may span lines and nest)
//
// Every track must last exactly as long as the others, a whole number of bars,
// so that the tune loops without a seam; the tune lasts 20 to 60 seconds.
#pragma once

#include <string>

#include "audio.h"

const int TUNE_DIVISIONS = 96;  // ticks per quarter note
const double TUNE_MIN_SECONDS = 20.0;
const double TUNE_MAX_SECONDS = 60.0;

MidiData compile_tune(const std::string& text, const std::string& source);
