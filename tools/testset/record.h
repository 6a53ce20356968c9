// What is known of one built test: its files and their digests, where it came from, and the
// validator's summary. It is one object of tests.json, and, with what it was built from, the
// test's own record in FOLDER/.testset/NAME.json. Text of a few hundred bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/json_bytes.h"

struct TestRecord {
  std::string name, input, answer;  // the files relative to the test set's folder
  bool sample = false;
  int plan_line = 0;
  std::string source;  // "gen --n=10 --seed=1" or "file hand/tiny.in"
  std::int64_t n = 0, m = 0, t = 0;
  std::string input_sha256, answer_sha256;
  double solve_seconds = 0;
  Json summary;              // the validator's summary object, as it gave it
  std::string warnings;      // the validator's warnings it drew (and was allowed): "unique,wrap"
  std::string duplicate_of;  // in the manifest: an earlier test with the same input, or ""
  // Only in the record file: the layout, the tools' version, and the digest of everything the
  // test was built from, which a later build compares to its own.
  std::string layout, version, key;
};

// "reached/given" for the bounds the build gave, as the validator's summary tells them; "-" when
// it gave none.
std::string bounds_reached(const Json &summary);
// The number the summary gives at `group` ("tree_height"), or at its member `name` ("mean") when
// one is named; nullptr when it gives none there.
const Json *summary_figure(const Json &summary, const char *group, const char *name);

// The object tests.json holds for the test.
std::string entry_json(const TestRecord &record);
// The record file's text: the entry with the layout, the version and the key.
std::string record_json(const TestRecord &record);
// A record or an entry read back; JsonError when a field is missing or of another kind, or
// when it names a file outside the test set's folder (records come with sets from others).
TestRecord read_record(const Json &value);

// Gives `record` its test's line in the plan now, rewriting its record file in `folder` when
// the line moved (a comment or blank line added above it).
void refresh_plan_line(const std::string &folder, TestRecord &record, int line);

// The first of the test's files, its input and then its answer, that is missing from `folder` or
// differs from the digest the record gives; empty when both match.
std::string differing_file(const std::string &folder, const TestRecord &record);

// A test's name without its leading zeros: "007" is "07" renamed when a plan grows past 99.
std::string test_number(const std::string &name);

// The folder of the records, and one test's record file.
std::string records_folder(const std::string &folder);
std::string record_path(const std::string &folder, const std::string &name);

// The lock a build holds alone and each make-one shares.
std::string lock_path(const std::string &folder);

// Every record file in `folder` that reads back, in the order of their names (the plan's);
// those that do not are skipped.
std::vector<TestRecord> read_records(const std::string &folder);
