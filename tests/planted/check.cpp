// A stand-in for the project's checker while it is built elsewhere: `check IN OUT ANS` compares
// the two numbers of OUT with those of ANS. 0 OK, 1 WA, 2 PE (not two whole numbers), 3 FAIL;
// the verdict on standard error. Linear in the files.
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

bool slurp(const char *path, std::string &text) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  text = bytes.str();
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char **argv) {
  std::string output, answer;
  if (argc != 4 || !slurp(argv[3], answer)) {
    std::fputs("check: FAIL: usage: check IN OUT ANS, ANS readable\n", stderr);
    return 3;
  }
  std::ifstream probe(argv[2]);
  if (!probe) {
    std::fputs("check: FAIL: the output cannot be read\n", stderr);
    return 3;
  }
  slurp(argv[2], output);
  const std::regex two_numbers("-?[0-9]+\n-?[0-9]+\n?");
  if (output.size() > 64 || !std::regex_match(output, two_numbers)) {
    std::fputs("check: PE: the output is not two whole numbers on two lines\n", stderr);
    return 2;
  }
  if (output.substr(0, output.find_last_not_of('\n') + 1) !=
      answer.substr(0, answer.find_last_not_of('\n') + 1)) {
    std::fputs("check: WA: the numbers differ from the answer\n", stderr);
    return 1;
  }
  std::fputs("check: OK\n", stderr);
  return 0;
}
