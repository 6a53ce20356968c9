// A stream read as it arrives: a 64 KiB buffer refilled from a descriptor, or bytes in memory.
// Bytes already taken can be handed on, chunk by chunk, to whoever else reads them. And the
// input a tool's operand names, opened for it, and a whole file read in 1 MiB chunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The name messages give an operand: "standard input" for "-", else the operand as given.
std::string operand_name(const std::string &operand);

// A descriptor open for reading the operand: standard input for "-", else the file, refused as
// a file error naming it when it cannot be opened (standard input: when it was closed).
// `nonblocking`: a file that is only to be opened must not wait on a FIFO's writer.
int open_operand(const std::string &operand, bool nonblocking = false);

class InputBytes {
 public:
  static constexpr int end_of_input = -1;
  using Tap = std::function<void(const char *data, std::size_t size)>;

  // Reads `from` as it goes; a read that fails is refused as a file error naming `input_name`,
  // which must outlive the reading.
  InputBytes(int from, const char *input_name);
  // Reads `text`, which must stay in place while it is read.
  explicit InputBytes(const std::string &text);
  InputBytes(const InputBytes &) = delete;
  InputBytes &operator=(const InputBytes &) = delete;

  // The next byte (0 to 255) without taking it, or end_of_input.
  int peek() {
    if (cur == end && !refill()) return end_of_input;
    return static_cast<unsigned char>(*cur);
  }
  // Takes the byte peek() showed.
  void skip() { ++cur; }
  // Bytes taken so far.
  std::int64_t offset() const { return consumed + (cur - start); }

  // From now on every byte taken is handed to `tap`, at the latest when the buffer moves on.
  void tap(Tap tap);
  // Hands over the bytes taken since the last hand-over and stops handing them on.
  void untap();

 private:
  bool refill();

  int descriptor = -1;  // -1 for bytes in memory
  const char *name = "";
  const char *start, *cur, *end;
  std::int64_t consumed = 0;  // bytes before `start`
  const char *handed;         // where the bytes not yet handed to the tap begin
  Tap handing;
  char buffer[1 << 16];
};

// Reads the file at `path` to its end, handing each chunk to `take` as it arrives; refused as a
// file error naming it when it cannot be opened or read. "-" is a file's name here.
void read_file(const std::string &path, const InputBytes::Tap &take);
