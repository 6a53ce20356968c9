// The test set's manifest, FOLDER/SHA256SUMS and FOLDER/tests.json, and the strength table;
// written from the records in plan order and read back, in time linear in the number of tests.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/testset/record.h"

// SHA256SUMS's text for `records`: each input, then its answer, as `sha256sum` writes them.
std::string sums_text(const std::vector<TestRecord> &records);

// Writes both files, each in full before either replaces the old one: SHA256SUMS as
// `sha256sum -c` reads it, over the
// inputs and answers only; tests.json as one object {"version", "layout", "tests": [...]}.
void write_manifest(const std::string &folder, const std::string &layout,
                    const std::vector<TestRecord> &records);

// The records FOLDER/tests.json holds, in its order; refused (exit_file_error) when it cannot be
// read or is not a manifest.
std::vector<TestRecord> read_manifest(const std::string &folder);

// The layout FOLDER/tests.json names, refused as read_manifest refuses.
std::string read_manifest_layout(const std::string &folder);

// One row per test: its sizes, the tree's height and heavy chains, chain segments and path
// vertices per operation, the bounds it reaches, the solve time and its source.
void print_strength(std::FILE *out, const std::vector<TestRecord> &records);
