// The pictures of a test set's small tests: each input drawn by `validate --dot` and laid out by
// Graphviz's `dot` into SVG. Two child runs per small test; none where `dot` is not installed.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/testset/record.h"

// Above this many vertices a test gets no picture in the report: it would not read at a glance.
constexpr std::int64_t most_report_picture_vertices = 30;

// Each small test's name to its picture, an <svg> element without the XML prolog, to be put
// inline in a page. Empty when `dot` is not on PATH; a test whose drawing fails is left out.
std::map<std::string, std::string> small_test_pictures(const std::string &folder,
                                                       const std::vector<TestRecord> &records);
