// Reads as little ahead as a pipe gives at once, so that a broken first byte is judged before
// the writer sends more; a whole file, which nothing judges on the way, goes in large chunks.
#include "tools/common/input_bytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "io/fail.h"

std::string operand_name(const std::string &operand) {
  return operand == "-" ? "standard input" : operand;
}

int open_operand(const std::string &operand, bool nonblocking) {
  if (operand == "-") {
    if (standard_descriptor_closed(0)) fail_file("standard input", "cannot be read: it is closed");
    return 0;
  }
  // With `nonblocking` the flag stays set on the returned descriptor, so it suits opening more
  // than reading. The descriptor is the caller's to close.
  const int descriptor =
      open(operand.c_str(), O_RDONLY | O_CLOEXEC | (nonblocking ? O_NONBLOCK : 0));
  if (descriptor < 0) fail_file(operand.c_str(), "cannot be opened: %s", std::strerror(errno));
  return descriptor;
}

InputBytes::InputBytes(int from, const char *input_name)
    : descriptor(from), name(input_name), start(buffer), cur(buffer), end(buffer), handed(buffer) {}

// The descriptor keeps its default of -1, which makes refill() report the end once the text is
// used up.
InputBytes::InputBytes(const std::string &text)
    : start(text.data()), cur(start), end(start + text.size()), handed(start) {}

void InputBytes::tap(Tap tap) {
  // Bytes taken before this call are not handed to the new tap.
  handed = cur;
  handing = std::move(tap);
}

void InputBytes::untap() {
  if (handing && cur != handed) handing(handed, static_cast<std::size_t>(cur - handed));
  handing = nullptr;
}

// Runs when cur has reached end, so all bytes from `handed` on have been taken. They must go to
// the tap before the read overwrites the buffer.
bool InputBytes::refill() {
  if (descriptor < 0) return false;
  if (handing && end != handed) handing(handed, static_cast<std::size_t>(end - handed));
  // Counted before the pointers move, so that offset() stays continuous. At the end of input start
  // and end become equal, and asking again adds nothing.
  consumed += end - start;
  for (;;) {
    const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail_file(name, "cannot be read: %s", std::strerror(errno));
    start = cur = handed = buffer;
    end = buffer + got;
    return got > 0;
  }
}

void read_file(const std::string &path, const InputBytes::Tap &take) {
  // Closes the file however the reading ends, `take` throwing included.
  struct Descriptor {
    const int number;
    ~Descriptor() {
      if (number >= 0) close(number);
    }
  } file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.number < 0) fail_file(path.c_str(), "cannot be opened: %s", std::strerror(errno));
  std::vector<char> chunk(1 << 20);
  for (;;) {
    const ssize_t got = ::read(file.number, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail_file(path.c_str(), "cannot be read: %s", std::strerror(errno));
    if (got == 0) return;
    // The chunk is reused by the next read, so `take` must use or copy the bytes before it
    // returns. An empty file never reaches this call.
    take(chunk.data(), static_cast<std::size_t>(got));
  }
}
