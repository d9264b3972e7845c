// Keyboard input shared by every screen: the one-shot key latches and the one
// way the keyboard buffer is read, which tests can feed (without a keyboard
// driver the library's readkey() answers 0). Owns `downkey`.
#pragma once

// One-shot key latches: a command that must act once per press sets its entry
// when it acts and acts only while it is clear; the code that offers the
// command clears it in a pass in which none of its keys is down.
const int DOWNKEY_COUNT = 35;
extern bool downkey[DOWNKEY_COUNT];

// True when a key press is waiting in the keyboard buffer (or in the test feed).
bool key_waiting();

// The next waiting key press as readkey() gives it (ASCII in the low byte,
// scancode in the high byte); 0 when none is waiting.
int next_key();

// Tests: queue a key press as readkey() would report it.
void feed_key(int scancode, int ascii);
