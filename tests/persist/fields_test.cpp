/*
 * Checks the text form of saved fields: each integer, float or string is written as text and
 * closed by '|'. The fixture writes through Allegro's packed files, and the tests then look at the
 * unpacked bytes or read the fields back in the order they were written. The last two tests hold
 * the in-memory reader and writer to the results of the library's own files. Allegro keeps the
 * packfile password as global state, so the helpers set it for their file and clear it afterwards.
 */
#include "persist/fields.h"

#include <gtest/gtest.h>

#include <allegro.h>
#include <climits>
#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "persist/memory_file.h"
#include "support/headless.h"

namespace {

const char* const password = "x7;Q~ab|c";  // holds the delimiter: a password is not a field

class Fields : public HeadlessTest {
 protected:
  // A failed ASSERT in write_file returns before the password is cleared there, so it is cleared
  // here as well.
  void TearDown() override {
    packfile_password(nullptr);
    HeadlessTest::TearDown();
  }

  // Writes through a packed, scrambled file, as the game does.
  template <typename Writer>
  void write_file(const char* path, Writer write) {
    packfile_password(password);
    PACKFILE* f = pack_fopen(path, "wp");
    // An ASSERT in a helper leaves just the helper; the calling test runs on. That is why the
    // tests check their own handle again after opening the file.
    ASSERT_NE(f, nullptr);
    write(f);
    // Closing flushes what is still buffered, so a write error can first show up here as a nonzero
    // result.
    ASSERT_EQ(pack_fclose(f), 0);
    packfile_password(nullptr);
  }

  // The bytes after unpacking: reopened with the password, read raw.
  std::string unpacked_bytes(const char* path) {
    packfile_password(password);
    PACKFILE* f = pack_fopen(path, "rp");
    // Stays empty if the file cannot be opened, so the caller's comparison fails instead of
    // reading through a null handle.
    std::string bytes;
    if (f) {
      // c is an int so that a 0xff byte stays distinct from EOF.
      for (int c = pack_getc(f); c != EOF; c = pack_getc(f)) bytes.push_back(static_cast<char>(c));
      pack_fclose(f);
    }
    packfile_password(nullptr);
    return bytes;
  }

  // May return null, and the caller closes the file.
  PACKFILE* open_for_reading(const char* path) {
    packfile_password(password);
    PACKFILE* f = pack_fopen(path, "rp");
    packfile_password(nullptr);  // the password matters only at opening
    return f;
  }

  // A file holding exactly these bytes (already unpacked form).
  void write_raw(const char* path, const std::string& bytes) {
    write_file(path, [&](PACKFILE* f) { pack_fwrite(bytes.data(), static_cast<long>(bytes.size()), f); });
  }
};

}  // namespace

TEST_F(Fields, EveryKindWritesItsTextAndDelimiter) {
  write_file("f.dat", [](PACKFILE* f) {
    write_int(0, f);
    write_int(-2000, f);
    write_int(2147483647, f);
    write_float(0.75f, f);
    write_float(20.0f, f);
    write_float(-1.0f, f);
    write_float(1e14f, f);
    write_string("", f);
    write_string("Gravel", f);
    // The string is 8 bytes long, but a field ends at the first zero byte, so just "Cut" is
    // written.
    write_string(std::string("Cut\0here", 8), f);
  });
  // 1e14f prints as the exact value of the nearest float, 100000000376832. The empty string still
  // writes its delimiter, hence the "||".
  EXPECT_EQ(unpacked_bytes("f.dat"),
            "0|-2000|2147483647|0.750000|20.000000|-1.000000|100000000376832.000000||Gravel|Cut|");
  // Packed and scrambled: the plain text is not on the disk.
  EXPECT_EQ(read_file("f.dat").find("Gravel"), std::string::npos);
}

TEST_F(Fields, EveryKindReadsBackWhatWasWritten) {
  write_file("f.dat", [](PACKFILE* f) {
    write_int(-5, f);
    // 2147483648 does not fit an int, so the lowest int is spelled as a subtraction.
    write_int(-2147483647 - 1, f);
    write_float(-1.0f, f);
    write_float(1e14f, f);
    write_float(0.1f, f);
    write_float(0.0000004f, f);
    write_string("Closed Door", f);
    write_string("", f);
    write_int(1, f);
  });
  PACKFILE* f = open_for_reading("f.dat");
  ASSERT_NE(f, nullptr);
  // Fields carry no name or type, so the reads must follow the order and kinds of the writes.
  EXPECT_EQ(read_int(f), -5);
  EXPECT_EQ(read_int(f), -2147483647L - 1);
  EXPECT_EQ(read_float(f), -1.0f);
  EXPECT_EQ(read_float(f), 1e14f);
  EXPECT_EQ(read_float(f), 0.1f);
  EXPECT_EQ(read_float(f), 0.0f);  // six decimals keep nothing of it
  EXPECT_EQ(read_string(f), "Closed Door");
  EXPECT_EQ(read_string(f), "");
  EXPECT_EQ(read_int(f), 1);
  pack_fclose(f);
}

TEST_F(Fields, StringsKeepEveryHighByte) {
  std::string high;
  // The range includes 0xff, which a reader keeping its byte in a signed char would take for EOF.
  for (int c = 128; c <= 255; c++) high.push_back(static_cast<char>(c));
  write_file("f.dat", [&](PACKFILE* f) { write_string(high, f); write_string("\x01~}{", f); });
  EXPECT_EQ(unpacked_bytes("f.dat"), high + "|\x01~}{|");
  PACKFILE* f = open_for_reading("f.dat");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(read_string(f), high);
  EXPECT_EQ(read_string(f), "\x01~}{");
  pack_fclose(f);
}

TEST_F(Fields, NumbersParseLikeTheCLibrary) {
  struct Case { const char* text; long as_int; float as_float; };
  // "3e2" shows the two rules apart: the integer stops at the 'e' and gives 3, the float takes the
  // exponent and gives 300. Text without a number gives 0.
  const Case cases[] = {
      {"  42|", 42, 42.0f},   {"abc|", 0, 0.0f},          {"-1.000000|", -1, -1.0f},
      {"|", 0, 0.0f},         {"+7x|", 7, 7.0f},          {"3e2|", 3, 300.0f},
      {"0.750000|", 0, 0.75f}, {"-0|", 0, 0.0f},
  };
  for (const Case& c : cases) {
    // Each read consumes a field, so the text is there once for read_int and once for read_float.
    std::string twice = std::string(c.text) + c.text;
    write_raw("n.dat", twice);
    PACKFILE* f = open_for_reading("n.dat");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(read_int(f), c.as_int) << c.text;
    EXPECT_EQ(read_float(f), c.as_float) << c.text;
    EXPECT_TRUE(pack_feof(f));
    pack_fclose(f);
  }
}

TEST_F(Fields, ReadersStopAtTheirLimits) {
  // 46 blanks and 42 fill the integer reader's 48 characters; its delimiter
  // is then a field of its own.
  std::string int_field = std::string(46, ' ') + "42|";
  // 76 blanks and 25 fill the float reader's 78 characters in the same way. Strings stop at 254,
  // so the 46 b's after the a's come back as the next field and nothing is lost.
  std::string float_field = std::string(76, ' ') + "25|";
  std::string long_string = std::string(254, 'a') + std::string(46, 'b') + "|";
  write_raw("l.dat", int_field + float_field + long_string + "end|");
  PACKFILE* f = open_for_reading("l.dat");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(read_int(f), 42);
  EXPECT_EQ(read_int(f), 0);
  EXPECT_EQ(read_float(f), 25.0f);
  EXPECT_EQ(read_float(f), 0.0f);
  EXPECT_EQ(read_string(f), std::string(254, 'a'));
  EXPECT_EQ(read_string(f), std::string(46, 'b'));
  EXPECT_EQ(read_string(f), "end");
  pack_fclose(f);
}

TEST_F(Fields, TheEndOfTheFileEndsAField) {
  write_raw("e.dat", "17|Rubble|12");
  PACKFILE* f = open_for_reading("e.dat");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(read_int(f), 17);
  EXPECT_EQ(read_string(f), "Rubble");
  EXPECT_EQ(read_int(f), 12);  // a last field without its delimiter
  // Past the end each reader gives 0 or an empty string, so the value alone does not tell a
  // missing field from a written 0.
  EXPECT_EQ(read_int(f), 0);
  EXPECT_EQ(read_float(f), 0.0f);
  EXPECT_EQ(read_string(f), "");
  EXPECT_TRUE(pack_feof(f));
  pack_fclose(f);

  write_raw("s.dat", "Half a na");
  f = open_for_reading("s.dat");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(read_string(f), "Half a na");
  EXPECT_EQ(read_string(f), "");
  pack_fclose(f);
}

TEST_F(Fields, NumbersIgnoreTheUsersLocale) {
  // Copied at once, because a later setlocale may overwrite the text this pointer names.
  std::string before = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the German locale is not installed";
  // Each result is copied into a string, as the conversions share one buffer.
  EXPECT_EQ(std::string(float_to_char(0.75f)), "0.750000");
  EXPECT_EQ(std::string(float_to_char(-1234.5f)), "-1234.500000");
  EXPECT_EQ(std::string(int_to_char(-2000)), "-2000");
  write_file("d.dat", [](PACKFILE* f) { write_float(2.5f, f); write_float(1e14f, f); });
  PACKFILE* f = open_for_reading("d.dat");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(read_float(f), 2.5f);
  EXPECT_EQ(read_float(f), 1e14f);
  pack_fclose(f);
  // The C library's own conversions, for what the fast paths leave, too.
  EXPECT_EQ(std::string(float_to_char(3e38f)), "300000000549775575777803994281145270272.000000");
  // write_float does not use exponents, so these forms go in as strings; in the file they look the
  // same to read_float.
  write_file("x.dat", [](PACKFILE* f) { write_string("2.5e1", f); write_string("-1.5E-1", f); });
  f = open_for_reading("x.dat");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(read_float(f), 25.0f);
  EXPECT_EQ(read_float(f), -0.15f);
  pack_fclose(f);
  // The process's locale is left as the user set it.
  EXPECT_STREQ(localeconv()->decimal_point, ",");
  // The locale belongs to the whole process, so it is put back for the tests that follow. The
  // bytes written under the German locale are checked after that.
  std::setlocale(LC_ALL, before.c_str());
  EXPECT_EQ(unpacked_bytes("d.dat"), "2.500000|100000000376832.000000|");
}

TEST_F(Fields, FormattingGoesThroughTheOneBuffer) {
  // The result is the shared buffer itself, so text reads "3.000000" after the float_to_char
  // below. A caller that wants to keep a result must copy it first.
  char* text = int_to_char(12345);
  EXPECT_EQ(text, char_buffer);
  EXPECT_STREQ(char_buffer, "12345");
  EXPECT_EQ(float_to_char(3.0f), char_buffer);
  EXPECT_STREQ(char_buffer, "3.000000");
}

// Files are read whole into memory and their fields taken from there: every
// reader gives the same values, the same cut at the end and stops at the
// same place as when it reads byte by byte from the library's unpacker.
TEST_F(Fields, MemoryReadsMatchTheLibrarysReader) {
  // The lengths sit on and beside the readers' limits of 48, 78 and 254 characters.
  std::vector<std::string> contents = {
      std::string(46, ' ') + "42|" + std::string(76, ' ') + "25|" + std::string(254, 'a') +
          std::string(46, 'b') + "|end|",
      "17|Rubble|12", "Half a na", "", "|", "||||", std::string(48, '7'), std::string(47, '7'),
      std::string(78, '1'), std::string(254, 'z'), std::string(253, 'z') + "|",
      std::string(255, 'z'), "-1.000000|100000000376832.000000|0.750000|"};
  srand(101);
  for (int k = 0; k < 40; ++k) {
    std::string soup;
    const int length = rand() % 700;
    // The literal has 20 characters, so index 20 picks its closing zero and the soup holds zero
    // bytes too. '|' is in it twice to make fields end more often.
    for (int n = 0; n < length; ++n) soup += "0123456789.-+e |ab|\xe9"[rand() % 21];
    contents.push_back(soup);
  }
  for (size_t c = 0; c < contents.size(); ++c) {
    write_raw("m.dat", contents[c]);
    PACKFILE* packed = open_for_reading("m.dat");
    ASSERT_NE(packed, nullptr);
    std::string plain;
    PACKFILE* memory = read_rest_into_memory(open_for_reading("m.dat"), plain);
    ASSERT_EQ(plain, contents[c]);
    // Thirty reads run well past the end of the short contents, so behaviour after the end is
    // compared as well.
    for (int step = 0; step < 30; ++step) {
      // 7 leaves 1 when divided by 3, so the kinds take turns with each step, and c shifts which
      // comes first: contents 0 start with an integer, contents 1 with a float.
      const int kind = (step * 7 + static_cast<int>(c)) % 3;
      SCOPED_TRACE("contents " + std::to_string(c) + ", read " + std::to_string(step));
      if (kind == 0) {
        const long from_packed = read_int(packed);
        // The flag tells of the latest read, so it must be saved before the other file is read.
        const bool cut = field_cut_by_end();
        EXPECT_EQ(read_int(memory), from_packed);
        EXPECT_EQ(field_cut_by_end(), cut);
      } else if (kind == 1) {
        const float from_packed = read_float(packed);
        const bool cut = field_cut_by_end();
        EXPECT_EQ(std::string(float_to_char(read_float(memory))), float_to_char(from_packed));
        EXPECT_EQ(field_cut_by_end(), cut);
      } else {
        const std::string from_packed = read_string(packed);
        const bool cut = field_cut_by_end();
        EXPECT_EQ(read_string(memory), from_packed);
        EXPECT_EQ(field_cut_by_end(), cut);
      }
      // Compared as true or false, since pack_feof promises no particular nonzero value.
      EXPECT_EQ(pack_feof(memory) != 0, pack_feof(packed) != 0);
    }
    pack_fclose(packed);
    pack_fclose(memory);
  }
}

// Fields gathered in memory are the bytes the library's own writers put.
TEST_F(Fields, MemoryWritesMatchTheLibrarysWriter) {
  auto write_all = [](PACKFILE* f) {
    write_int(0, f);
    write_int(-2000, f);
    write_int(LONG_MIN, f);
    write_float(0.0078125f, f);
    write_float(-0.0f, f);
    write_float(1e14f, f);
    write_float(NAN, f);
    write_string("", f);
    write_string("Gravel", f);
    write_string(std::string("Cut\0here", 8), f);
    write_string(std::string(300, 'q'), f);
  };
  write_file("w.dat", write_all);
  std::string plain;
  ASSERT_TRUE(write_into_memory([&](PACKFILE* f) { write_all(f); return true; }, plain));
  EXPECT_EQ(plain, unpacked_bytes("w.dat"));
  // A literal check, in case both writers share a mistake. The first five fields take 2 + 6 + 21 +
  // 9 + 10 = 48 characters with their delimiters.
  EXPECT_EQ(plain.substr(0, 48), "0|-2000|-9223372036854775808|0.007812|-0.000000|");
}
