// The verdict in a file a judge names: testlib's REPORT, plain or in its XML result form
// (-appes), and Kattis's judgemessage.txt. Written whole or not at all; a few system calls.
#pragma once

#include <string>
#include <vector>

#include "tools/check/judge.h"

// testlib's XML result form of `verdict`: the outcome as an attribute, the detail as the text,
// declared and kept UTF-8 (a file name's stray bytes are escaped, as a contestant's are).
std::string appes_form(const Verdict &verdict);

// Puts `text` in the file at `path`: through a synced temporary file beside it and a rename,
// so that a reader finds the old file or all of the new one; straight into it when it is no
// regular file (a FIFO or a device the judge reads), or when the folder it is in takes no new
// file but the file may be written. Refused as a file error naming `path`,
// with nothing written, when it is one of the files judged (`judged`; "-" counts for none).
void write_report_file(const std::string &path, const std::string &text,
                       const std::vector<std::string> &judged);
