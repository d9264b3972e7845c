// Our sound recipes: a few voices (oscillators or noise, with sweeps,
// envelopes and filters) mixed into one 16-bit unsigned mono sample.
// Throws std::runtime_error, naming the source and line, on anything malformed.
//
//   ; comment to the end of the line
//   length 0.25              seconds (the whole sample)
//   rate 22050               frames per second (default 22050)
//   peak 0.7                 the mix is scaled so its loudest frame is this
//                            fraction of full scale (default 0.7), never clipping
//   voice saw                starts a voice: sine, square, saw, triangle or noise;
//                            the lines after it set it up:
//     at 0.05                start, seconds into the sample (default 0)
//     for 0.1                how long it sounds (default: to the end)
//     gain 0.5               its share of the mix (default 1)
//     freq 440 110           pitch in Hz, sweeping exponentially from the first
//                            to the second over the voice (oscillators only)
//     duty 0.25              high part of a square wave (default 0.5)
//     env 0:0 0.01:1 0.1:0   loudness breakpoints, time:level, joined linearly
//     decay 0.08             also falls by e every so many seconds
//     vibrato 6 0.5          pitch wobble: rate in Hz, depth in semitones
//     tremolo 30 0.8         loudness wobble: rate in Hz, depth 0 to 1
//     filter lowpass 2000 300 q 0.7
//                            lowpass, highpass or bandpass; cutoff sweeping
//                            exponentially from the first to the second Hz
//     seed 7                 noise seed (fixed; the same recipe gives the same bytes)
//
// Every sample starts and ends at the silent midpoint (short fades at both ends).
#pragma once

#include <string>

#include "audio.h"

SampleData synthesize_sound(const std::string& text, const std::string& source);
