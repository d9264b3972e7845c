#include "persist/pack_decoder.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <allegro.h>

#include "persist/pack_encoder.h"

namespace {

// The format is described with the packer (persist/pack_encoder.cpp).
const int ring_size = 4096;
const int longest_match = 18;
const int ring_start = ring_size - longest_match;
const int shortest_match = 3;
const int header_size = 4;
const std::uint32_t password_salt = 0x2a;

std::uint32_t header_mask(const char* password) {
  std::uint32_t mask = 0;
  for (int i = 0; password[i]; ++i)
    mask ^= static_cast<std::uint32_t>(static_cast<unsigned char>(password[i])) << (8 * (i % 4));
  return mask ^ password_salt;
}

}  // namespace

bool pack_decode(const std::string& packed, const char* password, std::string& plain) {
  if (!pack_password_supported(password)) return false;
  const bool scrambled = password && password[0];
  const std::uint32_t magic =
      scrambled ? static_cast<std::uint32_t>(F_PACK_MAGIC) ^ header_mask(password) : F_PACK_MAGIC;
  if (packed.size() < static_cast<size_t>(header_size)) return false;
  const unsigned char* head = reinterpret_cast<const unsigned char*>(packed.data());
  const std::uint32_t found = static_cast<std::uint32_t>(head[0]) << 24 |
                              static_cast<std::uint32_t>(head[1]) << 16 |
                              static_cast<std::uint32_t>(head[2]) << 8 | head[3];
  if (found != magic) return false;

  std::string stream(packed, header_size);
  if (scrambled) {
    const size_t key_length = std::strlen(password);
    size_t k = header_size % key_length;
    for (char& c : stream) {
      c = static_cast<char>(c ^ password[k]);
      if (++k == key_length) k = 0;
    }
  }
  // Each two stream bytes give at most 18: the output never needs more
  // than nine times the stream.
  std::string out(stream.size() * 9 + longest_match, '\0');
  unsigned char* o = reinterpret_cast<unsigned char*>(&out[0]);
  unsigned char* const first = o;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(stream.data());
  const unsigned char* const end = s + stream.size();
  while (s < end) {
    unsigned flags = *s++;
    for (int item = 0; item < 8; ++item, flags >>= 1) {
      if (flags & 1) {
        if (s == end) break;
        *o++ = *s++;
        continue;
      }
      if (end - s < 2) {
        s = end;
        break;
      }
      const int place = s[0] | (s[1] & 0xf0) << 4;
      const int length = (s[1] & 0x0f) + shortest_match;
      s += 2;
      // The ring place the next byte goes to, and how far back `place` is
      // (a whole ring when it is that place itself).
      const long made = static_cast<long>(o - first);
      const long distance = ((ring_start + made - place - 1) & (ring_size - 1)) + 1;
      if (distance <= made && distance >= longest_match) {
        // Apart from what it makes: the longest copy at once (the output
        // has room past its end), the place moved on by the true length.
        std::memcpy(o, o - distance, longest_match);
        o += length;
        continue;
      }
      if (distance <= made) {
        for (int k = 0; k < length; ++k, ++o) *o = *(o - distance);  // a run
        continue;
      }
      for (int k = 0; k < length; ++k, ++o) {
        const long from = made + k - distance;
        if (from >= 0) {
          *o = first[from];
        } else if (from >= -ring_start) {
          *o = 0;  // the ring starts cleared below ring_start
        } else {
          return false;  // a place the library never cleared: its reading is not defined
        }
      }
    }
  }
  out.resize(static_cast<size_t>(o - first));
  plain.swap(out);
  return true;
}

bool read_packed_file(const std::string& path, const char* password, std::string& plain) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  std::string packed;
  bool ok = ::fstat(fd, &st) == 0;
  if (ok) packed.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (ok && got < packed.size()) {
    ssize_t n = ::read(fd, &packed[got], packed.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  return ok && pack_decode(packed, password, plain);
}
