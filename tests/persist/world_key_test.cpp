// The world key: made from 30 draws, kept byte for byte, never replaced when
// its file is there but unreadable, and usable as a password for any file.
#include <allegro.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "persist/file_password.h"
#include "persist/fields.h"
#include "persist/safe_write.h"
#include "persist/world_key.h"
#include "media/settings.h"
#include "support/headless.h"

namespace {

class WorldKey : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // A folder that already exists makes mkdir fail, and the tests can go on all the same, so its
    // result is not looked at.
    mkdir("gamedata", 0755);
  }
};

TEST(WorldKeyDraw, ThirtyDrawsGiveBytesTheLibraryCanUse) {
  for (unsigned seed = 1; seed <= 500; ++seed) {
    srand(seed);
    std::string key = make_world_key();
    // The next draw after the key shows how far the generator has moved. It must equal the 31st
    // draw of the same seed, even when the key itself came out shorter than 30 bytes.
    int after = rand();
    srand(seed);
    for (int i = 0; i < 30; ++i) rand();
    EXPECT_EQ(after, rand()) << "always 30 draws, seed " << seed;
    EXPECT_LE(key.size(), 30u);
    for (unsigned char c : key) {
      EXPECT_GE(c, 1);
      EXPECT_LE(c, 127);
      // The bar ends a field in the key file, so a key holding one would be read back cut off.
      EXPECT_NE(c, '|');
    }
  }
}

TEST(WorldKeyDraw, TheKeyEndsAtTheFirstZeroOrBar) {
  // Find seeds whose draws hold a 0 or 124 and check the key stops there.
  int checked = 0;
  for (unsigned seed = 1; seed <= 3000 && checked < 5; ++seed) {
    srand(seed);
    int v[30];
    // This is the same reduction the key is expected to use, giving 0 to 254. If the third draw is
    // the first to be 0 or 124 (the bar), stop is 2 and the key must be two bytes long.
    for (int& x : v) x = rand() % 255;
    int stop = 30;
    for (int i = 0; i < 30; ++i)
      if (v[i] == 0 || v[i] == 124) { stop = i; break; }
    if (stop == 30) continue;
    srand(seed);
    EXPECT_EQ(make_world_key().size(), static_cast<size_t>(stop)) << seed;
    ++checked;
  }
  // About one seed in five has such a draw, so five turn up early. Without this count the test
  // would pass having checked nothing.
  EXPECT_EQ(checked, 5);
}

TEST_F(WorldKey, ANewWorldStoresItsKeyAndReadsItBackUnchanged) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    // With the file gone the first call has to create it, and the second then finds it and loads
    // it.
    remove(WORLD_KEY_FILE);
    srand(seed);
    std::string made, read;
    ASSERT_EQ(load_or_create_world_key(made), WorldKeyStatus::created);
    ASSERT_EQ(load_or_create_world_key(read), WorldKeyStatus::loaded);
    EXPECT_EQ(made, read) << seed;
  }
  EXPECT_FALSE(file_exists(std::string(WORLD_KEY_FILE) + ".tmp"));
}

TEST_F(WorldKey, FilesWrittenUnderManyGeneratedKeysReopen) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    srand(seed);
    std::string key = make_world_key();
    // The key goes in as a C string, which is why a zero byte inside it could not work. The
    // password stays in force for both the write and the reopening below.
    set_file_password(key.c_str());
    ASSERT_TRUE(safe_write("gamedata/probe.dat", [](PACKFILE* f) {
      write_int(12345, f);
      write_string("Gravel", f);
      return true;
    }));
    PACKFILE* f = pack_fopen("gamedata/probe.dat", "rp");
    ASSERT_NE(f, nullptr) << "key of seed " << seed << " cannot reopen its file";
    EXPECT_EQ(read_int(f), 12345);
    EXPECT_EQ(read_string(f), "Gravel");
    pack_fclose(f);
    set_file_password(nullptr);
  }
}

TEST_F(WorldKey, ALongerKeyFieldYieldsItsFirstThirtyBytes) {
  // The key file is packed under this fixed password, so a hand-made one has to be written under
  // it for the loader to open it.
  set_file_password(WORLD_FILE_PASSWORD);
  ASSERT_TRUE(safe_write(WORLD_KEY_FILE, [](PACKFILE* f) {
    write_string(std::string(40, 'k'), f);
    return true;
  }));
  set_file_password(nullptr);
  std::string key;
  ASSERT_EQ(load_or_create_world_key(key), WorldKeyStatus::loaded);
  EXPECT_EQ(key, std::string(30, 'k'));
}

TEST_F(WorldKey, AnUnreadableKeyFileIsNeverReplaced) {
  const std::string garbage = "this is not a packfile at all";
  { std::ofstream(WORLD_KEY_FILE, std::ios::binary) << garbage; }
  std::string key;
  EXPECT_EQ(load_or_create_world_key(key), WorldKeyStatus::unreadable);
  EXPECT_EQ(read_file(WORLD_KEY_FILE), garbage);
  { std::ofstream(WORLD_KEY_FILE, std::ios::binary | std::ios::trunc); }  // empty
  // A file of no bytes still counts as present. Were it taken for missing, a new key would replace
  // the old one, and files written under the old one would no longer open.
  EXPECT_EQ(load_or_create_world_key(key), WorldKeyStatus::unreadable);
  EXPECT_EQ(read_file(WORLD_KEY_FILE), "");
}

TEST_F(WorldKey, NoFolderToWriteIntoLeavesNothingBehind) {
  ASSERT_EQ(system("rm -rf gamedata"), 0);
  std::string key;
  EXPECT_EQ(load_or_create_world_key(key), WorldKeyStatus::unwritable);
  // The loader reports the failure and does not make the folder itself.
  EXPECT_FALSE(file_exists("gamedata"));
}

}  // namespace

namespace {

// A stored key file, its bytes, and whatever a test makes of it.
class DamagedWorldKey : public WorldKey {
 protected:
  // Leaves the key in stored and the raw, still packed bytes of its file in whole, so a test can
  // damage the file and later put it back.
  void store_key(unsigned seed) {
    remove(WORLD_KEY_FILE);
    srand(seed);
    ASSERT_EQ(load_or_create_world_key(stored), WorldKeyStatus::created);
    whole = read_file(WORLD_KEY_FILE);
  }
  // Writes past the packer, so the file on disk is exactly these bytes. write_raw_field below
  // packs its bytes under the right password instead, so that only the field's content is in
  // question.
  void replace_file(const std::string& bytes) {
    std::ofstream(WORLD_KEY_FILE, std::ios::binary | std::ios::trunc) << bytes;
  }
  // A key file holding exactly these bytes as its one field, delimiter
  // included or not.
  void write_raw_field(const std::string& bytes) {
    set_file_password(WORLD_FILE_PASSWORD);
    ASSERT_TRUE(safe_write(WORLD_KEY_FILE, [&](PACKFILE* f) {
      for (unsigned char c : bytes) pack_putc(c, f);
      return true;
    }));
    set_file_password(nullptr);
  }
  std::string stored, whole;
};

// A key file cut short at any length holds no delimiter: it is unreadable,
// and it stays as it was.
TEST_F(DamagedWorldKey, CutAtEveryLengthIsUnreadableAndKept) {
  for (unsigned seed : {1u, 7u, 99u}) {
    store_key(seed);
    ASSERT_GT(whole.size(), 4u);
    // The full length is left out here. It is tried after the loop, which shows that the cut alone
    // made the file unreadable.
    for (size_t length = 0; length < whole.size(); ++length) {
      const std::string cut = whole.substr(0, length);
      replace_file(cut);
      std::string key = "untouched";
      EXPECT_EQ(load_or_create_world_key(key), WorldKeyStatus::unreadable)
          << "seed " << seed << ", cut to " << length << " of " << whole.size() << " bytes";
      EXPECT_EQ(read_file(WORLD_KEY_FILE), cut) << "seed " << seed << ", cut to " << length;
    }
    replace_file(whole);
    std::string key;
    EXPECT_EQ(load_or_create_world_key(key), WorldKeyStatus::loaded);
    EXPECT_EQ(key, stored);
  }
}

TEST_F(DamagedWorldKey, WhatTheFieldHoldsDecides) {
  // The fields are std::string because one holds a zero byte and needs its length of 6 given. Some
  // literals are split because a hex escape would otherwise take in the letters after it, as the c
  // and d after \x80.
  const struct {
    const char* name;
    std::string field;
    WorldKeyStatus status;
    std::string key;
  } cases[] = {
      {"empty key", "|", WorldKeyStatus::loaded, ""},
      {"no delimiter", "abc", WorldKeyStatus::unreadable, ""},
      {"nothing at all", "", WorldKeyStatus::unreadable, ""},
      {"byte 0 in the key", std::string("ab\0cd|", 6), WorldKeyStatus::unreadable, ""},
      {"byte 128 in the key", "ab\x80" "cd|", WorldKeyStatus::unreadable, ""},
      {"byte 255 first", "\xff" "abc|", WorldKeyStatus::unreadable, ""},
      {"byte 127 last of thirty", std::string(29, 'k') + "\x7f|", WorldKeyStatus::loaded,
       std::string(29, 'k') + "\x7f"},
      {"byte 200 after the thirty kept", std::string(30, 'k') + "\xc8" "zz|", WorldKeyStatus::loaded,
       std::string(30, 'k')},
      {"long field cut short", std::string(40, 'k'), WorldKeyStatus::unreadable, ""},
      {"field of 300 bytes", std::string(300, 'k') + "|", WorldKeyStatus::loaded, std::string(30, 'k')},
  };
  // Only the first thirty bytes must lie in 1 to 127, while the delimiter is needed however long
  // the field is. So byte 200 in place 31 does no harm, but forty good bytes without a bar are
  // refused.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_raw_field(c.field);
    const std::string before = read_file(WORLD_KEY_FILE);
    // Starting from a word that no case expects shows that the empty key is really assigned and
    // not just left over.
    std::string key = "untouched";
    EXPECT_EQ(load_or_create_world_key(key), c.status);
    if (c.status == WorldKeyStatus::loaded) {
      EXPECT_EQ(key, c.key);
    }
    EXPECT_EQ(read_file(WORLD_KEY_FILE), before);
  }
}

}  // namespace
