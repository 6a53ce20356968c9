// The shared option reader; its cost is a scan of the arguments.
#include "io/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The first synopsis follows "Usage:" and later ones "  or: ", both six characters wide, so the
// program names line up in one column.
void print_help(const Tool &tool) {
  const char *lead = "Usage:";
  for (const char *synopsis : tool.synopses) {
    std::printf("%s %s %s\n", lead, program_name(), synopsis);
    lead = "  or: ";
  }
  std::fputs(tool.help, stdout);
  std::printf("\nReport bugs to: %s\npathmax home page: <%s>\n", BUG_ADDRESS, HOME_PAGE);
}

// What --version says after the name and version, as GNU tools do.
const char licence[] =
    "Copyright (C) 2026 the pathmax authors.\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Every tool answers these two itself.
const KnownOption built_in[] = {{"help", 0, nullptr}, {"version", 0, nullptr}};

// The option a long name (without dashes) stands for: itself, or the one option it begins. An
// ambiguous one is refused with the names it could be, in getopt's words.
const KnownOption &find_long(const Tool &tool, const std::string &name) {
  // Both tables are scanned in full before anything is refused. With options "output" and "out",
  // "--ou" counts two candidates and is refused, while "--out" first matches "output" as a prefix
  // and is then settled by the exact name.
  const KnownOption *found = nullptr;
  int candidates = 0;
  std::string possibilities;
  auto consider = [&](const KnownOption &known) {
    if (name == known.name) {
      found = &known;
      candidates = -1;  // an exact name is never ambiguous
    } else if (candidates >= 0 && std::strncmp(known.name, name.c_str(), name.size()) == 0) {
      found = &known;
      ++candidates;
      possibilities += std::string(" '--") + known.name + "'";
    }
  };
  for (const KnownOption &known : tool.options) consider(known);
  for (const KnownOption &known : built_in) consider(known);
  // An empty name, as in "--=5", is a prefix of every option, so it has to be refused apart from
  // the count.
  if (name.empty() || candidates == 0) fail_usage("unknown option '--" + name + "'");
  if (candidates > 1)
    fail_usage("option '--" + name + "' is ambiguous; possibilities:" + possibilities);
  // The reference points into the tool's table or built_in, and GivenOption keeps its address, so
  // the Tool must outlive the CommandLine.
  return *found;
}

// Only the tool's own table is searched, so the built-in options have no short form unless the
// tool lists one.
const KnownOption &find_short(const Tool &tool, char letter) {
  for (const KnownOption &known : tool.options)
    if (known.letter == letter) return known;
  fail_usage(std::string("unknown option '-") + letter + "'");
}

// The digits of `text` as an unsigned number, or false when it is not one or exceeds 64 bits.
bool digits_value(const char *text, std::uint64_t &value) {
  // This also refuses a lone "-", whose sign integer_value has already stepped over.
  if (*text == '\0') return false;
  value = 0;
  for (; *text != '\0'; ++text) {
    if (*text < '0' || *text > '9') return false;
    const unsigned digit = static_cast<unsigned>(*text - '0');
    // Tested before multiplying, since the product could wrap unnoticed. After 1844674407370955161
    // a digit 5 still fits, giving 2^64 - 1, but a 6 lowers the bound to 1844674407370955160 and
    // is refused.
    if (value > (UINT64_MAX - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return true;
}

std::string spelled(const GivenOption &option) {
  return std::string("'--") + option.known->name + "'";
}

}  // namespace

// Searches from the back, so a repeated option's latest value wins. The pointer goes into
// `options` and lasts only until that vector changes.
const GivenOption *CommandLine::last(const char *name) const {
  for (auto given = options.rbegin(); given != options.rend(); ++given)
    if (std::strcmp(given->known->name, name) == 0) return &*given;
  return nullptr;
}

CommandLine read_command_line(const Tool &tool, int argc, char **argv) {
  if (argc > 0) set_program_name(argv[0]);
  CommandLine line;
  const Tool *helped = &tool;  // whose help --help prints
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // An empty argument has '\0' as its first character, so it comes in here and is refused as an
    // operand.
    if (options_end || argument == "-" || argument[0] != '-') {
      if (argument.empty()) fail_usage("an empty argument names nothing");
      if (!tool.takes_operands)
        fail_usage("unexpected argument '" + argument + "': " + program_name() +
                   " takes only options");
      if (line.operands.empty() && tool.subcommand != nullptr)
        if (const Tool *named = tool.subcommand(argument)) {
          helped = named;
          set_usage_subcommand(argument);
        }
      line.operands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_end = true;
      continue;
    }
    const bool is_long = argument[1] == '-';
    const std::size_t equals = is_long ? argument.find('=') : std::string::npos;
    // Without an '=', `equals` is npos and the oversized count makes substr take the rest;
    // "--size=5" has it at 6 and yields four characters, "size".
    const std::string name = is_long ? argument.substr(2, equals - 2) : argument.substr(1, 1);
    const KnownOption &known = is_long ? find_long(tool, name) : find_short(tool, name[0]);
    const std::string shown = is_long ? std::string("--") + known.name : argument.substr(0, 2);
    GivenOption given{&known, ""};
    if (known.value_name == nullptr) {
      if (equals != std::string::npos || (!is_long && argument.size() > 2))
        fail_usage("option '" + shown + "' takes no value");
    } else if (equals != std::string::npos) {
      given.value = argument.substr(equals + 1);
    } else if (!is_long && argument.size() > 2) {
      given.value = argument.substr(2);
    } else if (i + 1 < argc) {
      // The next argument is taken whatever it looks like, so "--low -5" gives the value "-5".
      given.value = argv[++i];
    } else {
      fail_usage("option '" + shown + "' needs a value (" + shown + " " + known.value_name + ")");
    }
    if (known.value_name != nullptr && given.value.empty())
      fail_usage("option '" + shown + "' needs a value that is not empty");
    // The entries are told apart by address, which works because find_long returns the table entry
    // itself and not a copy.
    const bool help = &known == &built_in[0], version = &known == &built_in[1];
    if (help || version) {
      if (help)
        print_help(*helped);
      else
        std::printf("%s (pathmax) %s\n%s", program_name(), PROJECT_VERSION, licence);
      // Finishing before exit lets a failed write be refused; std::exit would flush too, but drop
      // the error.
      finish_standard_output();
      std::exit(0);
    }
    line.options.push_back(given);
  }
  return line;
}

std::int64_t integer_value(const GivenOption &option, std::int64_t low, std::int64_t high) {
  const char *text = option.value.c_str();
  const bool negative = *text == '-';
  std::uint64_t magnitude = 0;
  // A negative number may have magnitude 2^63, one more than a positive one. On failure
  // `magnitude` may hold a partial number, so `read` is tested before the range.
  const bool read = digits_value(negative ? text + 1 : text, magnitude) &&
                    magnitude <= (negative ? std::uint64_t{1} << 63 : INT64_MAX);
  // The magnitude is negated in unsigned arithmetic, so that -2^63 is read without overflow.
  const std::int64_t value = static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
  if (!read || value < low || value > high)
    fail_usage("option " + spelled(option) + " needs a whole number from " + std::to_string(low) +
               " to " + std::to_string(high) + ", not '" + option.value + "'");
  return value;
}

std::uint64_t unsigned_value(const GivenOption &option) {
  std::uint64_t value = 0;
  if (!digits_value(option.value.c_str(), value))
    fail_usage("option " + spelled(option) + " needs an unsigned 64-bit number, not '" +
               option.value + "'");
  return value;
}
