// The datafile is refused, never crashed on, when it is missing, cut short or
// not this game's.
#include <fstream>
#include <string>

#include "media/resources.h"
#include "support/headless.h"

namespace {

// Each test calls the loader on a bad file, always expecting a false return.
class DatafileLoading : public HeadlessTest {};

TEST_F(DatafileLoading, ACutShortDatafileIsRefused) {
  ASSERT_TRUE(datafile_loaded());
  const std::string whole = read_file(GAME_DATAFILE_PATH);
  // Guarantees that every cut below really shortens the file: the fixed ones reach 100 and the
  // last is one byte short.
  ASSERT_GT(whole.size(), 1000u);
  DATAFILE* before = data;
  std::vector<size_t> cuts = {0, 4, 8, 12, 16, 100, whole.size() - 1};
  // Adds 39 evenly spaced cuts; a 4000 byte file would be cut at 100, 200 and so on up to 3900.
  for (size_t i = 1; i < 40; ++i) cuts.push_back(whole.size() * i / 40);
  for (size_t cut : cuts) {
    { std::ofstream("cut.dat", std::ios::binary | std::ios::trunc) << whole.substr(0, cut); }
    EXPECT_FALSE(load_game_datafile("cut.dat")) << "cut at " << cut << " of " << whole.size();
    EXPECT_EQ(data, before) << "a refused file must leave the loaded one in place";
  }
}

TEST_F(DatafileLoading, MissingOrForeignFilesAreRefused) {
  EXPECT_FALSE(load_game_datafile("no-such.dat"));
  { std::ofstream("garbage.dat", std::ios::binary) << std::string(5000, '\x5a'); }
  EXPECT_FALSE(load_game_datafile("garbage.dat"));
}

}  // namespace
