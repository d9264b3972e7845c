#include "persist/pack_decoder.h"

#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "persist/pack_encoder.h"
#include "support/headless.h"
#include "support/zone_like_text.h"

namespace {

const char* const passwords[] = {nullptr, "", "k", "q7;Zr2@x#Lm0v&Tp9!Kd4^Wb6*Hs1", "abcd", "\x01\x7f~"};

// What the library's reader makes of a file opened "rp" under `password`.
std::string library_reads(const std::string& path, const char* password, bool& opened) {
  packfile_password(password);
  PACKFILE* f = pack_fopen(path.c_str(), "rp");
  packfile_password(nullptr);
  opened = f != nullptr;
  std::string bytes;
  if (!f) return bytes;
  char piece[1000];
  long got;
  while ((got = pack_fread(piece, sizeof piece, f)) > 0) bytes.append(piece, static_cast<size_t>(got));
  pack_fclose(f);
  return bytes;
}

void put_file(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  ASSERT_EQ(std::fclose(f), 0);
}

std::string random_bytes(size_t size, int alphabet) {
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(rand() % alphabet);
  return s;
}

class PackDecoder : public HeadlessTest {
 protected:
  // Our reading of `packed` and the library's agree, byte for byte.
  // Returns false (and checks nothing more) when ours declines the stream.
  bool expect_reads_as_library(const std::string& packed, const char* password, const std::string& what) {
    put_file("d.dat", packed);
    bool opened = false;
    const std::string theirs = library_reads("d.dat", password, opened);
    std::string ours = "untouched";
    EXPECT_TRUE(opened) << what;
    if (!pack_decode(packed, password, ours)) {
      EXPECT_EQ(ours, "untouched");
      return false;
    }
    check(ours, theirs, password, what);
    return true;
  }

  void check(const std::string& ours, const std::string& theirs, const char* password,
             const std::string& what) {
    ASSERT_EQ(ours.size(), theirs.size()) << what;
    ASSERT_TRUE(ours == theirs) << what;
    std::string from_file;
    ASSERT_TRUE(read_packed_file("d.dat", password, from_file)) << what;
    ASSERT_TRUE(from_file == theirs) << what;
  }

  void expect_read(const std::string& packed, const char* password, const std::string& what) {
    EXPECT_TRUE(expect_reads_as_library(packed, password, what)) << what << " was declined";
  }
};

}  // namespace

// What our packer writes, of every kind and many sizes (around the ring and
// the library's buffers too), reads back as what was packed.
TEST_F(PackDecoder, ReadsWhatThePackerWrote) {
  srand(140);
  const size_t sizes[] = {0, 1, 2, 3, 17, 18, 19, 255, 4095, 4096, 4097, 8191, 8192, 8193, 65536, 300000};
  const std::string zone = zone_like::zone_text(3, zone_like::item_permille_480k);
  for (const char* password : passwords) {
    for (size_t size : sizes) {
      for (int alphabet : {2, 7, 256}) {
        const std::string plain = random_bytes(size, alphabet);
        const std::string packed = pack_encode(plain, password);
        std::string ours;
        ASSERT_TRUE(pack_decode(packed, password, ours));
        ASSERT_TRUE(ours == plain) << size << " bytes of " << alphabet;
      }
    }
    std::string ours;
    ASSERT_TRUE(pack_decode(pack_encode(zone, password), password, ours));
    EXPECT_TRUE(ours == zone);
    expect_read(pack_encode(zone, password), password, "a zone's text");
  }
}

// Any stream after the right magic number, damaged, cut at any byte or made
// up, is read as the library reads it: copies from ring places not yet
// written, a flag byte at the end, half a copy at the end.
TEST_F(PackDecoder, ReadsAnyStreamAsTheLibraryDoes) {
  srand(2871);
  int declined = 0, made_up = 0;
  for (const char* password : passwords) {
    const std::string sample = pack_encode(random_bytes(5000, 5) + random_bytes(3000, 256), password);
    for (size_t cut = 0; cut <= 40; ++cut)
      expect_read(sample.substr(0, sample.size() - cut), password, "cut " + std::to_string(cut));
    for (size_t keep = 4; keep < 40; ++keep)
      expect_read(sample.substr(0, keep), password, "first " + std::to_string(keep));
    for (int k = 0; k < 30; ++k) {
      std::string damaged = sample;
      for (int n = 0; n < 1 + k; ++n)
        damaged[4 + rand() % (damaged.size() - 4)] ^= static_cast<char>(1 + rand() % 255);
      expect_reads_as_library(damaged, password, "damaged " + std::to_string(k));
    }
    const std::string header = sample.substr(0, 4);
    for (int k = 0; k < 60; ++k, ++made_up)
      if (!expect_reads_as_library(header + random_bytes(rand() % 9000, 256), password,
                                   "made up " + std::to_string(k)))
        ++declined;
    // Copies only (a flag byte of 0 before every eight), from every place
    // of the ring the library clears before anything was written; a copy
    // from the places it leaves is declined.
    auto copies_from = [&](int first, int last) {
      std::string copies;
      int items = 0;
      for (int place = first; place <= last; place += 7, ++items) {
        if (items % 8 == 0) copies.push_back('\0');
        copies.push_back(static_cast<char>(place & 0xff));
        copies.push_back(static_cast<char>(((place >> 4) & 0xf0) | (place % 16)));
      }
      if (password && password[0]) {
        const size_t length = std::string(password).size();
        for (size_t i = 0; i < copies.size(); ++i) copies[i] ^= password[(4 + i) % length];
      }
      return header + copies;
    };
    expect_read(copies_from(0, 4077), password, "copies from the cleared ring");
    std::string plain = "untouched";
    EXPECT_FALSE(pack_decode(copies_from(4080, 4095), password, plain));
  }
  EXPECT_LT(declined * 10, made_up);  // a made-up stream rarely copies from there
}

// A file that does not begin with the packed magic under the password is
// left to the library.
TEST_F(PackDecoder, DeclinesWhatItCannotTell) {
  const std::string packed = pack_encode("Gravel|Floor|", "world key");
  std::string plain = "untouched";
  EXPECT_FALSE(pack_decode(packed, "another key", plain));
  EXPECT_FALSE(pack_decode(packed, nullptr, plain));
  EXPECT_FALSE(pack_decode(packed.substr(0, 3), "world key", plain));
  EXPECT_FALSE(pack_decode("slh.Gravel|", nullptr, plain));  // the library's unpacked kind
  EXPECT_FALSE(pack_decode(packed, "w\xe9rld key", plain));    // a password our packer refuses
  EXPECT_EQ(plain, "untouched");
  EXPECT_FALSE(read_packed_file("no such file", "world key", plain));
  EXPECT_TRUE(pack_decode(packed, "world key", plain));
  EXPECT_EQ(plain, "Gravel|Floor|");
}
