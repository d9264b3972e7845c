/*
 * Runs everything before play starts: the player picks one of ten slots, and the slot is either
 * loaded or given a new character. title_screen polls until a slot is chosen and hands it to
 * begin_with_slot, which tries the load first and, if that fails, goes through the story screen
 * and the creation screen before requesting the start zone. Each screen is a loop that reads
 * frame_counter, polls keys and mouse, tests for quitting and waits. Creation input is gathered in
 * the global `creation`, and finish_creation copies it to the player at the end. `mouse_down` is
 * shared by the story and creation screens, so one click is not taken twice.
 */
#include "shell/title.h"

#include <allegro.h>

#include "media/input.h"
#include "media/platform.h"
#include "media/resources.h"
#include "media/sound.h"
#include "model/actor.h"
#include "model/arrival.h"
#include "model/level_curve.h"
#include "model/world.h"
#include "model/zone.h"
#include "persist/slots.h"
#include "shell/game.h"
#include "shell/present.h"

// The title, story and creation loops all wait through this pointer, passing the frame_counter
// value they read at the start of the turn.
void (*front_end_wait)(unsigned int count) = throttle;
Creation creation;

// An entry's position is what creation.appearance holds, and it also fixes the entry's place on
// screen: creation_redraw and creation_mouse both allow 24 pixels per entry.
const Appearance appearances[appearance_count] = {
    {128, 26, 22, 2}, {129, 23, 27, 2},  {151, 21, 32, 2},  {152, 13, 27, 12}, {128, 11, 32, 10},
    {129, 8, 27, 7},  {151, 1, 45, 16},  {152, 1, 50, 13},  {128, 1, 55, 11},
};

namespace {

const int white = 0xffff;
// Index into downkey. While it is set, waiting keys are thrown away instead of being typed into
// the name.
const int latch_name_entry = 31;

// The order the title screen previews in: the left column and the right
// taken in turns, so that on equal ages the slot previewed first keeps the
// world clock.
const int preview_order[slot_count] = {0, 5, 1, 6, 2, 7, 3, 8, 4, 9};

// Slot bands, screen coordinates: x of the two columns and y of the five rows.
const int left_x1 = 59, left_x2 = 319, right_x1 = 321, right_x2 = 585;
// Both ends of a row are inclusive, so y 240, 290, 340 and 390 lie between rows and choose no
// slot.
const int row_y1[5] = {189, 241, 291, 341, 391};
const int row_y2[5] = {239, 289, 339, 389, 439};

const char* const story_lines[] = {
    "The year is 2871.",
    "Earth has been overpopulated for ages. For the past 200 years,",
    "humankind has been seeking out new planets to colonize. Before",
    "humans are placed on a new planet, it is prepared with a basic",
    "set of roads, satellite networks, and buildings constructed by",
    "autonomous robots. You've just been placed on planet Esperenza,",
    "the planet of hope, with groups of other settlers. There is no",
    "organized authority in effect, and large cities and vehicles",
    "have yet to arrive; aliens still live freely in uncivilized",
    "areas. You have every chance to be anything you want to be.",
};
// One y for each entry of story_lines: draw_story_screen indexes both with the same k, so a line
// added there needs a y here or the read runs past the end.
const int story_line_y[] = {180, 200, 210, 220, 230, 240, 250, 260, 270, 280};

// Drawn 10 pixels apart from y 350, so the ninth stands at 430; the panel behind them ends at 450.
const char* const quick_tips[] = {
    "Press (F1) for complete help and options while playing.",
    "Available control options are shown in dark green.",
    "Double-click possessed items and effects to view their properties.",
    "Properly equip and build your character before venturing.",
    "An item will not affect you until it is worn or activated.",
    "Intelligence helps with skill acquisition.",
    "You can perform many default actions by double-clicking targets.",
    "The locator's arrow will guide you to its stored position.",
    "Use ETUs to apply effects to any living target within range.",
};

// The front end shows the library's pointer, drawn with the game's cursor.
void show_pointer() {
  // Without the data file the library keeps whatever pointer it has.
  if (data) {
    set_mouse_sprite(static_cast<BITMAP*>(data[DAT_MOUSE_CURSOR].dat));
    // The hot spot is the sprite's top left pixel, matching draw_cursor, which puts that corner at
    // the mouse position.
    set_mouse_sprite_focus(0, 0);
  }
  show_mouse(screen);
}

// Needed before drawing on the screen: the library saves the pixels under the pointer and puts
// them back when it moves, which would leave stale patches over new drawing.
void hide_pointer() { show_mouse(nullptr); }

// A word in the big font, written into a small bitmap (cleared first: a new
// bitmap holds whatever memory it got) and stretched onto `target`.
void draw_banner(BITMAP* target, const char* word, int width, int colour, int x, int y) {
  // The callers pass 8 pixels of width per letter, such as 32 for "2871" and 48 for "CREATE".
  // Every word is stretched to the same 560 by 125, so longer words get narrower letters.
  BITMAP* small = create_bitmap(width, 8);
  // If memory runs out the screen merely goes without its banner.
  if (!small) return;
  clear_to_color(small, 0);
  textout_ex(small, font2871, word, 0, 0, colour, -1);
  stretch_blit(small, target, 0, 0, width, 8, x, y, 560, 125);
  destroy_bitmap(small);
}

bool shift_held() { return key[KEY_LSHIFT] || key[KEY_RSHIFT]; }

void append(char c) {
  // A character beyond name_limit is dropped silently.
  if (static_cast<int>(creation.name.size()) < name_limit) creation.name += c;
}

bool name_short() { return static_cast<int>(creation.name.size()) < name_limit; }

// Step 1 of a creation frame: one key press, handled once.
void creation_keyboard() {
  // The key queue only tells that something was pressed; which key it was is read from key[]. The
  // latch opens again on a poll that finds the queue empty, and the loop at the end empties it
  // after each poll that found a key.
  if (!key_waiting()) {
    downkey[latch_name_entry] = false;
    return;
  }
  if (!downkey[latch_name_entry]) {
    downkey[latch_name_entry] = true;
    if (name_short()) {
      bool added = false;
      // At most one character is added per press, the first in scan order: with A and C both down
      // only the a is typed, and digits are tried only if no letter was.
      for (int k = 0; k < 26 && !added; ++k)
        if (key[KEY_A + k]) {
          append(static_cast<char>((shift_held() ? 'A' : 'a') + k));
          added = true;
        }
      for (int k = 0; k < 10 && !added; ++k)
        if (key[KEY_0 + k]) {
          append(static_cast<char>('0' + k));
          added = true;
        }
      creation.redraw = true;
    }
    // Stands outside the length test above, so a full name can still be shortened or accepted.
    if (key[KEY_BACKSPACE] && !creation.name.empty()) {
      creation.name.pop_back();
      creation.redraw = true;
    } else if (key[KEY_ENTER]) {
      creation.finished = true;
    }
  }
  while (key_waiting()) next_key();
}

// Step 2: one new left click.
void creation_mouse() {
  if (!(mouse_b & 1)) {
    mouse_down = false;
    return;
  }
  if (mouse_down) return;
  mouse_down = true;
  // Read once, because the library moves the mouse from its own thread and the row and column
  // tests must agree on one point.
  const int mx = mouse_x, my = mouse_y;
  // Characters are drawn at x 20 + 24 * i, so each column starts 10 pixels to the left of its
  // character. A click at x 68, on the third, gives 58 / 24 = 2. Positions 0 to 9 also land in
  // column 0.
  const int column = (mx - 10) / 24;  // truncated toward zero, as C divides
  if (my >= 151 && my <= 169) {
    // The appearances are centred on x 224 + 24 * i. A click at x 250 gives 36 / 24 = 1, the
    // second entry; from x 430 on the result is 9 or more and is refused.
    const int a = (mx - 214) / 24;
    if (a >= 0 && a < appearance_count) creation.appearance = a;
    creation.redraw = true;
  } else if (my >= 386 && my <= 415) {
    if (column >= 0 && column <= 9) {
      if (name_short()) {
        append(static_cast<char>('0' + column));
        creation.redraw = true;
      }
    } else if (column >= 13 && column <= 18) {
      // Columns 13 to 18 are x 322 to 465, around the label start_creation draws at x 340.
      creation.name.clear();
      creation.redraw = true;
    } else if (column >= 20 && column <= 25) {
      // Columns 20 to 25 are x 490 to 633, around the label drawn at x 500.
      creation.finished = true;
    }
  } else if (my >= 417 && my <= 439) {
    if (column >= 0 && column <= 25 && name_short()) append(static_cast<char>('A' + column));
    creation.redraw = true;
  } else if (my >= 441) {
    if (name_short()) {
      if (column >= 0 && column <= 25) append(static_cast<char>('a' + column));
      creation.redraw = true;
    }
  } else if (my >= 226 && my <= 302 && mx >= 216 && mx <= 421) {
    // Only a request: poll_creation rolls and redraws later in the same turn.
    creation.reroll = true;
  }
}

void creation_redraw() {
  // The last argument runs from 850 to 1149, so successive redraws do not all sound the same.
  play_game_sample(snd_click, 200, 128, 850 + rand() % 300);
  hide_pointer();
  const int bg = -1;
  // Text is drawn with a transparent background, so the old name and numbers must be wiped first.
  // The wipe stops at y 385, which spares the banner above and the character rows that
  // start_creation draws only once.
  rectfill(screen, 0, 150, 640, 385, 0);
  rectfill(screen, 216, 156, 424, 172, C_Darkest_Grey);
  for (int i = 0; i < appearance_count; ++i) {
    const Appearance& a = appearances[i];
    textprintf_centre_ex(screen, font2871, 224 + 24 * i, 160, colour565(a.r, a.g, a.b), bg, "%c",
                         a.glyph);
  }
  // Uses the same 24-pixel step as the glyphs; y 164 is the middle of a glyph 8 pixels high drawn
  // at 160.
  circle(screen, 224 + 24 * creation.appearance, 164, 7, C_Red);
  rect(screen, 215, 225, 422, 303, C_Green);
  rectfill(screen, 216, 226, 421, 302, C_Darker_Grey);
  textprintf_ex(screen, font2871, 220, 230, white, bg, "Dexterity...: %.0f", creation.dexterity);
  textprintf_ex(screen, font2871, 220, 250, white, bg, "Intelligence: %.0f", creation.intelligence);
  textprintf_ex(screen, font2871, 220, 270, white, bg, "Stamina.....: %.0f", creation.stamina);
  textprintf_ex(screen, font2871, 220, 290, white, bg, "Strength....: %.0f", creation.strength);
  textout_centre_ex(screen, font2871, "CLICK", 390, 250, white, bg);
  textout_centre_ex(screen, font2871, "TO", 390, 260, white, bg);
  textout_centre_ex(screen, font2871, "RE-ROLL", 390, 270, white, bg);
  textout_centre_ex(screen, font2871, "Use the mouse and keyboard to personalize your player.", 320,
                    335, C_Dark_Grey, bg);
  textout_centre_ex(screen, font2871, "Click [ FINISHED ] or hit (ENTER) to begin the game.", 320,
                    350, C_Dark_Grey, bg);
  textout_centre_ex(screen, font2871, "Pressing (ESC) now will exit without saving this character.",
                    320, 365, C_Dark_Grey, bg);
  show_pointer();
  if (creation.name.empty())
    textout_centre_ex(screen, font2871, "[ Type or Fill Out Name Below ]", 320, 190, C_Grey, bg);
  else
    textprintf_centre_ex(screen, font2871, 320, 190, white, bg, "[ %s ]", creation.name.c_str());
}

// The actor the title screen plays: the one start-up made (which the
// previews filled) is released here, by the handle that owns it.
void replace_player() {
  delete player;
  player = new ACTOR();
  player->age_ticks = top_age_ticks;
}

}  // namespace

bool front_end_quit_requested() { return key[KEY_ESC] || quit_signalled; }

// ---- Title screen ---------------------------------------------------------

void draw_title_screen() {
  const int bg = -1;
  // The screen is composed in the drawing region and copied over in one blit, so the previews do
  // not appear one by one.
  const int x0 = DRAW_X;
  draw_banner(buffer, "2871", 32, colour565(31, 25, 3), x0 + 60, 20);
  textout_centre_ex(buffer, font2871, "Settle, explore and survive on planet Esperenza", x0 + 320,
                    140, C_Dark_Grey, bg);
  textout_centre_ex(buffer, font2871, "Select a Slot (0-9) to Begin or (ESC) to Quit", x0 + 320, 450,
                    C_Dark_Green, bg);
  textout_centre_ex(buffer, font2871, "[ Switching applications will cause this game to save and exit ]",
                    x0 + 320, 460, C_Dark_Grey, bg);
  textout_centre_ex(buffer, font2871, "[ Pressing (ESC) will quickly save and quit at any time ]",
                    x0 + 320, 470, C_Dark_Grey, bg);
  for (int band = 0; band < 5; ++band) {
    // Each panel spans both columns. The first starts one pixel higher than the 50-pixel step
    // would put it: 189 to 239, then 240 to 289.
    const int y1 = band == 0 ? 189 : 190 + 50 * band;
    rectfill(buffer, x0 + 59, y1, x0 + 585, 239 + 50 * band,
             band % 2 == 0 ? C_Darker_Grey : C_Darkest_Grey);
  }
  // The previews take screen positions too: they are drawn where the slots are shown.
  for (int slot : preview_order) {
    // Slots 0 to 4 fill the left column and 5 to 9 the right: slot 7 goes to row 2, at x 360 and y
    // 290.
    const int row = slot % 5;
    const int px = slot < 5 ? 60 : 360;
    load_player_slot(slot, true, x0 + px, 190 + 50 * row);
  }
  blit(buffer, screen, DRAW_X, 0, 0, 0, 640, 480);
  show_pointer();
}

// Answers -1 between rows, between the columns (x 320) and outside the bands. Point (400, 300) is
// in row 2 of the right column, so slot 7.
int title_slot_at(int x, int y) {
  for (int row = 0; row < 5; ++row) {
    if (y < row_y1[row] || y > row_y2[row]) continue;
    if (x >= left_x1 && x <= left_x2) return row;
    if (x >= right_x1 && x <= right_x2) return row + 5;
  }
  return -1;
}

int title_slot_chosen() {
  const bool clicking = mouse_b & 1;
  const int at = clicking ? title_slot_at(mouse_x, mouse_y) : -1;
  // Keys count as long as they are held, and the lowest slot wins: holding 7 while clicking slot 2
  // gives 2. Without a click `at` is -1, which matches no slot.
  for (int slot = 0; slot < slot_count; ++slot)
    if (key[KEY_0 + slot] || at == slot) return slot;
  return -1;
}

void begin_with_slot(int slot) {
  Playing_Slot = slot;
  play_game_sample(snd_click, 200, 128, 1000);
  hide_pointer();
  // The previews wrote into the old actor, so even a slot that loads properly must start from a
  // fresh one.
  replace_player();
  if (!load_player_slot(Playing_Slot, false, -1, -1)) {
    // A new character starts from start-up's values, not from what the last
    // preview left in the globals (or, had the record turned unreadable
    // since its preview, from what it filled in before it was given up).
    replace_player();
    reset_character_globals();
    player->level = 1;
    player->x = start_cell_x;
    player->y = start_cell_y;
    // Blocks until the new character is finished, and fills in `player`; the zone is made only
    // afterwards.
    grab_name();
    ZONE* zone = new ZONE();
    player->zone = zone;
    zone->request_zone(player, start_zone_coordinate, start_zone_coordinate, start_zone_coordinate,
                       true, false);
    place_arrival(player, zone, start_cell_x, start_cell_y);
  }
  // Wipes the title screen and its previews out of the buffer before play draws into it.
  clear_bitmap(buffer);
}

void title_screen() {
  draw_title_screen();
  int slot = -1;
  while (slot < 0) {
    const unsigned int count = frame_counter;
    slot = title_slot_chosen();
    // Tested even when a slot has just been chosen, so a quit in the same turn wins.
    if (front_end_quit_requested()) force_quit();
    front_end_wait(count);
  }
  begin_with_slot(slot);
}

// ---- Story screen ---------------------------------------------------------

void draw_story_screen() {
  const int bg = -1;
  clear_bitmap(screen);
  draw_banner(screen, "STORY", 40, colour565(25, 35, 8), 50, 20);
  rectfill(screen, 55, 170, 575, 320, C_Darker_Grey);
  for (size_t k = 0; k < sizeof story_lines / sizeof *story_lines; ++k)
    textout_ex(screen, font2871, story_lines[k], 63, story_line_y[k], C_Yellow, bg);
  textout_ex(screen, font2871, "                                 Live long and prosper in 2871.", 63,
             300, C_Yellow, bg);
  rectfill(screen, 45, 330, 585, 450, C_Darkest_Grey);
  textout_centre_ex(screen, font2871, "* QUICK TIPS *", 315, 340, C_Red, bg);
  for (size_t k = 0; k < sizeof quick_tips / sizeof *quick_tips; ++k)
    textout_centre_ex(screen, font2871, quick_tips[k], 315, 350 + 10 * static_cast<int>(k),
                      C_Dark_Red, bg);
  textout_centre_ex(screen, font2871, "Click or Press (SPACE) to Continue or (ESC) to Quit", 315, 470,
                    C_Dark_Green, bg);
}

bool poll_story_screen() {
  if (!(mouse_b & 1)) mouse_down = false;
  if (key[KEY_SPACE]) return true;
  if ((mouse_b & 1) && !mouse_down) {
    // The click that leaves is spent here: creation must not take it too.
    mouse_down = true;
    return true;
  }
  return false;
}

void story_screen() {
  hide_pointer();
  draw_story_screen();
  // A button still held from the title screen must be let go first.
  mouse_down = true;
  // A SPACE already down on entry skips the screen at once; unlike the mouse button, it need not
  // be released first.
  if (key[KEY_SPACE]) return;
  while (true) {
    const unsigned int count = frame_counter;
    if (front_end_quit_requested()) force_quit();
    if (poll_story_screen()) return;
    front_end_wait(count);
  }
}

// ---- Character creation ---------------------------------------------------

void start_creation() {
  // Drops the name, choices and finished flag of any earlier creation.
  creation = Creation();
  const int bg = -1;
  draw_banner(screen, "CREATE", 48, colour565(28, 27, 5), 40, 20);
  rectfill(screen, 2, 394, 639, 462, C_Darkest_Grey);
  textout_ex(screen, font2871, "[ CLEAR NAME ]", 340, 400, C_Green, bg);
  textout_ex(screen, font2871, "[  FINISHED  ]", 500, 400, C_Green, bg);
  // These x positions and the rows at y 400, 424 and 448 must stay in step with the bands and
  // column arithmetic in creation_mouse.
  for (int i = 0; i < 10; ++i) textprintf_ex(screen, font2871, 20 + 24 * i, 400, C_Yellow, bg, "%c", '0' + i);
  for (int i = 0; i < 26; ++i) {
    textprintf_ex(screen, font2871, 20 + 24 * i, 424, C_Yellow, bg, "%c", 'A' + i);
    textprintf_ex(screen, font2871, 20 + 24 * i, 448, C_Yellow, bg, "%c", 'a' + i);
  }
  // Keys still queued from the screens before, such as the digit that chose the slot, are thus
  // discarded instead of starting the name.
  downkey[latch_name_entry] = true;
  show_pointer();
}

// Input comes first, then the roll, then the drawing, so everything changed in a turn is shown by
// a single redraw in that turn.
void poll_creation() {
  creation_keyboard();
  creation_mouse();
  if (creation.reroll) {
    // Back to 1 first, so that a roll does not start from the previous one.
    creation.dexterity = creation.strength = creation.intelligence = creation.stamina = 1;
    distribute(65, &creation.dexterity, &creation.strength, &creation.intelligence,
               &creation.stamina);
    creation.reroll = false;
    creation.redraw = true;
  }
  if (creation.redraw) {
    creation_redraw();
    creation.redraw = false;
  }
}

void finish_creation(ACTOR* actor) {
  hide_pointer();
  // An empty name is accepted, and is replaced only here.
  actor->name = creation.name.empty() ? "Anonymous" : creation.name;
  const Appearance& a = appearances[creation.appearance];
  actor->model = a.glyph;
  actor->color = colour565(a.r, a.g, a.b);
  actor->walking_delay = 20.0f;
  actor->attack_delay = 120.0f;
  actor->eyesight = 15.0f;
  actor->damage = 7.0f;
  actor->dexterity = creation.dexterity;
  actor->strength = creation.strength;
  actor->intelligence = creation.intelligence;
  actor->stamina = creation.stamina;
  // Computed after the attributes are stored, because max_health is given nothing but the actor.
  actor->hp = max_health(actor);
  actor->credits = 450.0f;
  // The locator starts out pointing at the zone and cell where begin_with_slot places the new
  // character.
  locator_zone_x = locator_zone_y = locator_zone_z = start_zone_coordinate;
  locator_x = start_cell_x;
  locator_y = start_cell_y;
}

void grab_name() {
  story_screen();
  clear_bitmap(screen);
  start_creation();
  while (true) {
    const unsigned int count = frame_counter;
    poll_creation();
    // Comes before the finished test, so quitting in the turn that finishes the character still
    // quits.
    if (front_end_quit_requested()) force_quit();
    front_end_wait(count);
    if (creation.finished) break;
  }
  finish_creation(player);
}
