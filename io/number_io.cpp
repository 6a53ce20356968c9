// The number reader, buffer refill and the decimal writer; the reader costs a few operations
// per eight bytes, the writer runs twice per instance.
#include "io/number_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io/digit_words.h"
#include "io/fail.h"

INPUT_STREAM input;
std::FILE *output = stdout;

void INPUT_STREAM::bind(int source, const char *name) {
  descriptor = source;
  set_input_name(name);
  cur = end = buffer;
  kept.clear();
  kept_bytes = 0;
  keeping = false;
  replaying = 0;
}

void INPUT_STREAM::bind(const void *data, std::size_t size, const char *name) {
  descriptor = -1;
  set_input_name(name);
  cur = static_cast<const unsigned char *>(data);
  end = cur + size;
}

// Takes whatever one read returns: a pipe whose writer has sent the whole instance but keeps
// its end open must not hold the solver until the buffer is full.
bool INPUT_STREAM::refill() {
  if (descriptor < 0) return false;
  if (replaying != 0 && replay()) return true;
  ssize_t got;
  do got = ::read(descriptor, buffer, sizeof buffer);
  while (got < 0 && errno == EINTR);
  if (got < 0) fail_file(input_name(), "cannot be read: %s", std::strerror(errno));
  cur = buffer;
  end = buffer + got;
  if (keeping && got > 0) {
    kept.emplace_back(cur, end);
    kept_bytes += static_cast<std::size_t>(got);
  }
  return got != 0;
}

bool INPUT_STREAM::replay() {
  while (replaying <= kept.size()) {
    const std::vector<unsigned char> &chunk = kept[replaying++ - 1];
    if (chunk.empty()) continue;
    cur = chunk.data();
    end = cur + chunk.size();
    return true;
  }
  // All given again: the descriptor takes over where the first reading stopped.
  replaying = 0;
  kept.clear();
  kept.shrink_to_fit();
  kept_bytes = 0;
  return false;
}

bool INPUT_STREAM::mark() {
  if (descriptor < 0) {
    marked = cur;
    return true;
  }
  struct stat status;
  if (fstat(descriptor, &status) != 0) return false;
  if (!S_ISREG(status.st_mode)) {
    kept.assign(1, std::vector<unsigned char>(cur, end));
    kept_bytes = kept.front().size();
    keeping = true;
    return true;
  }
  const off_t at = lseek(descriptor, 0, SEEK_CUR);
  if (at < 0) return false;
  marked_offset = at - (end - cur);
  return true;
}

void INPUT_STREAM::rewind() {
  if (descriptor < 0) {
    cur = marked;
    return;
  }
  if (keeping) {
    keeping = false;
    replaying = 1;
    cur = end = buffer;
    return;
  }
  if (lseek(descriptor, marked_offset, SEEK_SET) < 0)
    fail_file(input_name(), "cannot be read again: %s", std::strerror(errno));
  cur = end = buffer;
}

namespace {

constexpr std::uint64_t power_of_ten[word_bytes + 1] = {1,      10,      100,      1000,     10000,
                                                        100000, 1000000, 10000000, 100000000};

}  // namespace

// A word is taken only where the buffer holds all eight of its bytes; the rest, and what lies
// across a refill, goes one byte at a time. Digits are folded in eight at a time, which gives the
// same value modulo 2^64 as one at a time.
bool INPUT_STREAM::number(std::int64_t &x) {
  bool negative = false;
  for (;;) {
    if (end - cur >= word_bytes) {
      const std::uint64_t word = load_word(cur);
      const std::uint64_t digits = digit_bytes(word);
      // The bits below the first digit's mark cover the marks of the bytes before it.
      const std::uint64_t before_digit =
          digits == 0 ? ~std::uint64_t{0} : (digits & (0 - digits)) - 1;
      negative |= (bytes_equal(word, '-') & before_digit) != 0;
      if (digits != 0) {
        cur += first_marked_byte(digits);
        break;
      }
      cur += word_bytes;
      continue;
    }
    const int c = take();
    if (c == end_of_input) return false;
    if (is_digit(c)) {
      --cur;  // take() gave it from the buffer in place
      break;
    }
    if (c == '-') negative = true;
  }
  std::uint64_t value = 0;
  for (;;) {
    if (end - cur >= word_bytes) {
      const std::uint64_t word = load_word(cur);
      const std::uint64_t others = ~digit_bytes(word) & high_bits;
      if (others == 0) {
        value = value * power_of_ten[word_bytes] + leading_digits_value(word, word_bytes);
        cur += word_bytes;
        continue;
      }
      const int count = first_marked_byte(others);
      if (count != 0) value = value * power_of_ten[count] + leading_digits_value(word, count);
      cur += count + 1;  // with the byte that ends the number
      break;
    }
    const int c = take();
    if (!is_digit(c)) break;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  x = static_cast<std::int64_t>(negative ? 0 - value : value);
  return true;
}

void write(std::int64_t x) {
  // The magnitude is taken in unsigned arithmetic so that the most negative value keeps all 19
  // digits.
  std::uint64_t magnitude = static_cast<std::uint64_t>(x);
  if (x < 0) {
    std::fputc('-', output);
    magnitude = 0 - magnitude;
  }
  char digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (count > 0) std::fputc(digits[--count], output);
}
