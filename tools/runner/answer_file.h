// What a run left as its answer, looked at from the scratch folder down without following a
// link, blocking on a FIFO or creating anything. A few system calls and 256 bytes read.
#pragma once

#include <cstdint>
#include <string>

struct AnswerFile {
  bool regular = false;  // a regular file is there, and the checker can read it
  std::string problem;   // otherwise what is there instead: "is missing", "is a FIFO", ...
  std::uint64_t bytes = 0;
  std::string start;  // its first bytes, up to 256
};

// Looks at `name` in the folder `folder` of the scratch folder opened as `scratch` (the
// scratch folder itself when `folder` is empty). The folders on the way and the file get back
// their owner's rights when the run took them away, so that the checker can read the file.
AnswerFile look_at_answer(int scratch, const std::string &folder, const std::string &name);
