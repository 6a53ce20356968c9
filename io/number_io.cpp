// Buffer refill and the decimal writer; the writer runs twice per instance.
#include "io/number_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io/fail.h"

INPUT_STREAM input;
std::FILE *output = stdout;

void INPUT_STREAM::bind(int source, const char *name) {
  descriptor = source;
  name_of_input = name;
  cur = end = buffer;
}

void INPUT_STREAM::bind(const void *data, std::size_t size, const char *name) {
  descriptor = -1;
  name_of_input = name;
  cur = static_cast<const unsigned char *>(data);
  end = cur + size;
}

// Takes whatever one read returns: a pipe whose writer has sent the whole instance but keeps
// its end open must not hold the solver until the buffer is full.
bool INPUT_STREAM::refill() {
  if (descriptor < 0) return false;
  ssize_t got;
  do got = ::read(descriptor, buffer, sizeof buffer);
  while (got < 0 && errno == EINTR);
  if (got < 0) fail_file(name_of_input, "cannot be read: %s", std::strerror(errno));
  cur = buffer;
  end = buffer + got;
  return got != 0;
}

bool INPUT_STREAM::mark() {
  if (descriptor < 0) {
    marked = cur;
    return true;
  }
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return false;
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
  if (before_rewind != nullptr) before_rewind(descriptor);
  if (lseek(descriptor, marked_offset, SEEK_SET) < 0)
    fail_file(name_of_input, "cannot be read again: %s", std::strerror(errno));
  cur = end = buffer;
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
