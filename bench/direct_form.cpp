// The "before" program: solves "9.in" into "9.out" with the tests' direct recursive model. Its
// recursion is as deep as the tree, so a path needs an unlimited stack (ulimit -s unlimited).
#include <fstream>
#include <iostream>
#include <sstream>

#include "tests/reference.h"

int main() {
  std::ifstream in("9.in", std::ios::binary);
  if (!in) {
    std::cerr << "9.in: cannot be opened\n";
    return 2;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::ofstream out("9.out", std::ios::binary);
  out << model_answer(text.str());
  out.close();
  if (!out) {
    std::cerr << "9.out: cannot be written\n";
    return 2;
  }
  return 0;
}
