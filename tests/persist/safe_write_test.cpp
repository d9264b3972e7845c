#include "persist/safe_write.h"

#include <gtest/gtest.h>

#include <allegro.h>
#include <atomic>
#include <chrono>
#include <thread>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/messages.h"
#include "persist/file_password.h"
#include "persist/pack_encoder.h"
#include "persist/fields.h"
#include "support/headless.h"

namespace {

using SafeWrite = HeadlessTest;

bool write_new_text(PACKFILE* f) {
  write_string("new", f);
  write_int(2, f);
  return true;
}

std::string unpacked(const char* path) {
  PACKFILE* f = pack_fopen(path, "rp");
  std::string bytes;
  if (!f) return "<missing>";
  for (int c = pack_getc(f); c != EOF; c = pack_getc(f)) bytes.push_back(static_cast<char>(c));
  pack_fclose(f);
  return bytes;
}

bool is_symlink(const char* path) {
  struct stat st;
  return lstat(path, &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

TEST_F(SafeWrite, WritesANewFileAndReplacesAnOldOne) {
  ASSERT_TRUE(safe_write("w.dat", [](PACKFILE* f) { write_string("old", f); return true; }));
  EXPECT_EQ(unpacked("w.dat"), "old|");
  ASSERT_TRUE(safe_write("w.dat", write_new_text));
  EXPECT_EQ(unpacked("w.dat"), "new|2|");
  EXPECT_FALSE(file_exists("w.dat.tmp"));
}

TEST_F(SafeWrite, UnderThePasswordInForce) {
  set_file_password("K3y");
  ASSERT_TRUE(safe_write("p.dat", write_new_text));
  EXPECT_EQ(unpacked("p.dat"), "new|2|");
  set_file_password(nullptr);
  EXPECT_NE(unpacked("p.dat"), "new|2|");
}

// Packed files are our own packer's bytes; a password the packer cannot take
// falls back to the library's, and both read back the same.
TEST_F(SafeWrite, PackedFilesAreOurPackersAndEveryPasswordReadsBack) {
  struct Case { const char* name; const char* password; bool ours; };
  for (Case c : {Case{"none", nullptr, true}, Case{"world key", "K3y|ok", true},
                 Case{"a byte above 127", "k\xe9y", false}}) {
    SCOPED_TRACE(c.name);
    set_file_password(c.password);
    ASSERT_TRUE(safe_write("o.dat", write_new_text));
    EXPECT_EQ(unpacked("o.dat"), "new|2|");
    EXPECT_EQ(read_file("o.dat") == pack_encode("new|2|", c.password), c.ours);
    set_file_password(nullptr);
  }
}

// Inside a group the folder reaches the disk once, when the outermost group
// ends; alone, after every file.
TEST_F(SafeWrite, AGroupSyncsItsFolderOnceAtItsEnd) {
  const int before = folder_syncs;
  ASSERT_TRUE(safe_write("a.dat", write_new_text));
  EXPECT_EQ(folder_syncs, before + 1);
  {
    FileWriteGroup outer;
    {
      FileWriteGroup inner;
      ASSERT_TRUE(safe_write("b.dat", write_new_text));
    }
    ASSERT_TRUE(safe_write("c.dat", write_new_text));
    EXPECT_EQ(folder_syncs, before + 1);
  }
  EXPECT_EQ(folder_syncs, before + 2);
  EXPECT_EQ(unpacked("b.dat"), "new|2|");
  EXPECT_EQ(unpacked("c.dat"), "new|2|");
}

TEST_F(SafeWrite, AFailingWriterLeavesTheOldFile) {
  ASSERT_TRUE(safe_write("w.dat", [](PACKFILE* f) { write_string("old", f); return true; }));
  const std::string before = read_file("w.dat");
  EXPECT_FALSE(safe_write("w.dat", [](PACKFILE* f) { write_string("half", f); return false; }));
  EXPECT_EQ(read_file("w.dat"), before);
  EXPECT_FALSE(file_exists("w.dat.tmp"));
}

TEST_F(SafeWrite, AFullDiskLeavesTheOldFileAndNoTemporary) {
  ASSERT_TRUE(safe_write("w.dat", [](PACKFILE* f) { write_string("old", f); return true; }));
  const std::string before = read_file("w.dat");
  // The temporary lands on a device that is always full: a small file fails
  // only when it is closed, a large one while it is written (and the writer
  // keeps writing fields after the failure).
  for (int fields : {1, 300, 5000, 40000}) {
    ASSERT_EQ(symlink("/dev/full", "w.dat.tmp"), 0);
    EXPECT_FALSE(safe_write("w.dat", [fields](PACKFILE* f) {
      for (int i = 0; i < fields; i++) {
        write_float(static_cast<float>(i) * 1.37f, f);
        write_string("Gravel", f);
      }
      return true;
    })) << fields;
    ASSERT_FALSE(is_symlink("w.dat"));  // reading the full device would never end
    EXPECT_EQ(read_file("w.dat"), before);
    EXPECT_FALSE(file_exists("w.dat.tmp"));
  }
}

TEST_F(SafeWrite, AFailedSaveIsToldInTheRingAndTheGameGoesOn) {
  for (MESSAGE& m : msg) m = MESSAGE();
  last_message.clear();
  ASSERT_EQ(symlink("/dev/full", "z.dat.tmp"), 0);
  EXPECT_FALSE(safe_write("z.dat", write_new_text));
  EXPECT_EQ(last_message, "COULD NOT SAVE z.dat");
  EXPECT_FALSE(file_exists("z.dat"));
  // The next save of the same file goes through.
  EXPECT_TRUE(safe_write("z.dat", write_new_text));
  EXPECT_EQ(unpacked("z.dat"), "new|2|");
}

TEST_F(SafeWrite, NothingIsWrittenWithoutRoomForIt) {
  EXPECT_TRUE(disk_has_room("w.dat", 400000));
  EXPECT_FALSE(disk_has_room("w.dat", static_cast<size_t>(1) << 60));
}

// A disk of 16 KB of its own for the temporary (mounting needs the right to;
// without it the test is skipped): the library may cut a file there without
// reporting it, and the read back must catch what the write did not.
TEST_F(SafeWrite, AFileCutByAFullDiskNeverReplacesTheOldOne) {
  ASSERT_EQ(mkdir("tiny", 0755), 0);
  if (mount("tmpfs", "tiny", "tmpfs", 0, "size=16k") != 0) GTEST_SKIP() << "cannot mount a small disk";
  ASSERT_TRUE(safe_write("w.dat", [](PACKFILE* f) { write_string("old", f); return true; }));
  const std::string before = read_file("w.dat");
  for (int fields : {2000, 4000, 40000}) {
    std::remove("tiny/full");
    ASSERT_EQ(symlink("tiny/full", "w.dat.tmp"), 0);
    EXPECT_FALSE(safe_write("w.dat", [fields](PACKFILE* f) {
      for (int i = 0; i < fields; i++) {
        write_float(static_cast<float>(i) * 1.37f, f);
        write_int(rand(), f);
      }
      return true;
    })) << fields;
    EXPECT_EQ(read_file("w.dat"), before) << fields;
    EXPECT_FALSE(file_exists("w.dat.tmp")) << fields;
  }
  umount2("tiny", MNT_DETACH);
}

// The check before the rename: the file must unpack, under the key in force,
// to exactly the bytes meant for it.
TEST_F(SafeWrite, TheReadBackCatchesACutOrForeignFile) {
  std::string bytes;
  for (int i = 0; i < 3000; i++) bytes += "Gravel|" + std::to_string(i) + "|";
  PACKFILE* f = pack_fopen("w.dat", "wp");
  pack_fwrite(bytes.data(), static_cast<long>(bytes.size()), f);
  pack_fclose(f);
  EXPECT_TRUE(file_reads_back("w.dat", bytes, "wp"));
  EXPECT_FALSE(file_reads_back("w.dat", bytes + "1|", "wp"));
  set_file_password("another key");
  EXPECT_FALSE(file_reads_back("w.dat", bytes, "wp"));
  set_file_password(nullptr);
  const std::string whole = read_file("w.dat");
  ASSERT_EQ(truncate("w.dat", static_cast<off_t>(whole.size() / 2)), 0);
  EXPECT_FALSE(file_reads_back("w.dat", bytes, "wp"));
  EXPECT_FALSE(file_reads_back("missing.dat", bytes, "wp"));
}

TEST_F(SafeWrite, AMissingDirectoryFailsCleanly) {
  EXPECT_FALSE(safe_write("no/such/dir/w.dat", write_new_text));
  EXPECT_FALSE(file_exists("no/such/dir/w.dat.tmp"));
}

TEST_F(SafeWrite, TheQuitWaitsForTheFileBeingWritten) {
  std::atomic<bool> writing{false};
  std::atomic<bool> finish{false};
  std::atomic<bool> quit_passed{false};
  std::thread game([&] {
    safe_write("w.dat", [&](PACKFILE* f) {
      writing = true;
      while (!finish) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return write_new_text(f);
    });
  });
  while (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::thread quit([&] {
    wait_for_file_writes();
    // The file the game was writing is whole by now.
    EXPECT_EQ(unpacked("w.dat"), "new|2|");
    quit_passed = true;
    release_file_writes();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(quit_passed);
  finish = true;
  game.join();
  quit.join();
  EXPECT_TRUE(quit_passed);
}
