// The front-end screens: the title screen's slots, previews and hit areas,
// the story screen's continue, character creation's name entry, appearance
// and re-roll, and the whole way from the title screen into the start zone or
// into a saved slot's zone, run poll by poll with the keys and the mouse
// written directly.
#include "shell/title.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "media/input.h"
#include "media/resources.h"
#include "media/sound.h"
#include "model/actor.h"
#include "model/upcalls.h"
#include "model/world.h"
#include "model/zone.h"
#include "persist/slots.h"
#include "shell/game.h"
#include "shell/present.h"
#include "support/slot_fixtures.h"
#include "worldgen/zone_switch.h"

namespace {

// The input the screens see between two polls: step k of the script runs at
// the k-th wait. When the script runs out, every screen is told to go on.
std::vector<std::function<void()>> script;
size_t script_step = 0;

void release_everything() {
  for (int k = 0; k < KEY_MAX; ++k) key[k] = 0;
  while (key_waiting()) next_key();
  mouse_b = 0;
}

void scripted_wait(unsigned int) {
  if (script_step < script.size()) {
    script[script_step++]();
    return;
  }
  ADD_FAILURE() << "the screens polled past the end of the script";
  key[KEY_0] = key[KEY_SPACE] = key[KEY_ENTER] = 1;
  feed_key(KEY_ENTER, '\r');
}

// A key pressed: held and in the keyboard buffer.
void press(int scancode, int ascii) {
  key[scancode] = 1;
  feed_key(scancode, ascii);
}

class FrontEnd : public SlotTest {
 protected:
  void SetUp() override {
    SlotTest::SetUp();
    release_everything();
    mouse_x = mouse_y = 0;
    mouse_down = false;
    quit_signalled = false;
    script.clear();
    script_step = 0;
    front_end_wait = scripted_wait;
    clear_bitmap(screen);
  }
  void TearDown() override {
    front_end_wait = throttle;
    release_everything();
    quit_signalled = false;
    SlotTest::TearDown();
  }
  // One creation frame with `scancode` pressed, then one with it let go.
  void type(int scancode, int ascii) {
    press(scancode, ascii);
    poll_creation();
    key[scancode] = 0;
    poll_creation();
  }
  void click_creation(int x, int y) {
    mouse_x = x;
    mouse_y = y;
    mouse_b = 1;
    poll_creation();
    mouse_b = 0;
    poll_creation();
  }
  void begin_creation() {
    start_creation();
    poll_creation();  // the first frame rolls and draws
  }
};

TEST_F(FrontEnd, TheSlotBandsTakeTheirClicks) {
  struct Case {
    int x, y, slot;
  };
  const Case cases[] = {{200, 250, 1}, {200, 240, -1}, {59, 189, 0},  {58, 200, -1}, {319, 239, 0},
                        {320, 200, -1}, {321, 200, 5}, {585, 439, 9}, {586, 439, -1}, {400, 290, -1},
                        {400, 291, 7}, {100, 340, -1}, {100, 341, 3}, {100, 440, -1}, {500, 188, -1}};
  for (const Case& c : cases) EXPECT_EQ(title_slot_at(c.x, c.y), c.slot) << c.x << "," << c.y;
}

TEST_F(FrontEnd, ADigitKeyOrAClickInABandChoosesTheFirstMatchingSlot) {
  EXPECT_EQ(title_slot_chosen(), -1);
  key[KEY_7] = 1;
  EXPECT_EQ(title_slot_chosen(), 7);
  mouse_x = 200;
  mouse_y = 250;
  EXPECT_EQ(title_slot_chosen(), 7) << "the pointer alone chooses nothing";
  mouse_b = 1;
  EXPECT_EQ(title_slot_chosen(), 1) << "slot 1 is tested before slot 7";
  key[KEY_7] = 0;
  mouse_y = 240;
  EXPECT_EQ(title_slot_chosen(), -1);
}

TEST_F(FrontEnd, EscOrAQuitSignalEndsTheScreens) {
  EXPECT_FALSE(front_end_quit_requested());
  key[KEY_ESC] = 1;
  EXPECT_TRUE(front_end_quit_requested());
  key[KEY_ESC] = 0;
  quit_signalled = true;
  EXPECT_TRUE(front_end_quit_requested());
}

// The previews stand in their slots on the screen (drawn at the drawing
// region's coordinates of the slot, not 640 pixels to the left of it).
TEST_F(FrontEnd, TheTitleScreenShowsEachPreviewInItsSlot) {
  SlotCharacter left, right;
  left.name = "Lefty";
  right.name = "Righty";
  save_character(0, left);
  save_character(6, right);
  draw_title_screen();
  EXPECT_TRUE(text_shown(screen, font2871, 110, 190, "Lefty", 0xffff));
  EXPECT_TRUE(text_shown(screen, font2871, 60, 190, "0.", 0xffff));
  EXPECT_TRUE(text_shown(screen, font2871, 410, 240, "Righty", 0xffff));
  EXPECT_TRUE(text_shown(screen, font2871, 60, 240, "1. --[ Empty Slot ]--", C_Grey));
  EXPECT_TRUE(text_shown(screen, font2871, 360, 390, "9. --[ Empty Slot ]--", C_Grey));
  // The bands alternate and end at x 585.
  EXPECT_EQ(getpixel(screen, 584, 189), C_Darker_Grey);
  EXPECT_EQ(getpixel(screen, 584, 240), C_Darkest_Grey);
  EXPECT_EQ(getpixel(screen, 584, 339), C_Darker_Grey);
  EXPECT_EQ(getpixel(screen, 584, 389), C_Darkest_Grey);
  EXPECT_EQ(getpixel(screen, 584, 439), C_Darker_Grey);
  EXPECT_EQ(getpixel(screen, 586, 300), 0);
  EXPECT_EQ(getpixel(screen, 58, 300), 0);
  EXPECT_TRUE(text_shown(screen, font2871, 320 - text_length(font2871, "Select a Slot (0-9) to Begin or (ESC) to Quit") / 2,
                         450, "Select a Slot (0-9) to Begin or (ESC) to Quit", C_Dark_Green));
}

// The big word is written into a small bitmap that is cleared first: the
// stretched rectangle holds only black and the word's colour.
TEST_F(FrontEnd, TheTitleWordStretchesOverBlackOnly) {
  draw_title_screen();
  const int gold = colour565(31, 25, 3);
  int lit = 0;
  for (int y = 20; y < 138; ++y)  // the credit line starts at 140
    for (int x = 60; x < 620; ++x) {
      const int c = getpixel(screen, x, y);
      if (c == gold) ++lit;
      else if (c != 0) {
        ADD_FAILURE() << "colour " << c << " at " << x << "," << y;
        return;
      }
    }
  EXPECT_GT(lit, 1000);
}

TEST_F(FrontEnd, TheStoryGoesOnWithSpaceOrANewClickButNotAHeldButton) {
  mouse_b = 1;  // held from the title screen
  mouse_down = true;
  EXPECT_FALSE(poll_story_screen());
  EXPECT_FALSE(poll_story_screen());
  mouse_b = 0;
  EXPECT_FALSE(poll_story_screen());
  mouse_b = 1;
  EXPECT_TRUE(poll_story_screen());
  EXPECT_TRUE(mouse_down) << "the click that leaves is spent";
  mouse_b = 0;
  EXPECT_FALSE(poll_story_screen());
  key[KEY_SPACE] = 1;
  EXPECT_TRUE(poll_story_screen());
}

TEST_F(FrontEnd, TheStoryScreenShowsItsTextAndTips) {
  draw_story_screen();
  EXPECT_TRUE(text_shown(screen, font2871, 63, 180, "The year is 2871.", C_Yellow));
  EXPECT_TRUE(text_shown(screen, font2871, 63, 240,
                         "autonomous robots. You've just been placed on planet Esperenza,", C_Yellow));
  const char* tip = "Intelligence helps with skill acquisition.";
  EXPECT_TRUE(text_shown(screen, font2871, 315 - text_length(font2871, tip) / 2, 400, tip, C_Dark_Red));
  EXPECT_EQ(getpixel(screen, 56, 171), C_Darker_Grey);
  EXPECT_EQ(getpixel(screen, 46, 331), C_Darkest_Grey);
}

TEST_F(FrontEnd, TypingKeepsTenCharactersBackspaceRemovesAndTheGridAddsAgain) {
  begin_creation();
  const char* letters = "abcdefghijk";
  for (const char* c = letters; *c; ++c) type(KEY_A + (*c - 'a'), *c);
  EXPECT_EQ(creation.name, "abcdefghij");
  type(KEY_BACKSPACE, 8);
  EXPECT_EQ(creation.name, "abcdefghi");
  click_creation(10 + 24 * 25 + 5, 450);  // 'z' in the lower row
  EXPECT_EQ(creation.name, "abcdefghiz");
  click_creation(10 + 5, 425);  // 'A', but the name is full
  EXPECT_EQ(creation.name, "abcdefghiz");
  click_creation(10 + 24 * 14, 400);  // [ CLEAR NAME ]
  EXPECT_EQ(creation.name, "");
  click_creation(10 + 24 * 3 + 1, 400);  // the digit 3
  click_creation(10 + 24 * 6, 420);      // 'G'
  EXPECT_EQ(creation.name, "3G");
  EXPECT_FALSE(creation.finished);
}

TEST_F(FrontEnd, ShiftMakesCapitalsAndOtherKeysOnlyRedraw) {
  begin_creation();
  key[KEY_LSHIFT] = 1;
  type(KEY_G, 'G');
  key[KEY_LSHIFT] = 0;
  type(KEY_G, 'g');
  type(KEY_5, '5');
  EXPECT_EQ(creation.name, "Gg5");
  const int calls = sample_calls;
  type(KEY_SPACE, ' ');
  EXPECT_EQ(creation.name, "Gg5");
  EXPECT_EQ(sample_calls, calls + 1) << "the click of the redraw";
  EXPECT_EQ(last_sample_call.sample, snd_click);
  EXPECT_EQ(last_sample_call.volume, 200);
  // A held key with a second press waiting in the buffer is taken once.
  press(KEY_H, 'h');
  feed_key(KEY_H, 'h');
  poll_creation();
  poll_creation();
  EXPECT_EQ(creation.name, "Gg5h");
  const std::string shown = "[ Gg5h ]";
  key[KEY_H] = 0;
  poll_creation();
  EXPECT_TRUE(text_shown(screen, font2871, 320 - text_length(font2871, shown.c_str()) / 2, 190, shown, 0xffff));
}

TEST_F(FrontEnd, AClickOnTheStatsBoxRerollsWholeStatsAddingUpTo69) {
  srand(5);
  begin_creation();
  for (int roll = 0; roll < 20; ++roll) {
    const float a[4] = {creation.dexterity, creation.strength, creation.intelligence, creation.stamina};
    float sum = 0;
    for (float v : a) {
      EXPECT_GE(v, 1.0f);
      EXPECT_EQ(v, static_cast<float>(static_cast<int>(v)));
      sum += v;
    }
    EXPECT_EQ(sum, 69.0f);
    click_creation(300, 260);
  }
  const char* line = "Dexterity...: ";
  EXPECT_TRUE(text_shown(screen, font2871, 220, 230, line, 0xffff));
}

TEST_F(FrontEnd, TheAppearanceRowChoosesByColumn) {
  begin_creation();
  struct Case {
    int x, chosen;
  };
  // (mx - 214) / 24 truncated toward zero: just left of 214 is still column 0.
  for (const Case& c : std::vector<Case>{{238, 1}, {214 + 24 * 8, 8}, {200, 0}, {214 + 24 * 9, 0}, {262, 2}}) {
    creation.appearance = 0;
    click_creation(c.x, 160);
    EXPECT_EQ(creation.appearance, c.chosen) << c.x;
  }
}

TEST_F(FrontEnd, EnterWithAnEmptyNameMakesAnonymousWithTheNewCharactersValues) {
  srand(9);
  begin_creation();
  click_creation(238 + 24, 160);  // appearance 2
  type(KEY_ENTER, '\r');
  EXPECT_TRUE(creation.finished);
  ACTOR a;
  locator_zone_x = 123;
  finish_creation(&a);
  EXPECT_EQ(a.name, "Anonymous");
  EXPECT_EQ(a.model, 151);
  EXPECT_EQ(a.color, colour565(21, 32, 2));
  EXPECT_FLOAT_EQ(a.walking_delay, 20.0f);
  EXPECT_FLOAT_EQ(a.attack_delay, 120.0f);
  EXPECT_FLOAT_EQ(a.eyesight, 15.0f);
  EXPECT_FLOAT_EQ(a.damage, 7.0f);
  EXPECT_FLOAT_EQ(a.credits, 450.0f);
  EXPECT_EQ(a.stamina, creation.stamina);
  EXPECT_FLOAT_EQ(a.hp, creation.stamina * 4.2857f);
  EXPECT_EQ(locator_zone_x, 50000);
}

TEST_F(FrontEnd, FinishedIsAClickOnItsLabel) {
  begin_creation();
  click_creation(10 + 24 * 19, 400);
  EXPECT_FALSE(creation.finished);
  click_creation(10 + 24 * 20, 400);
  EXPECT_TRUE(creation.finished);
}

// The whole way in, as a player goes: slot 0 of an empty world, the story
// left with a click on the spot where creation has [ FINISHED ], a name
// typed, ENTER. The click must not finish creation at once.
TEST_F(FrontEnd, ANewCharacterComesThroughTheScreensIntoTheStartZone) {
  srand(1);
  // Slot 4 holds an older character whose places must not carry over.
  SlotCharacter other;
  other.age_ticks = 7777;
  other.night_timer = -30;
  save_character(4, other);
  player->name = "start-up";
  {
    // Give the slot-4 record places of its own: locator, teleporter, respawn.
    ACTOR* held = player;
    ACTOR saved;
    std::unique_ptr<ZONE> zone(new ZONE);
    zone->zone_x = zone->zone_y = zone->zone_z = 50000;
    saved.zone = zone.get();
    saved.age_ticks = 7777;
    player = &saved;
    locator_zone_x = 50005;
    locator_string = "Corpse Location";
    tele_x = tele_y = 3;
    tele_zone_x = tele_zone_y = tele_zone_z = 49999;
    player_spawn_x = 50007;
    night_timer = -30;
    save_player_slot(4);
    player = held;
  }
  reset_character_globals();
  night_timer = 350;
  quick_etu[2] = 6;
  bm_x = 3;

  key[KEY_0] = 1;
  script = {
      [] { key[KEY_0] = 0; },  // title: slot 0 chosen
      // story: the button goes down on [ FINISHED ]'s spot and stays down
      [] {
        mouse_x = 10 + 24 * 21;
        mouse_y = 400;
        mouse_b = 1;
      },
      [] {},
  };
  // creation frames: the button still held, then released, then "Ab" and ENTER.
  script.push_back([] {});
  script.push_back([] { mouse_b = 0; });
  script.push_back([] { key[KEY_LSHIFT] = 1; press(KEY_A, 'A'); });
  script.push_back([] { key[KEY_A] = 0; key[KEY_LSHIFT] = 0; });
  script.push_back([] { press(KEY_B, 'b'); });
  script.push_back([] { key[KEY_B] = 0; });
  script.push_back([] { press(KEY_ENTER, '\r'); });
  script.push_back([] {});  // the wait of the finishing frame
  title_screen();
  EXPECT_EQ(script_step, script.size());

  EXPECT_EQ(Playing_Slot, 0);
  EXPECT_EQ(player->name, "Ab");
  EXPECT_EQ(player->level, 1);
  EXPECT_EQ(player->age_ticks, 7777) << "the world clock of the oldest slot";
  EXPECT_EQ(night_timer, -30);
  ASSERT_NE(player->zone, nullptr);
  EXPECT_EQ(player->zone->zone_x, 50000);
  EXPECT_EQ(player->zone->zone_z, 50000);
  EXPECT_TRUE(last_zone_request.no_save);
  EXPECT_EQ(player->x, 40);
  EXPECT_EQ(player->y, 25);
  EXPECT_EQ(player->zone->pos[40][25].things[0].actor, player);
  // Start-up's values, not what the preview of slot 4 left.
  EXPECT_EQ(locator_zone_x, 50000);
  EXPECT_EQ(locator_string, "N/A");
  EXPECT_EQ(tele_x, -1);
  EXPECT_EQ(tele_zone_z, -1);
  EXPECT_EQ(player_spawn_x, 50000);
  EXPECT_EQ(bm_x, 40);
  for (int k : quick_etu) EXPECT_EQ(k, no_shortcut);
  // Nothing of the new character is on disk before his first save.
  EXPECT_FALSE(file_exists("gamedata/player0.dat"));
  // The back buffer is cleared for play.
  EXPECT_EQ(getpixel(buffer, DRAW_X + 100, 190), 0);
}

TEST_F(FrontEnd, ASavedSlotLoadsIntoItsZoneAndCell) {
  SlotCharacter c;
  c.name = "Returner";
  c.zone_x = 50001;
  c.zone_y = 49999;
  c.x = 11;
  c.y = 44;
  c.age_ticks = 500;
  save_character(3, c);
  key[KEY_3] = 1;
  script = {[] { key[KEY_3] = 0; }};
  title_screen();
  EXPECT_EQ(script_step, 1u) << "no story and no creation";
  EXPECT_EQ(Playing_Slot, 3);
  EXPECT_EQ(player->name, "Returner");
  ASSERT_NE(player->zone, nullptr);
  EXPECT_EQ(player->zone->zone_x, 50001);
  EXPECT_EQ(player->zone->zone_y, 49999);
  EXPECT_EQ(player->zone->pos[11][44].things[0].actor, player);
  EXPECT_EQ(player->age_ticks, 500);
}

TEST_F(FrontEnd, AnUnreadableSlotIsSetAsideAndANewCharacterIsMadeInIt) {
  save_character(2, SlotCharacter());
  const std::string whole = read_file("gamedata/player2.dat");
  FILE* f = std::fopen("gamedata/player2.dat", "wb");
  std::fwrite(whole.data(), 1, whole.size() - 40, f);
  std::fclose(f);
  key[KEY_2] = 1;
  script = {[] { key[KEY_2] = 0; key[KEY_SPACE] = 1; },
            [] { key[KEY_SPACE] = 0; press(KEY_ENTER, '\r'); },
            [] {}};
  // The title screen previews it first: moved aside there, so the slot is empty.
  title_screen();
  EXPECT_TRUE(file_exists("gamedata/player2.dat.bad"));
  EXPECT_EQ(player->name, "Anonymous");
  EXPECT_EQ(player->zone->pos[40][25].things[0].actor, player);
}

}  // namespace
