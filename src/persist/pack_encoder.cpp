#include "persist/pack_encoder.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// The packed format as the library's reader takes it. After a four-byte
// magic number comes an LZSS stream: groups of up to eight items, each group
// led by a flag byte whose bits, lowest first, are 1 for a literal byte and 0
// for a back reference. A reference is two bytes naming a place in the
// reader's 4096-byte ring (low eight bits, then the high four bits above the
// length less 3), for a copy of 3 to 18 bytes; the reader writes the first
// byte it produces at ring place 4078 and moves on by one per byte.
const int ring_size = 4096;
const int ring_mask = ring_size - 1;
const int shortest_match = 3;
const int longest_match = 18;
const int ring_start = ring_size - longest_match;
// The reader copies a reference byte by byte through its ring, so a copy may
// reach back anything up to the whole ring less one byte, and may overlap
// the bytes it makes (a run).
const int farthest_match = ring_size - 1;

const std::uint32_t packed_magic = F_PACK_MAGIC;  // "slh!"
// Under a password the magic number is stored XORed with the password's bytes
// folded into four (byte i at bit 8 * (i % 4)) and this constant; everything
// after it is XORed byte for byte with the password, repeated, from the
// password's byte 4 % length on, as if the magic had used the first four.
const std::uint32_t password_salt = 0x2a;
const int header_size = 4;

// The match finder. For copies of four bytes or more, a hash of the next
// four bytes leads to the latest place they occurred, and each place links
// to the previous one with the same hash, for the last ring's worth of
// places; for copies of three bytes, a second table keeps only the latest
// place of the next three.
const int chain_hash_bits = 15;
const int short_hash_bits = 13;
// Places looked at per search before settling for the best so far: with 32
// (and the shortcuts below) a generated zone packs 1 to 6 % larger than by
// the library, in two thirds of the time of 64 places and every insertion.
const int chain_limit = 32;
// A copy shorter than this is put off by one byte when the copy starting at
// the next byte is longer; longer ones are taken at once.
const int lazy_below = 4;

// Copies of this length or more make only their first and last places
// (this many at each end) findable: a third faster, and no larger.
const int insert_all_below = 8;
const int insert_at_ends = 3;

std::uint32_t hash_of(std::uint32_t v, int bits) { return (v * 2654435761u) >> (32 - bits); }

std::uint32_t next_three(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16;
}

std::uint32_t next_four(const unsigned char* p) {
  return next_three(p) | static_cast<std::uint32_t>(p[3]) << 24;
}

// How many of the first `limit` bytes of `a` and `b` agree.
int common_length(const unsigned char* a, const unsigned char* b, int limit) {
  int k = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  while (k + 8 <= limit) {
    std::uint64_t x, y;
    std::memcpy(&x, a + k, 8);
    std::memcpy(&y, b + k, 8);
    if (x != y) return k + __builtin_ctzll(x ^ y) / 8;
    k += 8;
  }
#endif
  while (k < limit && a[k] == b[k]) ++k;
  return k;
}

class MatchFinder {
 public:
  MatchFinder(const unsigned char* data, int size)
      : data(data),
        size(size),
        chain_head(1 << chain_hash_bits, -1),
        short_head(1 << short_hash_bits, -1),
        previous(ring_size, -1) {}

  // Makes the place `pos` findable by later searches (made in increasing order).
  void insert(int pos) {
    if (pos + shortest_match > size) return;
    if (pos + 4 > size) {
      short_head[hash_of(next_three(data + pos), short_hash_bits)] = pos;
      return;
    }
    const std::uint32_t four = next_four(data + pos);
    short_head[hash_of(four & 0xffffff, short_hash_bits)] = pos;
    std::int32_t& latest = chain_head[hash_of(four, chain_hash_bits)];
    previous[pos & ring_mask] = latest;
    latest = pos;
  }

  // The longest earlier copy of the bytes at `pos` in reach (up to
  // longest_match, at least shortest_match, else 0); its place in `from`.
  int longest(int pos, int& from) const {
    const int limit = size - pos < longest_match ? size - pos : longest_match;
    if (limit < shortest_match) return 0;
    const unsigned char* here = data + pos;
    int best = 0;
    int candidate = limit >= 4 ? chain_head[hash_of(next_four(here), chain_hash_bits)] : -1;
    for (int looked = 0; candidate >= 0 && pos - candidate <= farthest_match && looked < chain_limit;
         ++looked) {
      const unsigned char* there = data + candidate;
      // A longer copy must also agree at the byte just past the best one.
      if (there[best] == here[best]) {
        const int length = common_length(there, here, limit);
        if (length > best) {
          best = length;
          from = candidate;
          if (best == limit) break;
        }
      }
      const int next = previous[candidate & ring_mask];
      if (next >= candidate) break;  // its link was overwritten: out of reach
      candidate = next;
    }
    if (best < shortest_match) {
      const int latest = short_head[hash_of(next_three(here), short_hash_bits)];
      if (latest >= 0 && pos - latest <= farthest_match &&
          common_length(data + latest, here, shortest_match) == shortest_match) {
        from = latest;
        return shortest_match;
      }
      return 0;
    }
    return best;
  }

  const unsigned char* data;
  int size;
  std::vector<std::int32_t> chain_head;
  std::vector<std::int32_t> short_head;
  std::vector<std::int32_t> previous;  // by place in the ring
};

// Writes items and their flag bytes into a buffer big enough for the worst
// case (every byte a literal).
class StreamWriter {
 public:
  explicit StreamWriter(unsigned char* out) : out(out), flags(out), count(8) {}

  void literal(unsigned char c) {
    next_item();
    *flags |= static_cast<unsigned char>(1u << count);
    *out++ = c;
    ++count;
  }

  void copy(int from, int length) {
    next_item();
    const int place = (ring_start + from) & ring_mask;
    *out++ = static_cast<unsigned char>(place & 0xff);
    *out++ = static_cast<unsigned char>(((place >> 4) & 0xf0) | (length - shortest_match));
    ++count;
  }

  unsigned char* out;
  unsigned char* flags;
  int count;  // items under the current flag byte

 private:
  void next_item() {
    if (count < 8) return;
    flags = out++;
    *flags = 0;
    count = 0;
  }
};

// Greedy parsing with one step of lookahead for short copies.
unsigned char* pack_stream(const unsigned char* data, int size, unsigned char* out) {
  MatchFinder finder(data, size);
  StreamWriter writer(out);
  int pos = 0;
  int length = -1, from = 0;  // the search at pos when already made
  while (pos < size) {
    if (length < 0) length = finder.longest(pos, from);
    finder.insert(pos);
    if (length >= shortest_match && length < lazy_below && pos + 1 < size) {
      int later_from = 0;
      const int later = finder.longest(pos + 1, later_from);
      if (later > length) {
        writer.literal(data[pos]);
        ++pos;
        length = later;
        from = later_from;
        continue;
      }
    }
    if (length >= shortest_match) {
      writer.copy(from, length);
      // Inside a long copy only its first and last places are made
      // findable: the text between is found from where it was copied from.
      if (length < insert_all_below) {
        for (int k = 1; k < length; ++k) finder.insert(pos + k);
      } else {
        for (int k = 1; k <= insert_at_ends; ++k) finder.insert(pos + k);
        for (int k = length - insert_at_ends; k < length; ++k) finder.insert(pos + k);
      }
      pos += length;
    } else {
      writer.literal(data[pos]);
      ++pos;
    }
    length = -1;
  }
  return writer.out;
}

std::uint32_t header_mask(const char* password) {
  std::uint32_t mask = 0;
  for (int i = 0; password[i]; ++i)
    mask ^= static_cast<std::uint32_t>(static_cast<unsigned char>(password[i])) << (8 * (i % 4));
  return mask ^ password_salt;
}

bool write_all(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t done = ::write(fd, p, n);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (done == 0) return false;
    p += done;
    n -= static_cast<size_t>(done);
  }
  return true;
}

}  // namespace

bool pack_password_supported(const char* password) {
  if (!password) return true;
  for (const char* p = password; *p; ++p)
    if (static_cast<unsigned char>(*p) > 127) return false;
  return true;
}

std::string pack_encode(const std::string& plain, const char* password) {
  const bool scrambled = password && password[0];
  const std::uint32_t magic = scrambled ? packed_magic ^ header_mask(password) : packed_magic;
  const size_t size = plain.size();
  // Every byte a literal, plus one flag byte per eight.
  std::string packed(header_size + size + (size + 7) / 8, '\0');
  unsigned char* out = reinterpret_cast<unsigned char*>(&packed[0]);
  out[0] = static_cast<unsigned char>(magic >> 24);
  out[1] = static_cast<unsigned char>(magic >> 16);
  out[2] = static_cast<unsigned char>(magic >> 8);
  out[3] = static_cast<unsigned char>(magic);
  unsigned char* end = out + header_size;
  if (size > 0)
    end = pack_stream(reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(size),
                      out + header_size);
  packed.resize(static_cast<size_t>(end - out));
  if (scrambled) {
    const size_t key_length = std::strlen(password);
    size_t k = header_size % key_length;
    for (size_t i = header_size; i < packed.size(); ++i) {
      packed[i] = static_cast<char>(packed[i] ^ password[k]);
      if (++k == key_length) k = 0;
    }
  }
  return packed;
}

bool write_packed_file(const std::string& path, const std::string& plain, const char* password,
                       bool sync_to_disk) {
  if (!pack_password_supported(password)) return false;
  const std::string packed = pack_encode(plain, password);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = write_all(fd, packed.data(), packed.size());
  if (ok && sync_to_disk && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (!ok) ::unlink(path.c_str());
  return ok;
}
