// Instance generator: writes one random "n m t / values / edges / operations" input to stdout.
// Costs O(n + m + t) time and O(n + m) memory; output goes through one large fwrite buffer.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "instance/limits.h"
#include "io/fail.h"
#include "io/options.h"

namespace {

// Reads the command line into an Options record, grows a tree on ids 0..n-1, surrounds it with
// extra edges, hands out weights by position and prints the result under shuffled labels.
// read_options has settled every default and range check before write_instance starts, and the
// builders rely on those checks. A single Rng passes through the builders in a fixed order, so
// adding, dropping or moving a draw changes the bytes for a given seed. Emitter turns numbers into
// text with a second generator and feeds OutputBuffer, whose last partial block goes out only
// through finish().
__extension__ typedef unsigned __int128 u128;

// The option names here are matched as strings in read_options and number_options. A numeric
// option added here also needs a row in number_options, since read_number leaves Options untouched
// for a name it doesn't find.
const Tool gen_tool = {
    {"[OPTION]... > INSTANCE"},
    "Writes one valid instance: header \"n m t\", n vertex values, m edges \"u v w\",\n"
    "t operations \"x y z\". The same seed and options always give the same bytes.\n"
    "An option's value follows '=' or comes as the next argument (--n=5 or --n 5).\n"
    "\n"
    "  --n=N            vertices, 1..999999                          (default 10)\n"
    "  --m=M            edges, n-1..999999        (default min(999999, n-1 + max(1, n/2)))\n"
    "  --t=T            operations, >= 0                             (default 10)\n"
    "  --shape=S        tree built on the n vertices                 (default random)\n"
    "                   random      parent of each vertex uniform among earlier ones\n"
    "                   path        one long path\n"
    "                   star        one centre, n-1 leaves\n"
    "                   caterpillar spine of about n/2, other vertices are leaves on it\n"
    "                   binary      complete binary tree\n"
    "                   broom       handle path of about n/2 ending in a star\n"
    "                   chains      chain of about n/2 with two subtrees of about n/4\n"
    "                               hung from its upper part, each built the same way\n"
    "                               (a path crosses about log4(n) chains per side)\n"
    "  --vmin=A --vmax=B  vertex values uniform in [A, B]             (default -10, 10)\n"
    "  --zmin=A --zmax=B  operation amounts uniform in [A, B]         (default -10, 10)\n"
    "  --wmin=A --wmax=B  edge weights within [A, B]          (default 1, 1000000000)\n"
    "                   All bounds are signed 64-bit and may be the 64-bit limits.\n"
    "  --seed=S         unsigned 64-bit seed                         (default 1)\n"
    "  --ties           weights come from about m/3 distinct values (or the whole\n"
    "                   range if smaller), so many edges share a weight and the\n"
    "                   spanning tree need not be unique. Without it all weights are\n"
    "                   distinct (the range must hold at least m values).\n"
    "  --mix=P          percent of the extra edges (0..100) whose weights are shuffled\n"
    "                   in among the tree edges' weights (default 10; at least one such\n"
    "                   edge whenever P > 0 and there are extra edges). Those edges can\n"
    "                   replace tree edges, so the final tree is the shape with a few\n"
    "                   edges swapped. The other extra edges are heavier than every\n"
    "                   tree edge.\n"
    "  --exact-shape    same as --mix=0: every tree edge is strictly lighter than every\n"
    "                   extra edge, so the minimum spanning tree is exactly the shape\n"
    "                   (also with --ties).\n"
    "  --noise          separate numbers by random non-digit text (letters, punctuation,\n"
    "                   control bytes, bytes 0x80-0xFF, line breaks) that reads back to\n"
    "                   the same numbers; default is single spaces and one line per\n"
    "                   header / values / edge / operation.\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Edges: the n-1 tree edges plus m-(n-1) extra edges between random vertices\n"
    "(about 1/32 are self-loops and 1/32 are parallel to a tree edge). Vertex labels\n"
    "are a random permutation of the shape's ids, edge order and endpoint order are\n"
    "random. Operations pick x and y uniformly among 1..n.\n"
    "\n"
    "Exit status: 0 the instance is written whole; 2 standard output cannot be written;\n"
    "3 the command line cannot be followed (nothing is written); 4 out of memory.\n",
    {{"n", 0, "N"},
     {"m", 0, "M"},
     {"t", 0, "T"},
     {"shape", 0, "S"},
     {"vmin", 0, "A"},
     {"vmax", 0, "B"},
     {"zmin", 0, "A"},
     {"zmax", 0, "B"},
     {"wmin", 0, "A"},
     {"wmax", 0, "B"},
     {"seed", 0, "S"},
     {"ties", 0, nullptr},
     {"mix", 0, "P"},
     {"exact-shape", 0, nullptr},
     {"noise", 0, nullptr}},
    false,
};

// --- randomness -----------------------------------------------------------

uint64_t splitmix64(uint64_t &state) {
  // The state moves on by an odd constant, so it takes all 2^64 values before repeating. The steps
  // below are each reversible, so different states give different outputs.
  uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// xoshiro256**: fast, and plenty for test data.
struct Rng {
  // The generator would stay at zero forever if all four words were zero. Four successive
  // splitmix64 outputs differ from each other, so at most one can be zero.
  uint64_t s[4];
  // The seeder is taken by reference and left four steps further on, so a second Rng built from
  // the same variable gets four fresh words.
  explicit Rng(uint64_t &seeder) {
    for (uint64_t &word : s) word = splitmix64(seeder);
  }
  // k must lie in 1..63: with k = 0 the right shift would be by 64, which is undefined. The calls
  // here use 7 and 45.
  static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t next() {
    // Both the result and `shifted` are taken from s[1] before the xors below change it. The xors
    // feed each other, so their order is part of the generator.
    const uint64_t result = rotl(s[1] * 5, 7) * 9;
    const uint64_t shifted = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= shifted;
    s[3] = rotl(s[3], 45);
    return result;
  }
  // Uniform in [0, bound), bound >= 1 (Lemire's multiply-and-reject, no bias).
  uint64_t below(uint64_t bound) {
    // The result is the high half of a 128-bit product. With bound 6, a draw of 2^63 gives 3 *
    // 2^64, so 3 is returned.
    u128 product = static_cast<u128>(next()) * bound;
    uint64_t low = static_cast<uint64_t>(product);
    if (low < bound) {
      // This is 2^64 mod bound, written with wraparound because 2^64 itself doesn't fit. For bound
      // 6 it is 4, so low halves 0..3 are redrawn and each result keeps the same number of draws.
      // As it is below bound, the outer test skips the division for most draws when bound is
      // small.
      const uint64_t floor = (0 - bound) % bound;
      while (low < floor) {
        product = static_cast<u128>(next()) * bound;
        low = static_cast<uint64_t>(product);
      }
    }
    return static_cast<uint64_t>(product >> 64);
  }
  // Uniform in [0, span] where span may be 2^64-1.
  uint64_t upto(uint64_t span) { return span == UINT64_MAX ? next() : below(span + 1); }
};

// Two's-complement reinterpretation without relying on implementation-defined casts.
int64_t to_signed(uint64_t u) {
  // In the upper half, ~u fits in int64_t, so nothing overflows: 2^64-1 gives ~u = 0 and the
  // result -1, while 2^63 gives -(2^63-1) - 1, the lowest value.
  return u <= static_cast<uint64_t>(INT64_MAX) ? static_cast<int64_t>(u)
                                               : -static_cast<int64_t>(~u) - 1;
}

// Needs low <= high, both ends included. The span is taken in unsigned arithmetic, so even the
// full 64-bit range works. For -10..10 the span is 20, and a draw of 13 wraps round from 2^64-10
// to 3.
int64_t uniform(Rng &rng, int64_t low, int64_t high) {
  const uint64_t base = static_cast<uint64_t>(low);
  return to_signed(base + rng.upto(static_cast<uint64_t>(high) - base));
}

// Fisher-Yates from the back: each position swaps with one at or before it, itself included, which
// makes all orders equally likely. A count of 0 or 1 draws nothing.
template <class T>
void shuffle(Rng &rng, T *items, size_t count) {
  for (size_t i = count; i > 1; --i) std::swap(items[i - 1], items[rng.below(i)]);
}

// `count` distinct ascending values from [low, low+size-1], one per equal stratum,
// so no sort and no O(range) memory. size >= count >= 1, size <= 2^64.
std::vector<int64_t> stratified(Rng &rng, int64_t low, u128 size, uint64_t count) {
  std::vector<int64_t> values(count);
  // Stratum i ends at floor((i+1) * size / count), computed from the quotient and remainder
  // separately. For size 10 and count 4 the ends are 2, 5, 7 and 10, so widths differ by at most
  // one and the last stratum ends exactly at size.
  const u128 quotient = size / count;
  const uint64_t remainder = static_cast<uint64_t>(size % count);
  const uint64_t base = static_cast<uint64_t>(low);
  u128 start = 0;
  for (uint64_t i = 0; i < count; ++i) {
    const u128 end = (i + 1) * quotient + static_cast<u128>(remainder) * (i + 1) / count;
    const u128 width = end - start;  // >= 1 because size >= count
    // A width of 2^64 arises only when one value is drawn from the full range. Cast to 64 bits it
    // would become 0, so a raw draw is used instead.
    const uint64_t offset =
        width > UINT64_MAX ? rng.next() : rng.below(static_cast<uint64_t>(width));
    // start stays below size, so it fits in 64 bits, and the unsigned sum wraps to the right value
    // for a negative low.
    values[i] = to_signed(base + static_cast<uint64_t>(start) + offset);
    start = end;
  }
  return values;
}

// --- output ---------------------------------------------------------------

class OutputBuffer {
 public:
  OutputBuffer() : buffer(capacity) {}
  // put and digits don't check for space, so a caller must first reserve the most it may write. A
  // flush makes the whole capacity free, so count must not exceed it.
  void room(size_t count) {
    if (length + count > capacity) flush();
  }
  void put(char c) { buffer[length++] = c; }
  // Digits are filled in from the end of `text`, two for each division. 12345 stores 45, then 23,
  // then the single 1. A 64-bit value has at most 20 digits, so 24 bytes are enough.
  void digits(uint64_t value) {
    char text[24];
    char *end = text + sizeof text;
    char *first = end;
    while (value >= 100) {
      const unsigned pair = static_cast<unsigned>(value % 100) * 2;
      value /= 100;
      *--first = digit_pairs[pair + 1];
      *--first = digit_pairs[pair];
    }
    // What is left is 0..99. Two digits come from the table (12 reads entries 24 and 25), and one
    // digit is written alone so that no leading zero appears. Zero itself takes the single-digit
    // branch and prints as 0.
    if (value >= 10) {
      const unsigned pair = static_cast<unsigned>(value) * 2;
      *--first = digit_pairs[pair + 1];
      *--first = digit_pairs[pair];
    } else {
      *--first = static_cast<char>('0' + value);
    }
    std::memcpy(&buffer[length], first, static_cast<size_t>(end - first));
    length += static_cast<size_t>(end - first);
  }
  void flush() {
    if (length != 0 && std::fwrite(buffer.data(), 1, length, stdout) != length)
      fail_file("standard output", "cannot be written: %s", std::strerror(errno));
    length = 0;
  }
  // There is no destructor that flushes, so bytes still held in `buffer` reach stdout only through
  // this call. It has to come after the last put.
  void finish() {
    flush();
    finish_standard_output();
  }

 private:
  static constexpr size_t capacity = size_t{1} << 22;
  static constexpr const char *digit_pairs =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  std::vector<char> buffer;
  size_t length = 0;
};

// Writes numbers either plainly or wrapped in value-preserving noise. The noise has
// its own generator so a noisy run carries exactly the numbers of a plain run.
class Emitter {
 public:
  // Only a reference to the sink is kept, so it must outlive the emitter. Four words are drawn
  // from seeder even in plain mode.
  Emitter(OutputBuffer &sink, bool noisy, uint64_t &seeder)
      : out(sink), noise(noisy), rng(seeder) {}

  // `plain_separator` follows the number in plain mode; noise mode ignores it.
  void number(int64_t value, char plain_separator) {
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also handles the lowest int64_t, whose magnitude 2^63 has no
    // signed form.
    const uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // One reservation covers the whole number. The longest noisy form is one terminator, a run
    // below max_run and 19 digits, well inside these 96 bytes.
    out.room(max_run + 32);
    if (!noise) {
      if (negative) out.put('-');
      out.digits(magnitude);
      out.put(plain_separator);
      return;
    }
    // The reader consumes the one character ending the previous number, so that
    // character may be anything non-digit, '-' included: it never signs the next one.
    if (!first) out.put(rng.below(8) == 0 ? '-' : noise_char());
    // The first number has no predecessor to end. Each later one begins with exactly one
    // non-digit, so two numbers can't run together even when the run below is empty.
    first = false;
    // A '-' in front of zero still reads as zero, so exercise that too.
    const bool minus = negative || (value == 0 && rng.below(4) == 0);
    size_t length = run_length();
    // The minus needs a place in the run, and rng.below(length) below needs a length of at least
    // 1.
    if (minus && length == 0) length = 1 + rng.below(3);
    char run[max_run];
    for (size_t i = 0; i < length; ++i) run[i] = noise_char();
    if (minus) {
      // One to three dashes overwrite random places and may land on the same one, but at least one
      // remains. Noise may stand between a dash and the digits, as in "a-;5" for -5.
      const uint64_t dashes = rng.below(4) == 0 ? 1 + rng.below(3) : 1;
      for (uint64_t k = 0; k < dashes; ++k) run[rng.below(length)] = '-';
    }
    for (size_t i = 0; i < length; ++i) out.put(run[i]);
    out.digits(magnitude);
  }

  void end() {
    // Plain mode adds nothing, since the separator after the last number already ended its line.
    // In noise mode the first byte ends that number and the run follows.
    if (noise) {
      out.room(max_run + 4);
      out.put(noise_char());
      const size_t length = run_length();
      for (size_t i = 0; i < length; ++i) out.put(noise_char());
      out.put('\n');
    }
  }

 private:
  static constexpr size_t max_run = 64;

  size_t run_length() {
    // One draw serves twice: the low three bits choose the class and the bits from 8 up the
    // length. Half the runs are empty, a quarter have 1..3 bytes, an eighth 4..15 and an eighth
    // 16..63, so a run always fits in run[max_run].
    const uint64_t r = rng.next();
    switch (r & 7) {
      case 0:
      case 1:
      case 2:
      case 3:
        return 0;
      case 4:
      case 5:
        return 1 + (r >> 8) % 3;
      case 6:
        return 4 + (r >> 8) % 12;
      default:
        return 16 + (r >> 8) % (max_run - 16);
    }
  }

  // Any byte except a digit or '-'.
  char noise_char() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // '-' is left out on purpose: a stray one in a run would turn a positive number negative. The
    // `sizeof - 1` below keeps each string's closing NUL out of the choice.
    static const char punctuation[] = "!\"#$%&'()*+,./:;<=>?@[\\]^_`{|}~";
    static const char spaces[] = " \n\n\t\r ";
    const uint64_t r = rng.next();
    const uint64_t h = r >> 8;
    unsigned c;
    // Odds in sixteenths: 6 letters, 3 punctuation, 2 blanks or line breaks, 3 bytes from 0x80 up,
    // 1 control byte and 1 fixed 0xFF.
    switch (r & 15) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
        c = static_cast<unsigned char>(letters[h % (sizeof letters - 1)]);
        break;
      case 6:
      case 7:
      case 8:
        c = static_cast<unsigned char>(punctuation[h % (sizeof punctuation - 1)]);
        break;
      case 9:
      case 10:
        c = static_cast<unsigned char>(spaces[h % (sizeof spaces - 1)]);
        break;
      case 11:
      case 12:
      case 13:
        c = 0x80 + static_cast<unsigned>(h % 128);
        break;
      case 14: {  // control bytes, NUL included, and DEL
        const unsigned k = static_cast<unsigned>(h % 33);
        c = k == 32 ? 0x7f : k;
        break;
      }
      default:  // 0xFF is what a signed-char reader mistakes for EOF
        c = 0xff;
        break;
    }
    unsigned char byte = static_cast<unsigned char>(c);
    char result;
    // Copying the bits gives the same output byte whether char is signed or not, with no
    // conversion of values above 127.
    std::memcpy(&result, &byte, 1);
    return result;
  }

  OutputBuffer &out;
  bool noise;
  Rng rng;
  bool first = true;
};

// --- options --------------------------------------------------------------

enum class Shape { random, path, star, caterpillar, binary, broom, chains };

const struct {
  const char *name;
  Shape shape;
} shape_names[] = {{"random", Shape::random}, {"path", Shape::path},
                   {"star", Shape::star},     {"caterpillar", Shape::caterpillar},
                   {"binary", Shape::binary}, {"broom", Shape::broom},
                   {"chains", Shape::chains}};

// -1 can mark an unset m because --m accepts nothing below 0. mix_given is kept apart from mix so
// that the default of 10 isn't taken for a request that contradicts --exact-shape.
struct Options {
  int64_t n = 10, m = -1, t = 10;  // m = -1: the default, n-1 + max(1, n/2)
  Shape shape = Shape::random;
  int64_t vmin = -10, vmax = 10, zmin = -10, zmax = 10, wmin = 1, wmax = 1000000000;
  uint64_t seed = 1;
  int64_t mix = 10;
  bool mix_given = false, exact = false, ties = false, noise = false;
};

// The options given as numbers, with the field each sets and its range.
const struct {
  const char *name;
  int64_t Options::*field;
  int64_t low, high;
} number_options[] = {
    {"n", &Options::n, 1, max_vertices},
    {"m", &Options::m, 0, max_edges},
    {"t", &Options::t, 0, INT64_MAX},
    {"vmin", &Options::vmin, INT64_MIN, INT64_MAX},
    {"vmax", &Options::vmax, INT64_MIN, INT64_MAX},
    {"zmin", &Options::zmin, INT64_MIN, INT64_MAX},
    {"zmax", &Options::zmax, INT64_MIN, INT64_MAX},
    {"wmin", &Options::wmin, INT64_MIN, INT64_MAX},
    {"wmax", &Options::wmax, INT64_MIN, INT64_MAX},
    {"mix", &Options::mix, 0, 100},
};

// The member pointer in the matching row selects the field, so one loop serves every numeric
// option, and the row's limits go to integer_value along with the text.
void read_number(const GivenOption &given, Options &options) {
  for (const auto &number : number_options)
    if (std::strcmp(number.name, given.known->name) == 0)
      options.*number.field = integer_value(given, number.low, number.high);
}

// The match is exact, case included. The list of valid names grows as entries are passed over, so
// it is complete by the time the loop finds no match.
Shape named_shape(const std::string &name) {
  std::string valid;
  for (const auto &entry : shape_names) {
    if (name == entry.name) return entry.shape;
    valid += valid.empty() ? "" : ", ";
    valid += entry.name;
  }
  fail_usage("unknown shape '" + name + "' (valid shapes: " + valid + ")");
}

// The number of weights from --wmin to --wmax, up to 2^64.
u128 weight_range(const Options &options) {
  // Subtracting as unsigned gives the right distance for any wmin <= wmax, and widening before the
  // +1 keeps the full range at 2^64 instead of wrapping to 0.
  return static_cast<u128>(static_cast<uint64_t>(options.wmax) -
                           static_cast<uint64_t>(options.wmin)) +
         1;
}

void refuse_above(const char *low_name, int64_t low, const char *high_name, int64_t high) {
  if (low > high)
    fail_usage(std::string("--") + low_name + "=" + std::to_string(low) + " is above --" +
               high_name + "=" + std::to_string(high));
}

// Reads every option given, in order; a later one overrides an earlier one, but each value
// must be valid.
Options read_options(int argc, char **argv) {
  const CommandLine line = read_command_line(gen_tool, argc, argv);
  Options options;
  for (const GivenOption &given : line.options) {
    const std::string name = given.known->name;
    if (name == "shape")
      options.shape = named_shape(given.value);
    else if (name == "seed")
      options.seed = unsigned_value(given);
    else if (name == "ties")
      options.ties = true;
    else if (name == "exact-shape")
      options.exact = true;
    else if (name == "noise")
      options.noise = true;
    else
      read_number(given, options);
  }
  options.mix_given = line.last("mix") != nullptr;

  const int64_t tree_edges = options.n - 1;
  // This waits until all options are read, since --n may follow --m. For n = 10 the default is 9 +
  // 5 = 14, and for n = 1 it is 0 + 1 = 1.
  if (options.m < 0)
    options.m = std::min(max_edges, tree_edges + std::max<int64_t>(1, options.n / 2));
  if (options.m < tree_edges)
    fail_usage("--m=" + std::to_string(options.m) + " is below n-1 = " +
               std::to_string(tree_edges) + ": so few edges cannot connect the graph");
  refuse_above("vmin", options.vmin, "vmax", options.vmax);
  refuse_above("zmin", options.zmin, "zmax", options.zmax);
  refuse_above("wmin", options.wmin, "wmax", options.wmax);
  if (options.exact) {
    if (options.mix_given && options.mix != 0)
      fail_usage("--exact-shape contradicts --mix=" + std::to_string(options.mix));
    options.mix = 0;
  }
  // Meaningful only after the wmin/wmax check above: with the bounds reversed, the unsigned
  // distance would wrap to a huge count.
  const u128 range = weight_range(options);
  // Below m the range is a small number, so it prints as 64 bits.
  if (!options.ties && range < static_cast<u128>(options.m))
    fail_usage("--wmin=" + std::to_string(options.wmin) +
               " to --wmax=" + std::to_string(options.wmax) + " holds only " +
               std::to_string(static_cast<uint64_t>(range)) + " weights, but the m = " +
               std::to_string(options.m) + " edges need distinct ones; widen it or pass --ties");
  // build_edges separates tied tree and extra weights by moving one side by 1, which needs a
  // second value in the range. With no tree edges or no extra edges there is no boundary to
  // separate.
  if (options.ties && options.mix == 0 && range == 1 && options.m > tree_edges && tree_edges > 0)
    fail_usage("an exact shape with extra edges needs two weight values, but --wmin = --wmax = " +
               std::to_string(options.wmin));
  return options;
}

// --- shapes ---------------------------------------------------------------

// parent[i] for the shape on ids 0..n-1; parent[0] = -1 (the shape's root).
std::vector<int32_t> build_shape(const Options &options, Rng &rng) {
  const int32_t n = static_cast<int32_t>(options.n);
  // Every shape below gives each id i > 0 a parent smaller than i. That rules out cycles and makes
  // the n-1 links a tree rooted at 0.
  std::vector<int32_t> parent(static_cast<size_t>(n), -1);
  switch (options.shape) {
    case Shape::random:
      for (int32_t i = 1; i < n; ++i)
        parent[i] = static_cast<int32_t>(rng.below(static_cast<uint64_t>(i)));
      break;
    case Shape::path:
      for (int32_t i = 1; i < n; ++i) parent[i] = i - 1;
      break;
    case Shape::star:
      for (int32_t i = 1; i < n; ++i) parent[i] = 0;
      break;
    case Shape::caterpillar: {
      // For n = 10 the spine is ids 0..4, and ids 5..9 each hang from a random one of them.
      const int32_t spine = std::max(1, (n + 1) / 2);
      for (int32_t i = 1; i < spine; ++i) parent[i] = i - 1;
      for (int32_t i = spine; i < n; ++i)
        parent[i] = static_cast<int32_t>(rng.below(static_cast<uint64_t>(spine)));
      break;
    }
    case Shape::binary:
      for (int32_t i = 1; i < n; ++i) parent[i] = (i - 1) / 2;
      break;
    case Shape::broom: {
      // For n = 10 the handle is ids 0..4 and ids 5..9 all hang from id 4. The max keeps handle -
      // 1 a valid id when n = 1.
      const int32_t handle = std::max(1, n / 2);
      for (int32_t i = 1; i < handle; ++i) parent[i] = i - 1;
      for (int32_t i = handle; i < n; ++i) parent[i] = handle - 1;
      break;
    }
    case Shape::chains: {
      // Each piece of size s is a chain of about s/2 with two pieces of about s/4 hung
      // at 1/8 and 1/4 of the way down. Below either hook the chain still holds more
      // than s/4 vertices, so every hung piece is a light child and starts a new heavy
      // path; subtree sizes quarter at each hop.
      struct Piece {
        int32_t hook, size;
      };
      // An explicit stack stands in for recursion. Each piece takes the next unused ids for its
      // chain, and the piece sizes add up to n, so `next` ends at n.
      std::vector<Piece> pending{{-1, n}};
      int32_t next = 0;
      while (!pending.empty()) {
        const Piece piece = pending.back();
        pending.pop_back();
        if (piece.size <= 0) continue;
        // A piece of 3 or fewer becomes a chain outright, leaving two pieces of size 0 that are
        // skipped when popped. This is what ends the splitting.
        const int32_t chain = piece.size <= 3 ? piece.size : (piece.size + 1) / 2;
        const int32_t first = next;
        for (int32_t k = 0; k < chain; ++k, ++next) parent[next] = k == 0 ? piece.hook : next - 1;
        const int32_t rest = piece.size - chain, upper = (rest + 1) / 2, lower = rest - upper;
        // For a piece of 16 the chain has 8 ids, and pieces of 4 and 4 hang at offsets 1 and 2.
        // Chains of 2 or 3 give 0 for both offsets, so the lower moves to 1, still inside the
        // chain.
        int32_t upper_hook = chain / 8, lower_hook = chain / 4;
        if (lower_hook == upper_hook && chain > 1) lower_hook = upper_hook + 1;
        pending.push_back({first + upper_hook, upper});
        pending.push_back({first + lower_hook, lower});
      }
      break;
    }
  }
  return parent;
}

// The ends are shape ids from 0 while edges are built. Labels 1..n replace them only when the
// instance is written.
struct Edge {
  uint32_t a, b;
  int64_t w;
};

// Weights ascending: distinct (stratified) or, with --ties, drawn with repeats
// from about m/3 levels and counted into order.
std::vector<int64_t> sorted_weights(const Options &options, Rng &rng) {
  const uint64_t m = static_cast<uint64_t>(options.m);
  const u128 range = weight_range(options);
  // Reached with n = 1 and --m=0. stratified divides by its count, so it must not be called with
  // 0.
  if (m == 0) return {};
  if (!options.ties) return stratified(rng, options.wmin, range, m);
  const uint64_t want = std::max<uint64_t>(1, m / 3);
  const uint64_t levels = range < want ? static_cast<uint64_t>(range) : want;
  const std::vector<int64_t> level = stratified(rng, options.wmin, range, levels);
  // Counting draws per level gives sorted output without a sort, because `level` is already
  // ascending. A level may be drawn zero times, so fewer distinct weights than levels can appear.
  std::vector<uint32_t> count(levels, 0);
  for (uint64_t i = 0; i < m; ++i) ++count[rng.below(levels)];
  std::vector<int64_t> weights;
  weights.reserve(m);
  for (uint64_t l = 0; l < levels; ++l) weights.insert(weights.end(), count[l], level[l]);
  return weights;
}

// The m edges on the shape's ids, weighted and in their final order: the n-1 tree edges and
// the extra ones, with the share --mix asks for competing with the tree edges.
std::vector<Edge> build_edges(const Options &options, const std::vector<int32_t> &parent,
                              Rng &rng) {
  const uint32_t n = static_cast<uint32_t>(options.n);
  const size_t m = static_cast<size_t>(options.m);
  // The extra count can't wrap below zero, because read_options refuses an m under n-1.
  const size_t tree = n - 1, extra = m - tree;
  std::vector<Edge> edges(m);
  for (uint32_t i = 1; i < n; ++i) edges[i - 1] = {static_cast<uint32_t>(parent[i]), i, 0};
  for (size_t j = tree; j < m; ++j) {
    const uint64_t kind = rng.below(32);
    // A single vertex allows only self-loops. Catching n == 1 here also keeps the parallel-edge
    // branch from drawing among zero tree edges.
    if (kind == 0 || n == 1) {
      const uint32_t a = static_cast<uint32_t>(rng.below(n));
      edges[j] = {a, a, 0};
    } else if (kind == 1) {
      // The tree edges still fill the first `tree` places, as no shuffle has run yet, so this
      // copies a real tree edge.
      edges[j] = edges[rng.below(tree)];
    } else {
      // The ends may coincide or repeat a tree edge by chance, on top of the two shares above.
      // Braces evaluate left to right, which fixes the order of the draws.
      edges[j] = {static_cast<uint32_t>(rng.below(n)), static_cast<uint32_t>(rng.below(n)), 0};
    }
  }

  // The first `light` edges (tree edges plus `mixed` extras, shuffled together) get the
  // lowest weights; the rest get the higher ones.
  const size_t mixed = (extra * static_cast<size_t>(options.mix) + 99) / 100;
  // A partial shuffle picks which extras compete, without bias. Their number is rounded up: 5
  // extras at 10 percent give (50 + 99) / 100 = 1.
  for (size_t k = 0; k < mixed; ++k)
    std::swap(edges[tree + k], edges[tree + k + rng.below(extra - k)]);
  const size_t light = tree + mixed;
  // The two groups are shuffled separately so that no edge crosses `light`, the position where the
  // low weights end.
  shuffle(rng, edges.data(), light);
  shuffle(rng, edges.data() + light, m - light);
  std::vector<int64_t> weights = sorted_weights(options, rng);
  // With distinct weights the equality can't hold, so this acts only under --ties. It is skipped
  // when extras are mixed in, as they are meant to compete with the tree.
  if (mixed == 0 && tree > 0 && light < m && weights[light - 1] == weights[light]) {
    // Ties across the boundary would let Kruskal pick an extra edge; pull the tree
    // side down (or push the extra side up if already at wmin) so the shape stays exact.
    const int64_t tied = weights[light - 1];
    if (tied > options.wmin) {
      // With weights 4 4 7 7 7 and light = 3, only the third drops, giving 4 4 6 7 7. Smaller
      // weights are at most tied - 1, so the order holds.
      for (size_t i = light; i-- > 0 && weights[i] == tied;) weights[i] = tied - 1;
    } else {
      // With wmin = 1, weights 1 1 1 1 5 and light = 2 become 1 1 2 2 5. The two-value check in
      // read_options keeps tied + 1 within wmax.
      for (size_t i = light; i < m && weights[i] == tied; ++i) weights[i] = tied + 1;
    }
  }
  for (size_t j = 0; j < m; ++j) {
    edges[j].w = weights[j];
    if (rng.next() >> 63) std::swap(edges[j].a, edges[j].b);
  }
  // Must follow the weighting: until here an edge's position decides its weight, and afterwards
  // position reveals nothing about tree or extra.
  shuffle(rng, edges.data(), m);
  return edges;
}

void write_instance(const Options &options) {
  // A copy, because seeding advances the state and options is const.
  uint64_t seeder = options.seed;
  Rng rng(seeder);
  OutputBuffer out;
  Emitter emitter(out, options.noise, seeder);  // seeded after rng, from the same splitmix stream

  const uint32_t n = static_cast<uint32_t>(options.n);
  const std::vector<int32_t> parent = build_shape(options, rng);
  // A random permutation of 1..n, indexed by shape id, so the root and the order of the shape
  // don't show in the printed labels.
  std::vector<uint32_t> label(n);
  for (uint32_t i = 0; i < n; ++i) label[i] = i + 1;
  shuffle(rng, label.data(), n);
  const std::vector<Edge> edges = build_edges(options, parent, rng);

  emitter.number(options.n, ' ');
  emitter.number(options.m, ' ');
  emitter.number(options.t, '\n');
  for (uint32_t i = 0; i < n; ++i)
    emitter.number(uniform(rng, options.vmin, options.vmax), i + 1 < n ? ' ' : '\n');
  for (const Edge &edge : edges) {
    emitter.number(label[edge.a], ' ');
    emitter.number(label[edge.b], ' ');
    emitter.number(edge.w, '\n');
  }
  for (int64_t q = 0; q < options.t; ++q) {
    // x, y and the amount are drawn in separate statements, which fixes their order. x and y may
    // be equal.
    emitter.number(1 + static_cast<int64_t>(rng.below(n)), ' ');
    emitter.number(1 + static_cast<int64_t>(rng.below(n)), ' ');
    emitter.number(uniform(rng, options.zmin, options.zmax), '\n');
  }
  emitter.end();
  out.finish();
}

}  // namespace

int main(int argc, char **argv) {
  return run_tool(
      [](int count, char **arguments) {
        // write_instance returns only after its buffer has been finished, so 0 is reported after
        // the last flush.
        write_instance(read_options(count, arguments));
        return 0;
      },
      argc, argv);
}
