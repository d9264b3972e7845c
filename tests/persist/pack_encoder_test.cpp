/*
 * Checks the packer against the Allegro library itself: what ours writes must read back through
 * the library's reader, and where the format allows a single answer the bytes must equal those of
 * the library's packer. Test data flows from a generated string through pack_encode or
 * write_packed_file to a file and back through library_reads. The packfile password is one setting
 * shared by the whole library, so it is set just before a file is opened and cleared straight
 * after. The later tests cover the memory packfiles that collect field text, and what is left on
 * disk after a write, a rewrite or a failure.
 */
#include "persist/pack_encoder.h"

#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "persist/fields.h"
#include "persist/memory_file.h"
#include "persist/world_key.h"
#include "support/headless.h"
#include "support/zone_like_text.h"

namespace {

// What the library's reader makes of a file opened "rp" under `password`,
// read in pieces of an odd size so that its buffers refill mid-piece.
std::string library_reads(const std::string& path, const char* password) {
  // The library takes the password when a file is opened, so it can be cleared before the reading
  // starts. Left set, it would scramble whatever the next test opens.
  packfile_password(password);
  PACKFILE* f = pack_fopen(path.c_str(), "rp");
  packfile_password(nullptr);
  // A failed open yields a text that no test packs, so the caller's comparison fails instead of
  // taking the missing file for an empty one.
  if (!f) return "<not opened>";
  std::string bytes;
  // 1000 does not divide 4096: the fifth piece covers bytes 4000 to 4999 and so straddles the
  // first 4096.
  char piece[1000];
  long got;
  while ((got = pack_fread(piece, sizeof piece, f)) > 0) bytes.append(piece, static_cast<size_t>(got));
  pack_fclose(f);
  return bytes;
}

// ASSERT_* returns from this helper alone, which is why it is void. After a failure here the
// calling test runs on with the failure recorded.
void put_file(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  ASSERT_EQ(std::fclose(f), 0);
}

// The bytes of the file the library's own packer makes of `plain`.
std::string library_packs(const std::string& plain, const char* password, const std::string& path) {
  packfile_password(password);
  PACKFILE* f = pack_fopen(path.c_str(), "wp");
  packfile_password(nullptr);
  if (!f) return "<not opened>";
  // For empty input no write is made at all, so the file holds just what opening and closing
  // produce.
  if (!plain.empty()) pack_fwrite(plain.data(), static_cast<long>(plain.size()), f);
  // Closing flushes what the packer still buffers, so the file must not be read before this.
  pack_fclose(f);
  return read_file(path);
}

// Reseeding on each call gives a case the same bytes whichever tests ran before it. The values lie
// in 0..alphabet-1, so a small alphabet makes many repeats to copy and 256 makes few.
std::string random_bytes(size_t size, unsigned seed, int alphabet) {
  srand(seed);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(rand() % alphabet);
  return s;
}

// Appends whole units past the wanted size and then cuts: "ab" to 9999 bytes grows to 10000 and
// loses its last 'b'. The unit must not be empty, or the loop would never end.
std::string repeated(const std::string& unit, size_t size) {
  std::string s;
  s.reserve(size + unit.size());
  while (s.size() < size) s += unit;
  s.resize(size);
  return s;
}

// Every byte value once: no three bytes occur twice, so any packer writes
// nothing but literals and the bytes are fixed by the format alone.
std::string every_byte_once() {
  std::string s;
  for (int c = 0; c < 256; ++c) s.push_back(static_cast<char>(255 - c));
  return s;
}

// Holds a maker instead of the bytes, so that the megabyte inputs are built when their test runs
// and not when the parameters are registered or copied.
struct DataCase {
  const char* name;
  std::function<std::string()> make;
};
// GoogleTest finds this by its name and argument type. Without it a failing parameter would be
// printed as a dump of the struct's raw bytes.
void PrintTo(const DataCase& c, std::ostream* os) { *os << c.name; }

// Sizes around the library's 4096-byte ring and buffers, up to megabytes.
const DataCase data_cases[] = {
    {"Empty", [] { return std::string(); }},
    {"OneByte", [] { return std::string("c"); }},
    {"OneNul", [] { return std::string(1, '\0'); }},
    {"TwoBytes", [] { return std::string("ab"); }},
    {"ThreeEqualBytes", [] { return std::string("|||"); }},
    {"Random17", [] { return random_bytes(17, 1, 256); }},
    {"Random18", [] { return random_bytes(18, 2, 256); }},
    {"Random19", [] { return random_bytes(19, 3, 256); }},
    {"Random4077", [] { return random_bytes(4077, 4, 256); }},
    {"Random4078", [] { return random_bytes(4078, 5, 256); }},
    {"Random4095", [] { return random_bytes(4095, 6, 256); }},
    {"Random4096", [] { return random_bytes(4096, 7, 256); }},
    {"Random4097", [] { return random_bytes(4097, 8, 256); }},
    {"Random8193", [] { return random_bytes(8193, 9, 256); }},
    {"RandomOneMegabyte", [] { return random_bytes(1 << 20, 10, 256); }},
    {"FourLetters4096", [] { return random_bytes(4096, 11, 4); }},
    {"FourLetters65537", [] { return random_bytes(65537, 12, 4); }},
    {"FourLettersThreeMegabytes", [] { return random_bytes(3 << 20, 13, 4); }},
    {"OneByteRepeatedMegabyte", [] { return std::string(1 << 20, '0'); }},
    {"NulsRepeated", [] { return std::string(100000, '\0'); }},
    {"PairRepeated", [] { return repeated("ab", 9999); }},
    {"PeriodOfEighteen", [] { return repeated(random_bytes(18, 14, 256), 5000); }},
    {"PeriodOfNineteen", [] { return repeated(random_bytes(19, 15, 256), 5000); }},
    {"PeriodOf4078", [] { return repeated(random_bytes(4078, 16, 256), 20000); }},
    {"PeriodOf4095", [] { return repeated(random_bytes(4095, 17, 256), 20000); }},
    {"PeriodOf4096", [] { return repeated(random_bytes(4096, 18, 256), 20000); }},
    {"EveryByteOnce", every_byte_once},
    {"FieldsAndHighBytes", [] { return repeated("Gravel|-1.000000|\xff\x80\x01|12|", 70001); }},
    {"ZoneText350k", [] { return zone_like::zone_text(3, zone_like::item_permille_350k); }},
    {"ZoneText480k", [] { return zone_like::zone_text(4, zone_like::item_permille_480k); }},
};

// The password stays a plain pointer because null and "" are separate cases, which a std::string
// could not tell apart.
struct PasswordCase {
  const char* name;
  const char* password;
};
void PrintTo(const PasswordCase& c, std::ostream* os) { *os << c.name; }

// World keys are 1..30 bytes of 1..127 without '|'; no password and an
// empty one both mean no scrambling.
const PasswordCase password_cases[] = {
    {"NoPassword", nullptr},
    {"EmptyPassword", ""},
    {"OneByte", "\x01"},
    {"ThreeBytes", "K3y"},
    {"FourBytes", "\x7f~ z"},
    {"FiveBytes", "ab\x02""cd"},
    {"ThirtyBytes", "\x7f\x01Zq9#~\x10-}{`\x03\x7e""ABCDEFGHIJKLMNOP"},
};

class PackEncoder : public HeadlessTest {
 protected:
  void TearDown() override {
    // A failed ASSERT can leave a test between setting the password and clearing it, so it is
    // cleared here again for the next one.
    packfile_password(nullptr);
    HeadlessTest::TearDown();
  }
};

// Pairs each of the 30 data cases with each of the 7 passwords, 210 tests in all.
class PackEncoderRoundTrip
    : public PackEncoder,
      public ::testing::WithParamInterface<std::tuple<DataCase, PasswordCase>> {};

// The size bound is the magic number, one byte per literal and one flag byte per eight items
// begun: 17 bytes may take at most 4 + 17 + 3 = 24.
TEST_P(PackEncoderRoundTrip, TheLibraryReadsBackExactlyWhatWasPacked) {
  const std::string plain = std::get<0>(GetParam()).make();
  const char* password = std::get<1>(GetParam()).password;
  ASSERT_TRUE(write_packed_file("ours.dat", plain, password));
  const std::string packed = read_file("ours.dat");
  // The file writer and the in-memory encoder must agree, since other tests look at just one of
  // the two.
  EXPECT_EQ(packed, pack_encode(plain, password));
  // Never more than every byte a literal under its flag bytes.
  EXPECT_LE(packed.size(), 4 + plain.size() + (plain.size() + 7) / 8);
  const std::string back = library_reads("ours.dat", password);
  // Sizes are compared first for a readable message. The contents go through EXPECT_TRUE because
  // EXPECT_EQ would print megabytes of bytes on a mismatch.
  ASSERT_EQ(back.size(), plain.size());
  EXPECT_TRUE(back == plain) << "the bytes differ";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackEncoderRoundTrip,
    ::testing::Combine(::testing::ValuesIn(data_cases), ::testing::ValuesIn(password_cases)),
    [](const ::testing::TestParamInfo<PackEncoderRoundTrip::ParamType>& info) {
      // Gives names such as Empty_NoPassword. GoogleTest accepts letters, digits and underscores
      // here and needs each name to be unique, which binds the names in both tables.
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

class PackEncoderPasswords : public PackEncoder,
                             public ::testing::WithParamInterface<PasswordCase> {};

// With nothing to copy the format leaves no choice: the magic number, the
// flag bytes and the scrambling must come out as the library's own.
TEST_P(PackEncoderPasswords, WithoutCopiesTheBytesAreTheLibrarysOwn) {
  const char* password = GetParam().password;
  // The inputs give no flag byte, one literal under a flag byte, exactly one full group of eight,
  // and 32 full groups: 4, 6, 13 and 292 bytes when packed.
  for (const std::string& plain :
       {std::string(), std::string("A"), std::string("ABCDEFGH"), every_byte_once()}) {
    EXPECT_EQ(pack_encode(plain, password), library_packs(plain, password, "lib.dat"))
        << plain.size() << " bytes";
  }
}

TEST_P(PackEncoderPasswords, OnlyTheSamePasswordOpensTheFile) {
  const char* password = GetParam().password;
  const std::string plain = zone_like::zone_text(5, 0).substr(0, 20000);
  put_file("ours.dat", pack_encode(plain, password));
  EXPECT_TRUE(library_reads("ours.dat", password) == plain);
  if (password && password[0]) {
    std::string other = password;
    // Changes the last byte and keeps the length: "K3y" becomes "K3x". A password already ending
    // in 'x' gets 'y', so the two differ in every case.
    other.back() = other.back() == 'x' ? 'y' : 'x';
    // A wrong password may stop the file from opening or may yield garbled bytes. Either counts,
    // so the test asks just that the text is not the original.
    EXPECT_FALSE(library_reads("ours.dat", nullptr) == plain);
    EXPECT_FALSE(library_reads("ours.dat", other.c_str()) == plain);
  } else {
    EXPECT_TRUE(library_reads("ours.dat", nullptr) == plain);
    EXPECT_TRUE(library_reads("ours.dat", "") == plain);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PackEncoderPasswords, ::testing::ValuesIn(password_cases),
                         [](const ::testing::TestParamInfo<PasswordCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PackEncoder, EveryDrawnWorldKeyGivesTheLibrarysBytes) {
  const std::string plain = every_byte_once();
  for (unsigned seed = 1; seed <= 60; ++seed) {
    srand(seed);
    const std::string key = make_world_key();
    // An empty key means no scrambling, which the password cases cover already.
    if (key.empty()) continue;
    EXPECT_EQ(pack_encode(plain, key.c_str()), library_packs(plain, key.c_str(), "lib.dat"))
        << "seed " << seed << ", key of " << key.size() << " bytes";
  }
}

// The library's packer looks for the longest copy everywhere; ours looks less
// far but must not give much bigger files, and the library's files still load.
TEST_F(PackEncoder, ZoneTextPacksWithinATenthOfTheLibrarysSize) {
  const char* key = "R2d?\x05Zz";
  for (unsigned seed = 1; seed <= 3; ++seed) {
    for (int items : {0, zone_like::item_permille_350k, zone_like::item_permille_480k}) {
      const std::string plain = zone_like::zone_text(seed, items);
      const std::string ours = pack_encode(plain, key);
      const std::string theirs = library_packs(plain, key, "lib.dat");
      // The limit works one way: where the library needs 100000 bytes ours may take 110000, and a
      // smaller result passes too.
      EXPECT_LE(ours.size(), theirs.size() * 1.10) << "seed " << seed << ", " << plain.size() << " bytes";
      put_file("ours.dat", ours);
      EXPECT_TRUE(library_reads("ours.dat", key) == plain);
      // lib.dat still holds the library's packing of this same text, left there by library_packs
      // above.
      EXPECT_TRUE(library_reads("lib.dat", key) == plain);
    }
  }
}

// Picks values that are easy to get wrong as text: a negative number, a float too large for an
// int, an empty string, a string with a space and the largest int. It returns true because
// write_into_memory takes the writer's result as its own success.
bool write_some_fields(PACKFILE* f) {
  write_string("c", f);
  write_int(-2000, f);
  write_float(1e14f, f);
  write_float(0.75f, f);
  write_string("", f);
  write_string("Gravel Floor", f);
  write_int(2147483647, f);
  return true;
}

TEST_F(PackEncoder, MemoryCollectsWhatTheFieldWritersWrite) {
  // The old content must vanish: the expected text below starts with "c|", so appending to the
  // string would fail the test.
  std::string plain = "left over";
  ASSERT_TRUE(write_into_memory(write_some_fields, plain));
  // The same writer through the library's own packed file.
  packfile_password("k");
  PACKFILE* f = pack_fopen("lib.dat", "wp");
  ASSERT_NE(f, nullptr);
  write_some_fields(f);
  pack_fclose(f);
  packfile_password(nullptr);
  EXPECT_EQ(plain, library_reads("lib.dat", "k"));
  // 1e14 has no exact float; the nearest one is 100000000376832, and that is what gets printed.
  // The empty string shows as two bars in a row.
  EXPECT_EQ(plain, "c|-2000|100000000376832.000000|0.750000||Gravel Floor|2147483647|");
}

TEST_F(PackEncoder, TheFieldReadersReadAPackedFileBack) {
  std::string plain;
  ASSERT_TRUE(write_into_memory(write_some_fields, plain));
  ASSERT_TRUE(write_packed_file("fields.dat", plain, "k"));
  packfile_password("k");
  PACKFILE* f = pack_fopen("fields.dat", "rp");
  packfile_password(nullptr);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(read_string(f), "c");
  EXPECT_EQ(read_int(f), -2000);
  // Exact comparison is right here, because the printed digits are the float's exact value and
  // 0.75 is exact in binary.
  EXPECT_EQ(read_float(f), 1e14f);
  EXPECT_EQ(read_float(f), 0.75f);
  EXPECT_EQ(read_string(f), "");
  EXPECT_EQ(read_string(f), "Gravel Floor");
  EXPECT_EQ(read_int(f), 2147483647);
  // Having read the seven fields, the reader must stand at the very end, with no stray byte after
  // the last bar.
  EXPECT_EQ(pack_getc(f), EOF);
  pack_fclose(f);
}

TEST_F(PackEncoder, AWriterThatFailsIsReported) {
  std::string plain;
  // The writer fails after it has already written a field, so success cannot be judged from
  // whether any bytes arrived.
  EXPECT_FALSE(write_into_memory(
      [](PACKFILE* f) {
        write_string("half", f);
        return false;
      },
      plain));
}

TEST_F(PackEncoder, MemoryPackfilesTakeBlocksAndCharacters) {
  std::string bytes;
  PACKFILE* f = open_memory_writer(bytes);
  ASSERT_NE(f, nullptr);
  // The byte comes back as 255 and not as -1, which callers would take for EOF.
  EXPECT_EQ(pack_putc(0xff, f), 0xff);
  EXPECT_EQ(pack_fwrite("\0ab", 3, f), 3);
  EXPECT_EQ(pack_fwrite("", 0, f), 0);
  EXPECT_EQ(pack_ferror(f), 0);
  EXPECT_EQ(pack_fclose(f), 0);
  // The length is given because the text holds a NUL, at which a plain C string would end.
  EXPECT_EQ(bytes, std::string("\xff\0ab", 4));
}

TEST_F(PackEncoder, AFileIsWrittenWithOrWithoutSyncing) {
  const std::string plain = zone_like::zone_text(9, 0);
  for (bool sync : {true, false}) {
    ASSERT_TRUE(write_packed_file("z.dat", plain, "k3y", sync));
    EXPECT_TRUE(library_reads("z.dat", "k3y") == plain);
  }
  // Rewriting a longer file leaves nothing of it behind the new end.
  ASSERT_TRUE(write_packed_file("z.dat", "short", "k3y"));
  EXPECT_EQ(library_reads("z.dat", "k3y"), "short");
  struct stat st;
  ASSERT_EQ(stat("z.dat", &st), 0);
  // umask can be read only by setting it, so it is set to 0 and at once put back.
  const mode_t mask = umask(0);
  umask(mask);
  // With a mask of 022 the file must come out as 0644.
  EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
}

TEST_F(PackEncoder, WriteFailuresLeaveNoFile) {
  EXPECT_FALSE(write_packed_file("no/such/dir/z.dat", "text|", "k"));
  EXPECT_FALSE(file_exists("no/such/dir/z.dat"));
  // A full disk, large and small.
  for (size_t size : {size_t(5), size_t(1 << 20)}) {
    // /dev/full opens normally and then refuses the data. Five bytes can sit in a buffer until the
    // file is flushed or closed, while a megabyte fails during the writing, so both ways of
    // noticing are tried. The second symlink call also needs the first link to be gone.
    ASSERT_EQ(symlink("/dev/full", "z.dat"), 0);
    EXPECT_FALSE(write_packed_file("z.dat", random_bytes(size, 1, 256), "k")) << size;
    EXPECT_FALSE(file_exists("z.dat")) << size;
  }
}

// The library does not read back files under a password holding a byte above
// 127 as it would under the same bytes taken plainly; such a file is refused.
TEST_F(PackEncoder, APasswordWithAByteAbove127IsRefused) {
  EXPECT_TRUE(pack_password_supported(nullptr));
  EXPECT_TRUE(pack_password_supported(""));
  // 127 is the highest byte accepted, and 128 in the next check is the first one refused.
  EXPECT_TRUE(pack_password_supported("\x01\x7f"));
  EXPECT_FALSE(pack_password_supported("ab\x80"));
  EXPECT_FALSE(write_packed_file("z.dat", "text|", "\xff"));
  EXPECT_FALSE(file_exists("z.dat"));
}

}  // namespace
