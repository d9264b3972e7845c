// Save slots: the four slot files and the waypoint file, previews and the
// world clock, the full load into the slot's zone and cell, files that are
// missing, unreadable or hold values the world cannot hold, and the save's
// files kept together against a quit from another thread.
#include "persist/slots.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

#include "media/resources.h"
#include "model/actor.h"
#include "model/upcalls.h"
#include "model/world.h"
#include "model/zone.h"
#include "persist/fields.h"
#include "persist/safe_write.h"
#include "persist/zone_file.h"
#include "support/builders.h"
#include "support/file_fields.h"
#include "support/slot_fixtures.h"
#include "worldgen/zone_switch.h"

namespace {

// Adds two helpers to the slot fixture: one puts chosen values into a slot file, the other loads a
// slot in full. Many tests save, reset the character's globals and then load, so that what they
// check can only have come from the load.
class Slots : public SlotTest {
 protected:
  // Writes a file of '|'-terminated fields as the game's writers do.
  void write_fields(const std::string& path, const std::vector<std::string>& fields) {
    // Going through safe_write gives a properly packed file, so the loader meets bad values in a
    // readable file, not an unreadable one.
    ASSERT_TRUE(safe_write(path, [&](PACKFILE* f) {
      for (const std::string& s : fields) write_string(s, f);
      return true;
    }));
  }
  // A full load of `slot` into a fresh player, as the title screen does it.
  bool full_load(int slot) {
    // The old player is dropped before the load, so no field he held can pass for a loaded one.
    release_player();
    player = new ACTOR;
    return load_player_slot(slot, false, -1, -1);
  }
};

TEST_F(Slots, TheFilesHaveTheirNamesAndASaveWritesAllFive) {
  EXPECT_EQ(slot_file_name("player", 7), "gamedata/player7.dat");
  EXPECT_EQ(slot_file_name("pbm", 0), "gamedata/pbm0.dat");
  save_character(4, SlotCharacter());
  for (const char* f : {"gamedata/player4.dat", "gamedata/pstat4.dat", "gamedata/keycuts4.dat",
                        "gamedata/pbm4.dat", "gamedata/waypoints.dat"})
    EXPECT_TRUE(file_exists(f)) << f;
}

TEST_F(Slots, AFullLoadBringsBackStatisticsKeysBookmarkAndPlacesThePlayerOnHisCell) {
  // The zone is saved to disk as well, since the full load at the end brings the player into the
  // zone at this address.
  std::unique_ptr<ZONE> zone = make_open_zone(50002, 49999, 49998);
  zone->save_zone(false, false);
  player->name = "Roundtrip";
  player->zone = zone.get();
  player->x = 12;
  player->y = 34;
  player->credits_earned = 12.5f;
  player->credits_spent = 3.25f;
  player->kills = 7;
  player->failed_quests = 24;
  player->sessions = 3;
  quick_etu[0] = 4;
  quick_etu[10] = 17;
  bm_zone_x = 50010;
  bm_zone_y = 50011;
  bm_zone_z = 49990;
  bm_x = 5;
  bm_y = 6;
  last_town_zone_x = 50100;
  last_town_zone_y = 49900;
  save_player_slot(2);
  // The unique_ptr owns this zone, so the player lets go of it before full_load releases him.
  player->zone = nullptr;

  reset_character_globals();
  // Set after the reset, or it would be cleared again. The loaded player must take his age from
  // this clock.
  top_age_ticks = 4321;
  ASSERT_TRUE(full_load(2));
  EXPECT_EQ(player->name, "Roundtrip");
  EXPECT_FLOAT_EQ(player->credits_earned, 12.5f);
  EXPECT_FLOAT_EQ(player->credits_spent, 3.25f);
  EXPECT_EQ(player->kills, 7);
  EXPECT_EQ(player->failed_quests, 24);
  EXPECT_EQ(player->sessions, 3);
  EXPECT_EQ(quick_etu[0], 4);
  EXPECT_EQ(quick_etu[10], 17);
  // Key 5 was not assigned before the save, so it must come back as unset and not as item 0.
  EXPECT_EQ(quick_etu[5], no_shortcut);
  EXPECT_EQ(bm_zone_x, 50010);
  EXPECT_EQ(bm_zone_z, 49990);
  EXPECT_EQ(bm_y, 6);
  EXPECT_EQ(player->age_ticks, 4321) << "the shared world clock";
  ASSERT_NE(player->zone, nullptr);
  EXPECT_EQ(player->zone->zone_x, 50002);
  EXPECT_EQ(player->zone->zone_y, 49999);
  EXPECT_EQ(player->zone->zone_z, 49998);
  EXPECT_TRUE(last_zone_request.no_save);
  EXPECT_FALSE(last_zone_request.add_time);
  EXPECT_EQ(player->x, 12);
  EXPECT_EQ(player->y, 34);
  // Cells are indexed x first, then y, and the player stands in the actor field of the first thing
  // there.
  EXPECT_EQ(player->zone->pos[12][34].things[0].actor, player);

  // Zeroed so that the town can only come from the waypoint file, which save_player_slot wrote
  // along with the slot's own files.
  last_town_zone_x = last_town_zone_y = 0;
  load_waypoint_file();
  EXPECT_EQ(last_town_zone_x, 50100);
  EXPECT_EQ(last_town_zone_y, 49900);
}

TEST_F(Slots, SavingTwiceInOneFrameAddsThePlayTimeOnce) {
  std::unique_ptr<ZONE> zone = make_open_zone();
  player->zone = zone.get();
  player->play_ticks = 100;
  begin_age_ticks = 1000;
  player->age_ticks = 1600;
  // The save adds the ticks since begin_age_ticks, 100 + (1600 - 1000) = 700, and then moves
  // begin_age_ticks up to 1600. The second save therefore finds a difference of 0 and adds
  // nothing.
  save_player_slot(0);
  EXPECT_EQ(player->play_ticks, 700);
  EXPECT_EQ(begin_age_ticks, 1600);
  save_player_slot(0);
  EXPECT_EQ(player->play_ticks, 700);
  player->zone = nullptr;
}

TEST_F(Slots, APreviewDrawsTheSummaryAt90061SecondsAsOneDayOneHourOneMinute) {
  SlotCharacter c;
  c.name = "Vel";
  // At 60 ticks a second this is 90061 seconds: 86400 + 3600 + 60 + 1. The odd second is not
  // shown.
  c.play_ticks = 5403660;
  c.level = 12;
  c.zone_x = 50003;
  c.zone_y = 49997;
  c.zone_z = 49999;
  save_character(6, c);
  player->color = 0x1234;  // overwritten by the record
  ASSERT_TRUE(load_player_slot(6, true, 700, 240));
  // All positions are offsets from the 700, 240 passed in: the model's character at +32, the name
  // at +50, and the summary at +10 in rows 8 pixels apart.
  EXPECT_TRUE(text_shown(buffer, font2871, 700, 240, "6.", 0xffff));
  EXPECT_TRUE(text_shown(buffer, font2871, 750, 240, "Vel", 0xffff));
  EXPECT_TRUE(text_shown(buffer, smallfont, 710, 248, "TIME: [1]DAY [1]HR [1]MIN", C_Green));
  EXPECT_TRUE(text_shown(buffer, smallfont, 710, 256, "LEVEL 12", C_Green));
  EXPECT_TRUE(text_shown(buffer, smallfont, 710, 264, "ZONE X: 50003", C_Green));
  EXPECT_TRUE(text_shown(buffer, smallfont, 710, 272, "ZONE Y: 49997", C_Green));
  EXPECT_TRUE(text_shown(buffer, smallfont, 710, 280, "ZONE Z: 49999", C_Green));
  EXPECT_TRUE(text_shown(buffer, font2871, 732, 240, std::string(1, char(player->model)), player->color));
}

TEST_F(Slots, AnEmptySlotPreviewsAsEmptyAndLeavesTheClock) {
  // Returns false for the missing file but still draws the row. The clock and night timer keep
  // their start values.
  EXPECT_FALSE(load_player_slot(3, true, 1000, 300));
  EXPECT_TRUE(text_shown(buffer, font2871, 1000, 300, "3. --[ Empty Slot ]--", C_Grey));
  EXPECT_EQ(top_age_ticks, 0);
  EXPECT_EQ(night_timer, 350);
}

TEST_F(Slots, TheHighestAgeSetsTheClockAndItsNightTimerTiesKeepTheFirst) {
  SlotCharacter young, old, tie;
  young.age_ticks = 5000;
  young.night_timer = 100;
  old.age_ticks = 9000;
  old.night_timer = -40;
  tie.age_ticks = 9000;
  tie.night_timer = 222;
  save_character(2, young);
  save_character(7, old);
  save_character(3, tie);
  // Previews run in this order, and the clock changes only for a strictly higher age. Slot 2 sets
  // 5000 with timer 100, slot 7 raises it to 9000 with -40, and slot 3 ties at 9000, so its 222 is
  // ignored. Empty slots in between change nothing.
  for (int slot : {0, 5, 1, 6, 2, 7, 3, 8, 4, 9}) load_player_slot(slot, true, 700, 0);
  EXPECT_EQ(top_age_ticks, 9000);
  EXPECT_EQ(night_timer, -40) << "slot 7 is previewed before slot 3";
  // Slot 2 was saved at age 5000, yet its character wakes at the shared clock's 9000.
  ASSERT_TRUE(full_load(2));
  EXPECT_EQ(player->age_ticks, 9000);
}

TEST_F(Slots, MissingKeyAndBookmarkFilesLeaveTheStartValues) {
  std::unique_ptr<ZONE> zone = make_open_zone();
  zone->save_zone(false, false);
  player->zone = zone.get();
  // These values differ from the start values, so the checks below would notice if any of them
  // survived the load.
  quick_etu[3] = 5;
  bm_x = 70;
  player->kills = 9;
  save_player_slot(1);
  player->zone = nullptr;
  std::remove("gamedata/keycuts1.dat");
  std::remove("gamedata/pbm1.dat");
  std::remove("gamedata/pstat1.dat");
  reset_character_globals();
  // Only the player file decides whether a slot loads; the other three may be missing.
  ASSERT_TRUE(full_load(1));
  for (int k : quick_etu) EXPECT_EQ(k, no_shortcut);
  EXPECT_EQ(bm_zone_x, 50000);
  EXPECT_EQ(bm_x, 40);
  EXPECT_EQ(bm_y, 25);
  EXPECT_EQ(player->kills, 0);
}

// A cut-short or foreign file is moved aside (never lost) and counts as missing.
TEST_F(Slots, AnUnreadablePlayerFileIsMovedAsideAndTheSlotIsEmpty) {
  // Two kinds of damage: foreign text, and a real save cut to its first half, which the empty
  // string selects.
  for (const std::string& text : {std::string("garbage that is not a packfile"), std::string()}) {
    save_character(5, SlotCharacter());
    const std::string whole = read_file("gamedata/player5.dat");
    FILE* f = std::fopen("gamedata/player5.dat", "wb");
    const std::string spoilt = text.empty() ? whole.substr(0, whole.size() / 2) : text;
    std::fwrite(spoilt.data(), 1, spoilt.size(), f);
    std::fclose(f);
    EXPECT_FALSE(load_player_slot(5, true, 700, 0));
    EXPECT_FALSE(file_exists("gamedata/player5.dat"));
    EXPECT_EQ(read_file("gamedata/player5.dat.bad"), spoilt);
    EXPECT_TRUE(text_shown(buffer, font2871, 700, 0, "5. --[ Empty Slot ]--", C_Grey));
    // Cleared so that the next round checks its own moved file.
    std::remove("gamedata/player5.dat.bad");
  }
}

TEST_F(Slots, UnreadableStatisticsKeysOrBookmarkAreMovedAsideAndTheCharacterIsKept) {
  std::unique_ptr<ZONE> zone = make_open_zone();
  zone->save_zone(false, false);
  player->zone = zone.get();
  player->name = "Keeper";
  player->kills = 9;
  quick_etu[2] = 3;
  bm_x = 70;
  save_player_slot(8);
  player->zone = nullptr;
  for (const char* kind : {"pstat", "keycuts", "pbm"}) {
    const std::string path = slot_file_name(kind, 8);
    const std::string whole = read_file(path);
    FILE* f = std::fopen(path.c_str(), "wb");
    // Dropping just the last 3 bytes leaves a file that starts correctly, so the damage shows only
    // towards its end.
    std::fwrite(whole.data(), 1, whole.size() - 3, f);
    std::fclose(f);
  }
  reset_character_globals();
  ASSERT_TRUE(full_load(8));
  EXPECT_EQ(player->name, "Keeper");
  EXPECT_EQ(player->kills, 0);
  EXPECT_EQ(quick_etu[2], no_shortcut);
  EXPECT_EQ(bm_x, 40);
  for (const char* kind : {"pstat", "keycuts", "pbm"})
    EXPECT_TRUE(file_exists(slot_file_name(kind, 8) + ".bad")) << kind;
}

TEST_F(Slots, ValuesTheWorldCannotHoldAreReadAsTheirStartValues) {
  save_character(0, SlotCharacter());
  // Shortcuts from 0 to 17 are kept, and -1 means none. 18, -2, 99999 and 40 lie outside and each
  // becomes -1 alone, leaving its neighbours as they were.
  write_fields("gamedata/keycuts0.dat", {"-1", "17", "18", "-2", "0", "99999", "3", "-1", "-1", "-1", "40"});
  write_fields("gamedata/waypoints.dat", {"1", "50000"});
  reset_character_globals();
  ASSERT_TRUE(full_load(0));
  const int want[quick_etu_keys] = {-1, 17, -1, -1, 0, -1, 3, -1, -1, -1, -1};
  for (int k = 0; k < quick_etu_keys; ++k) EXPECT_EQ(quick_etu[k], want[k]) << k;
  load_waypoint_file();
  EXPECT_EQ(last_town_zone_x, 50000);

  struct Bookmark {
    const char* name;
    std::vector<std::string> fields;
  };
  // Each record has one bad field among good ones, and that one field sends the whole bookmark
  // back to the start: even a valid cell 3, 4 becomes 40, 25.
  for (const Bookmark& b : std::vector<Bookmark>{{"zone x 1", {"1", "50000", "50000", "3", "4"}},
                                                 {"zone y 100000", {"50000", "100000", "50000", "3", "4"}},
                                                 {"depth 50002", {"50000", "50000", "50002", "3", "4"}},
                                                 {"cell x 80", {"50000", "50000", "50000", "80", "4"}},
                                                 {"cell y -1", {"50000", "50000", "50000", "3", "-1"}}}) {
    write_fields("gamedata/pbm0.dat", b.fields);
    // Neither the start value nor one from the file, so the 40 below must have been set by this
    // load.
    bm_x = 1;
    ASSERT_TRUE(full_load(0));
    EXPECT_EQ(bm_zone_x, 50000) << b.name;
    EXPECT_EQ(bm_zone_z, 50000) << b.name;
    EXPECT_EQ(bm_x, 40) << b.name;
    EXPECT_EQ(bm_y, 25) << b.name;
  }
  // Values at the edge of what is accepted: zone x 2 where 1 failed, zone y 99999 where 100000
  // failed, cell x 79 where 80 failed, and cell y 0 where -1 failed.
  write_fields("gamedata/pbm0.dat", {"2", "99999", "49000", "79", "0"});
  ASSERT_TRUE(full_load(0));
  EXPECT_EQ(bm_zone_x, 2);
  EXPECT_EQ(bm_zone_y, 99999);
  EXPECT_EQ(bm_zone_z, 49000);
  EXPECT_EQ(bm_x, 79);
}

TEST_F(Slots, TheLoadedPlayerMovesWhoeverStandsOnHisCellAside) {
  std::unique_ptr<ZONE> zone = make_open_zone(50001, 50000, 50000);
  zone->save_zone(false, false);
  SlotCharacter c;
  c.zone_x = 50001;
  c.x = 30;
  c.y = 20;
  c.age_ticks = 10;
  // An NPC saved on the player's cell; the zone comes back fresh, with him.
  ACTOR* holder = player;
  ACTOR saved;
  player = &saved;
  put_actor(zone.get(), 30, 20, "Squatter");
  saved.age_ticks = 10;
  zone->save_zone(false, false);
  player = holder;
  // save_character saves an empty zone at the address: keep the one with the NPC.
  const std::string zone_bytes = read_file(zone_file_name(50001, 50000, 50000));
  save_character(3, c);
  {
    FILE* f = std::fopen(zone_file_name(50001, 50000, 50000).c_str(), "wb");
    std::fwrite(zone_bytes.data(), 1, zone_bytes.size(), f);
    std::fclose(f);
  }
  top_age_ticks = 10;
  ASSERT_TRUE(full_load(3));
  ZONE* live = player->zone;
  EXPECT_EQ(live->pos[30][20].things[0].actor, player);
  // The whole zone is searched, so a lost or doubled NPC fails too. He must stand one orthogonal
  // step away, such as 31, 20 or 30, 19.
  int squatters = 0;
  for (int x = 0; x < zone_width; ++x)
    for (int y = 0; y < zone_height; ++y) {
      ACTOR* a = live->pos[x][y].things[0].actor;
      if (a && a->name == "Squatter") {
        ++squatters;
        EXPECT_EQ(std::abs(x - 30) + std::abs(y - 20), 1);
      }
    }
  EXPECT_EQ(squatters, 1);
}

// While a slot is saved, a quit from another thread (the display-switch
// callback) waits until the last of its files is in place.
TEST_F(Slots, AQuitDuringASlotSaveWaitsForItsLastFile) {
  std::unique_ptr<ZONE> zone = make_open_zone();
  player->zone = zone.get();
  std::atomic<bool> done{false}, last_was_there{false}, waited{false};
  std::thread quitter([&] {
    while (!done && !file_exists("gamedata/player9.dat")) std::this_thread::yield();
    // The save was over before this thread saw the player file, so there is no overlap to test.
    if (done) return;
    wait_for_file_writes();
    waited = true;
    // Looked up before release_file_writes, while this thread still holds the writers off.
    last_was_there = file_exists("gamedata/pbm9.dat");
    release_file_writes();
  });
  save_player_slot(9);
  // Ends the quitter's loop even if the player file never appears; without it the join could hang.
  done = true;
  quitter.join();
  player->zone = nullptr;
  // Whether the two threads overlap depends on timing, so the result counts only when the quitter
  // did wait.
  if (waited) {
    EXPECT_TRUE(last_was_there);
  }
}

TEST(FileWriteGroupTest, HoldsOffAQuitUntilItEnds) {
  std::atomic<bool> through{false};
  // Declared outside the block because it can be joined only after the group has ended. A join
  // inside would wait for a thread that is itself waiting for the group.
  std::thread quitter;
  {
    FileWriteGroup together;
    quitter = std::thread([&] {
      wait_for_file_writes();
      through = true;
      release_file_writes();
    });
    // Gives the thread time to reach its wait, so that a quit not held back would have set the
    // flag by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(through);
  }
  quitter.join();
  EXPECT_TRUE(through);
}

}  // namespace
