// Generated zones as the zone file holds them, packed by our packer: the
// library's reader reads them back exactly, and they are within a tenth of
// the size the library's own packer makes of the same bytes.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdio>
#include <memory>
#include <string>

#include "model/zone.h"
#include "persist/fields.h"
#include "persist/memory_file.h"
#include "persist/pack_decoder.h"
#include "persist/pack_encoder.h"
#include "persist/zone_file.h"
#include "support/generation_fixtures.h"
#include "support/headless.h"

namespace {

// The packer under test, the library's writer and reader, and our decoder must be given this same
// key, or the bytes do not come back as they went in.
const char* const world_key_text = "q7;Zr2@x#Lm0v&Tp9!Kd4^Wb6*Hs1";

std::string zone_bytes(const ZONE& zone) {
  std::string plain;
  write_into_memory(
      [&](PACKFILE* f) {
        // x is the outer loop, so the bytes run column by column: cell (0, 1) is written second,
        // and cell (1, 0) follows zone_height cells.
        for (int x = 0; x < zone_width; ++x)
          for (int y = 0; y < zone_height; ++y) write_position(zone.pos[x][y], f);
        return true;
      },
      plain);
  return plain;
}

long library_packed_size(const std::string& plain) {
  // The password is global in Allegro and applies to files opened after the call. It is set just
  // before pack_fopen and cleared at once, so later files are opened without it.
  packfile_password(world_key_text);
  PACKFILE* f = pack_fopen("lib.dat", "wp");
  packfile_password(nullptr);
  // A failed open gives -1, which makes the limit in the test -1.1 bytes, so the size check fails
  // instead of passing on a missing file.
  if (!f) return -1;
  pack_fwrite(plain.data(), static_cast<long>(plain.size()), f);
  // Closing flushes the writer's buffer, so the file has its full size only after this.
  pack_fclose(f);
  return static_cast<long>(read_file("lib.dat").size());
}

std::string library_reads(const std::string& packed) {
  FILE* out = std::fopen("ours.dat", "wb");
  std::fwrite(packed.data(), 1, packed.size(), out);
  std::fclose(out);
  packfile_password(world_key_text);
  PACKFILE* f = pack_fopen("ours.dat", "rp");
  packfile_password(nullptr);
  std::string bytes;
  if (!f) return bytes;
  // c stays an int until it is stored: a byte 0xff arrives as 255 and is kept, while EOF is
  // negative and ends the loop.
  for (int c = pack_getc(f); c != EOF; c = pack_getc(f)) bytes.push_back(static_cast<char>(c));
  pack_fclose(f);
  return bytes;
}

class ZonePacking : public HeadlessTest {};

}  // namespace

TEST_F(ZonePacking, GeneratedZonesPackWithinATenthOfTheLibrarysSize) {
  GenerationSandbox disk;
  struct Where {
    const char* name;
    int flora, z;
  };
  const Where places[] = {{"surface", 1, 50000}, {"cave", flora_underground, 49999}, {"space", 0, 50001}};
  for (const Where& w : places)
    for (int i = 0; i < 3; ++i) {
      disk.next_clock = 7000 + i;
      // The flora rises by one for odd i on the surface alone, giving 1, 2, 1 there; the cave and
      // space keep theirs.
      std::unique_ptr<ZONE> zone = disk.generate(300 + i, w.flora + i % 2 * (w.z == 50000), i % 5,
                                                 50000 + 3 * i, 50000 - i, w.z);
      const std::string plain = zone_bytes(*zone);
      const std::string ours = pack_encode(plain, world_key_text);
      const long theirs = library_packed_size(plain);
      // The limit is one-sided: if the library needs 10000 bytes, ours may need up to 11000, and a
      // smaller result passes too.
      EXPECT_LE(static_cast<double>(ours.size()), theirs * 1.10) << w.name << " " << i;
      EXPECT_TRUE(library_reads(ours) == plain) << w.name << " " << i;
      std::string back;
      EXPECT_TRUE(pack_decode(ours, world_key_text, back) && back == plain) << w.name << " " << i;
    }
}
