// The headless harness every test program shares: Allegro without a system
// driver, a 640x480 memory bitmap as `screen`, the X11 driver's 16-bit channel
// shifts, the built datafile and the colours; and a fixture that runs each
// test in a fresh temporary working directory.
#pragma once

#include <gtest/gtest.h>
#include <string>

// Starts the library headless once per process (the test programs' main calls it).
void start_headless_allegro();

// True once the datafile built next to the tests has been loaded.
bool datafile_loaded();

// Each test in its own empty working directory, removed afterwards.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string work_dir;

 private:
  std::string previous_dir;
};

// Reads a whole file (empty when it does not exist).
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);
