// The test-set builder's parts, in-process: SHA-256 against sha256sum and the FIPS 180-4
// examples, the JSON reader on the documents the tools write and on broken ones, the shell
// words of a plan line, the checked whole-file writes and reads, and the validator's verdict
// read from its report.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "io/fail.h"
#include "tests/support.h"
#include "tools/common/checked_file.h"
#include "tools/common/json_bytes.h"
#include "tools/common/sha256.h"
#include "tools/common/validator_report.h"
#include "tools/common/words.h"
#include "tools/testset/judge_all.h"
#include "tools/testset/submissions.h"

namespace {

TEST(Sha256, KnownDigests) {
  const struct {
    std::string message, digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto &c : cases) EXPECT_EQ(sha256_hex(c.message), c.digest) << c.message.size();
}

// Lengths around the block size and the padding's boundary, and a file read in more than one
// piece, against the system's sha256sum.
TEST(Sha256, AgreesWithSha256sumAcrossBlockBoundaries) {
  ScratchDirectory directory;
  for (const std::size_t length :
       {1, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000, (1 << 21) + 65}) {
    std::string message;
    for (std::size_t i = 0; i < length; ++i) message += static_cast<char>(i * 131 + 7);
    const ProcessRun system = run_program("/usr/bin/sha256sum", {}, directory.path(), message);
    ASSERT_EQ(system.status, 0);
    EXPECT_EQ(sha256_hex(message), system.out.substr(0, 64)) << length;
    directory.write("file", message);
    EXPECT_EQ(sha256_file(directory / "file"), system.out.substr(0, 64)) << length;
  }
}

TEST(Json, ReadsWhatTheToolsWrite) {
  const std::string odd = "tab\there \"q\" \\ \\n \xff byte \xc3\xa9 \x01\n";
  const std::string text =
      " {\"name\":\"01\",\"sample\":true,\"empty\":false,\"none\":null,\"n\":-9223372036854775808,"
      "\"mean\":1.66667e0,\"list\":[1,[],{}],\"odd\":" +
      json_string(odd) + "}\n";
  const Json value = parse_json(text);
  EXPECT_EQ(json_bytes(value.at("name")), "01");
  EXPECT_TRUE(value.at("sample").get<bool>());
  EXPECT_FALSE(value.at("empty").get<bool>());
  EXPECT_TRUE(value.at("none").is_null());
  EXPECT_EQ(json_integer(value.at("n")), INT64_MIN);
  EXPECT_DOUBLE_EQ(value.at("mean").get<double>(), 1.66667);
  EXPECT_EQ(json_array(value.at("list")).size(), 3u);
  // A byte that is no UTF-8 is written as its code point, and only that escape reads back as it;
  // a control byte is written as its code point too.
  EXPECT_EQ(json_string(odd),
            "\"tab\\u0009here \\\"q\\\" \\\\ \\\\n \\u00ff byte \xc3\xa9 \\u0001\\u000a\"");
  EXPECT_EQ(json_bytes(value.at("odd")), odd);
  EXPECT_EQ(json_bytes(parse_json("\"\\ud83d\\ude00\\u00e9\\n\"")), "\xf0\x9f\x98\x80\xe9\n");
  EXPECT_EQ(json_bytes(parse_json("\"\\\\u00ff \\\\\\u00FF\"")), "\\u00ff \\\xff");
  // Written again, it is the same document without the blanks; the members keep their order, and
  // a mean as the validator writes it keeps its text.
  EXPECT_EQ(json_text(parse_json(json_text(value))), json_text(value));
  EXPECT_EQ(json_text(value).rfind("{\"name\":\"01\",\"sample\":true,", 0), 0u);
  const std::string summary = "{\"t\":7,\"mean\":1.66667,\"largest\":0.5,\"odd\":\"\\u00ff\"}";
  EXPECT_EQ(json_text(parse_json(summary)), summary);
}

TEST(Json, RefusesBrokenDocumentsAndWrongKinds) {
  const struct {
    const char *text, *where;
  } cases[] = {
      {"", "column 1"},         {"{\"a\":1", "column 7"},     {"{\"a\" 1}", "column 6"},
      {"{a:1}", "column 2"},    {"[1,]", "column 4"},         {"01", "column 2"},
      {"1.", "column 3"},       {"\"abc", "column 5"},        {"\"a\nb\"", "line 2, column 0"},
      {"\"\\x\"", "column 3"},  {"tru", "column 4"},          {"[] []", "column 4"},
      {"\"\xff\"", "column 2"}, {"{\"big\":1e400}", "1e400"},
  };
  for (const auto &c : cases) {
    try {
      parse_json(c.text);
      ADD_FAILURE() << c.text << " was read";
    } catch (const JsonError &error) {
      const std::string what = error.what();
      EXPECT_NE(what.find(c.where), std::string::npos) << c.text << ": " << what;
      EXPECT_EQ(what.find('\n'), std::string::npos) << what;
      EXPECT_EQ(what.find("json.exception"), std::string::npos) << what;
    }
  }
  EXPECT_THROW(parse_json(std::string("{}\0{", 4)), JsonError);
  EXPECT_THROW(parse_json(std::string(100, '[') + std::string(100, ']')), JsonError);
  EXPECT_NO_THROW(parse_json(std::string(64, '[') + std::string(64, ']')));
  const Json value = parse_json("{\"s\":\"x\",\"f\":1.5}");
  EXPECT_THROW(json_integer(value.at("s")), JsonError);
  EXPECT_THROW(json_integer(value.at("f")), JsonError);
  EXPECT_THROW(json_array(value.at("s")), JsonError);
  EXPECT_THROW(json_bytes(value), JsonError);
  EXPECT_THROW(json_integer(parse_json("9223372036854775808")), JsonError);
  for (const auto &wrong : std::vector<std::function<void()>>{
           [&] { value.at("missing"); }, [&] { value.at("s").get<double>(); }}) {
    try {
      reading_json(wrong);
      ADD_FAILURE() << "no complaint";
    } catch (const JsonError &error) {
      EXPECT_EQ(std::string(error.what()).find("json.exception"), std::string::npos);
    }
  }
}

TEST(ShellWords, SplitsAndQuotesAsAShellWould) {
  const struct {
    const char *line;
    std::vector<std::string> words;
    const char *error;  // "" when the line is read
  } cases[] = {
      {"  gen --n=5\t--seed 7  ", {"gen", "--n=5", "--seed", "7"}, ""},
      {"file 'my tests/a b.in'", {"file", "my tests/a b.in"}, ""},
      {"file \"x \\\"y\\\" \\\\ z\"", {"file", "x \"y\" \\ z"}, ""},
      {"file a\\ b", {"file", "a b"}, ""},
      {"gen --n=5 # the smallest", {"gen", "--n=5"}, ""},
      {"file a#b", {"file", "a#b"}, ""},
      {"gen ''", {"gen", ""}, ""},
      {"# only a comment", {}, ""},
      {"file 'open", {}, "the single quote at character 6 is never closed"},
      {"file \"open", {}, "the double quote at character 6 is never closed"},
      {"file end\\", {}, "the text ends in a lone backslash"},
      {"file $HOME/a.in", {}, "'$' would mean something to a shell: quote it"},
      {"file *.in", {}, "'*' would mean something to a shell: quote it"},
      {"gen --n=5 > x", {}, "'>' would mean something to a shell: quote it"},
      {"file \"$HOME\"", {}, "'$' inside double quotes would be expanded by a shell"},
  };
  for (const auto &c : cases) {
    std::string error;
    std::vector<std::string> words;
    try {
      words = split_words(c.line, Expansions::refused);
    } catch (const std::invalid_argument &refusal) {
      error = refusal.what();
    }
    EXPECT_EQ(words, c.words) << c.line;
    EXPECT_EQ(error, c.error) << c.line;
  }
  for (const std::string word : {"plain-word_1.in", "two words", "it's", "", "$x", "a\"b"})
    EXPECT_EQ(split_words(shell_quote(word), Expansions::refused), std::vector<std::string>{word})
        << word;
  EXPECT_EQ(shell_quote("--n=5"), "--n=5");
  EXPECT_EQ(shell_quote("it's"), "'it'\\''s'");
}

// The exit status and message of a refused call.
std::pair<int, std::string> refusal_of(const std::function<void()> &call) {
  try {
    call();
  } catch (const Refusal &refusal) {
    return {refusal.status, refusal.what()};
  }
  return {0, ""};
}

// A write replaces the file whole with the mode asked for; one that fails leaves the old bytes
// and no temporary; a group of files is written in full before any of them is replaced.
TEST(CheckedFile, WritesWholeOrNotAtAll) {
  const ScratchDirectory directory;
  const std::string kept = directory / "kept";
  write_file_atomically(kept, "old");
  write_file_atomically(kept, "new bytes", 0755);
  EXPECT_EQ(read_whole_file(kept), "new bytes");
  struct stat status;
  ASSERT_EQ(stat(kept.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0755u);

  // The second file's folder is missing: neither file is touched.
  const std::string nowhere = directory / "missing/file";
  EXPECT_EQ(refusal_of([&] {
              write_files_atomically({{kept, "changed"}, {nowhere, "x"}});
            }),
            (std::pair<int, std::string>{exit_file_error,
                                         nowhere + ": cannot be written: No such file or "
                                                   "directory"}));
  EXPECT_EQ(read_whole_file(kept), "new bytes");
  EXPECT_EQ(directory.names(), std::vector<std::string>{"kept"});

  // A folder in the way of the rename: the old folder stays and the temporary goes.
  mkdir((directory / "folder").c_str(), 0755);
  EXPECT_EQ(refusal_of([&] { write_file_atomically(directory / "folder", "x"); }).first,
            exit_file_error);
  EXPECT_EQ(directory.names(), (std::vector<std::string>{"folder", "kept"}));
}

// Each row: a name a whole-file read refuses at once, with status 2 and its reason.
TEST(CheckedFile, ReadRefusesWhatHasNoBytes) {
  const ScratchDirectory directory;
  ASSERT_EQ(mkfifo((directory / "fifo").c_str(), 0644), 0);
  mkdir((directory / "folder").c_str(), 0755);
  const struct {
    const char *name, *error;
  } cases[] = {
      {"fifo", "is not a regular file"},  // would block on its writer
      {"folder", "is not a regular file"},
      {"missing", "cannot be opened: No such file or directory"},
  };
  for (const auto &c : cases) {
    const std::string path = directory / c.name;
    EXPECT_EQ(refusal_of([&] { read_whole_file(path); }),
              (std::pair<int, std::string>{exit_file_error, path + ": " + c.error}));
  }
}

// Each row: an input and the validator's options, and the verdict, first warning and n read
// from its report; then a validator that cannot follow its options, refused with its status.
TEST(ValidatorReport, ReadsTheVerdictWarningsAndSummary) {
  const ScratchDirectory directory;
  const struct {
    const char *name, *input;
    std::vector<std::string> options;
    bool valid;
    const char *error, *warning;
    std::int64_t n;
  } cases[] = {
      {"valid", "3 3 2\n1 2 3\n1 2 5\n2 3 1\n1 3 10\n1 3 1\n2 2 -4\n", {}, true, "", "", 3},
      {"a tie", "3 3 1\n1 1 1\n1 2 4\n2 3 4\n1 3 4\n1 3 1\n", {}, true, "", "tree-not-unique", 3},
      {"a bound",
       "3 3 2\n1 2 3\n1 2 5\n2 3 1\n1 3 10\n1 3 1\n2 2 -4\n",
       {"--max-n=2"},
       false,
       "line 1, column 1: n = 3 is above the maximum 2 given by --max-n",
       "",
       0},
  };
  for (const auto &c : cases) {
    directory.write("in", c.input);
    const ValidatorReport report =
        validate_input(VALIDATOR_PATH, c.options, directory / "in", directory / "report");
    EXPECT_EQ(report.valid, c.valid) << c.name;
    EXPECT_EQ(report.error, c.error) << c.name;
    EXPECT_EQ(report.warnings.empty() ? "" : report.warnings[0].kind, c.warning) << c.name;
    if (c.valid) {
      EXPECT_EQ(json_integer(report.summary.at("n")), c.n) << c.name;
    }
  }
  const auto refused = refusal_of(
      [&] { validate_input(VALIDATOR_PATH, {"--max-n=x"}, directory / "in", directory / "r"); });
  EXPECT_EQ(refused.first, exit_usage);
  EXPECT_EQ(refused.second.compare(0, 10, "validate: "), 0) << refused.second;
}

}  // namespace

TEST(SuggestedTimeLimit, TheSlowestAcceptedRunTimesTheFactorRoundedUpToATenth) {
  struct Case {
    double slowest, factor, limit;
  };
  for (const Case c : {Case{0.15, 2, 0.3},
                       {0.151, 2, 0.4},
                       {0.01, 2, 0.1},
                       {1.2, 1.5, 1.8},
                       {0.7, 3, 2.1},
                       {2.05, 2, 4.1}})
    EXPECT_DOUBLE_EQ(suggested_time_limit(c.slowest, c.factor), c.limit) << c.slowest;
}

TEST(KattisExpectations, EachFolderHoldsItsSubmissionToItsVerdict) {
  using V = Verdict;
  struct Case {
    V expected;
    std::vector<V> verdicts;
    bool met;
  };
  const Case cases[] = {
      {V::ok, {V::ok, V::ok}, true},
      {V::ok, {V::ok, V::time_limit}, false},
      {V::wrong_answer, {V::ok, V::wrong_answer}, true},
      {V::wrong_answer, {V::ok, V::ok}, false},
      {V::wrong_answer, {V::presentation_error, V::ok}, true},  // Kattis has no PE // never wrong
      {V::wrong_answer, {V::wrong_answer, V::runtime_error}, false},  // wrong, and a crash too
      {V::time_limit, {V::time_limit, V::time_limit}, true},
      {V::runtime_error, {V::ok, V::runtime_error, V::ok}, true},
      {V::memory_limit, {V::memory_limit, V::wrong_answer}, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(expectation_met(c.expected, c.verdicts), c.met)
        << verdict_name(c.expected) << " over " << c.verdicts.size();
}
