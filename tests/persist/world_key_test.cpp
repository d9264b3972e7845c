// The world key: made from 30 draws, kept byte for byte, never replaced when
// its file is there but unreadable, and usable as a password for any file.
#include <allegro.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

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
    mkdir("gamedata", 0755);
  }
};

TEST(WorldKeyDraw, ThirtyDrawsGiveBytesTheLibraryCanUse) {
  for (unsigned seed = 1; seed <= 500; ++seed) {
    srand(seed);
    std::string key = make_world_key();
    int after = rand();
    srand(seed);
    for (int i = 0; i < 30; ++i) rand();
    EXPECT_EQ(after, rand()) << "always 30 draws, seed " << seed;
    EXPECT_LE(key.size(), 30u);
    for (unsigned char c : key) {
      EXPECT_GE(c, 1);
      EXPECT_LE(c, 127);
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
    for (int& x : v) x = rand() % 255;
    int stop = 30;
    for (int i = 0; i < 30; ++i)
      if (v[i] == 0 || v[i] == 124) { stop = i; break; }
    if (stop == 30) continue;
    srand(seed);
    EXPECT_EQ(make_world_key().size(), static_cast<size_t>(stop)) << seed;
    ++checked;
  }
  EXPECT_EQ(checked, 5);
}

TEST_F(WorldKey, ANewWorldStoresItsKeyAndReadsItBackUnchanged) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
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
    packfile_password(key.c_str());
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
    packfile_password(nullptr);
  }
}

TEST_F(WorldKey, ALongerKeyFieldYieldsItsFirstThirtyBytes) {
  packfile_password(WORLD_FILE_PASSWORD);
  ASSERT_TRUE(safe_write(WORLD_KEY_FILE, [](PACKFILE* f) {
    write_string(std::string(40, 'k'), f);
    return true;
  }));
  packfile_password(nullptr);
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
  EXPECT_EQ(load_or_create_world_key(key), WorldKeyStatus::unreadable);
  EXPECT_EQ(read_file(WORLD_KEY_FILE), "");
}

TEST_F(WorldKey, NoFolderToWriteIntoLeavesNothingBehind) {
  ASSERT_EQ(system("rm -rf gamedata"), 0);
  std::string key;
  EXPECT_EQ(load_or_create_world_key(key), WorldKeyStatus::unwritable);
  EXPECT_FALSE(file_exists("gamedata"));
}

}  // namespace
