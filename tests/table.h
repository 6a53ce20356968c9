// Tables of cases as GoogleTest value-parameterized suites: one test per row, named after the
// row, so a failure shows which row it was. Header only.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// Names each row by its `name` field, spelled as a test name must be: letters, digits and '_'.
struct RowName {
  template <typename Info>
  std::string operator()(const Info &info) const {
    std::string spelled;
    for (const char c : std::string(info.param.name))
      spelled += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return spelled;
  }
};
