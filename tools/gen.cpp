// Instance generator: writes one random "n m t / values / edges / operations" input to stdout.
// Costs O(n + m + t) time and O(n + m) memory; output goes through one large fwrite buffer.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

__extension__ typedef unsigned __int128 u128;

constexpr int64_t kMaxN = 999999;
constexpr int64_t kMaxM = 999999;

const char kUsage[] =
    "usage: gen [--option=value ...] > instance.in\n"
    "Writes one valid instance: header \"n m t\", n vertex values, m edges \"u v w\",\n"
    "t operations \"x y z\". The same seed and options always give the same bytes.\n"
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
    "  --help           print this text\n"
    "\n"
    "Edges: the n-1 tree edges plus m-(n-1) extra edges between random vertices\n"
    "(about 1/32 are self-loops and 1/32 are parallel to a tree edge). Vertex labels\n"
    "are a random permutation of the shape's ids, edge order and endpoint order are\n"
    "random. Operations pick x and y uniformly among 1..n.\n";

[[noreturn]] void die(const std::string &msg) {
  std::fprintf(stderr, "gen: %s (try --help)\n", msg.c_str());
  std::exit(2);
}

// --- randomness -----------------------------------------------------------

uint64_t splitmix64(uint64_t &s) {
  uint64_t z = (s += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// xoshiro256**: fast, and plenty for test data.
struct Rng {
  uint64_t s[4];
  explicit Rng(uint64_t &seeder) {
    for (uint64_t &w : s) w = splitmix64(seeder);
  }
  static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t next() {
    const uint64_t r = rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return r;
  }
  // Uniform in [0, bound), bound >= 1 (Lemire's multiply-and-reject, no bias).
  uint64_t below(uint64_t bound) {
    u128 p = static_cast<u128>(next()) * bound;
    uint64_t low = static_cast<uint64_t>(p);
    if (low < bound) {
      const uint64_t floor = (0 - bound) % bound;
      while (low < floor) {
        p = static_cast<u128>(next()) * bound;
        low = static_cast<uint64_t>(p);
      }
    }
    return static_cast<uint64_t>(p >> 64);
  }
  // Uniform in [0, span] where span may be 2^64-1.
  uint64_t upto(uint64_t span) { return span == UINT64_MAX ? next() : below(span + 1); }
};

// Two's-complement reinterpretation without relying on implementation-defined casts.
int64_t to_signed(uint64_t u) {
  return u <= static_cast<uint64_t>(INT64_MAX) ? static_cast<int64_t>(u)
                                               : -static_cast<int64_t>(~u) - 1;
}

int64_t uniform(Rng &rng, int64_t lo, int64_t hi) {
  const uint64_t base = static_cast<uint64_t>(lo);
  return to_signed(base + rng.upto(static_cast<uint64_t>(hi) - base));
}

template <class T>
void shuffle(Rng &rng, T *a, size_t len) {
  for (size_t i = len; i > 1; --i) std::swap(a[i - 1], a[rng.below(i)]);
}

// `count` distinct ascending values from [lo, lo+size-1], one per equal stratum,
// so no sort and no O(range) memory. size >= count >= 1, size <= 2^64.
std::vector<int64_t> stratified(Rng &rng, int64_t lo, u128 size, uint64_t count) {
  std::vector<int64_t> out(count);
  const u128 q = size / count;
  const uint64_t rem = static_cast<uint64_t>(size % count);
  const uint64_t base = static_cast<uint64_t>(lo);
  u128 start = 0;
  for (uint64_t i = 0; i < count; ++i) {
    const u128 end = (i + 1) * q + static_cast<u128>(rem) * (i + 1) / count;
    const u128 width = end - start;  // >= 1 because size >= count
    const uint64_t off = width > UINT64_MAX ? rng.next() : rng.below(static_cast<uint64_t>(width));
    out[i] = to_signed(base + static_cast<uint64_t>(start) + off);
    start = end;
  }
  return out;
}

// --- output ---------------------------------------------------------------

class Out {
 public:
  Out() : buf_(kCap) {}
  void room(size_t k) {
    if (len_ + k > kCap) flush();
  }
  void put(char c) { buf_[len_++] = c; }
  void digits(uint64_t v) {
    char tmp[24];
    char *e = tmp + sizeof tmp;
    char *p = e;
    while (v >= 100) {
      const unsigned d = static_cast<unsigned>(v % 100) * 2;
      v /= 100;
      *--p = kPairs[d + 1];
      *--p = kPairs[d];
    }
    if (v >= 10) {
      const unsigned d = static_cast<unsigned>(v) * 2;
      *--p = kPairs[d + 1];
      *--p = kPairs[d];
    } else {
      *--p = static_cast<char>('0' + v);
    }
    std::memcpy(&buf_[len_], p, static_cast<size_t>(e - p));
    len_ += static_cast<size_t>(e - p);
  }
  void flush() {
    if (len_ && std::fwrite(buf_.data(), 1, len_, stdout) != len_) {
      std::fprintf(stderr, "gen: write error\n");
      std::exit(1);
    }
    len_ = 0;
  }
  void finish() {
    flush();
    if (std::fflush(stdout) != 0) {
      std::fprintf(stderr, "gen: write error\n");
      std::exit(1);
    }
  }

 private:
  static constexpr size_t kCap = size_t{1} << 22;
  static constexpr const char *kPairs =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  std::vector<char> buf_;
  size_t len_ = 0;
};

// Writes numbers either plainly or wrapped in value-preserving noise. The noise has
// its own generator so a noisy run carries exactly the numbers of a plain run.
class Emitter {
 public:
  Emitter(Out &out, bool noise, uint64_t &seeder) : out_(out), noise_(noise), rng_(seeder) {}

  // `plain_sep` follows the number in plain mode; noise mode ignores it.
  void num(int64_t v, char plain_sep) {
    const bool neg = v < 0;
    const uint64_t mag = neg ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    out_.room(kMaxRun + 32);
    if (!noise_) {
      if (neg) out_.put('-');
      out_.digits(mag);
      out_.put(plain_sep);
      return;
    }
    // The reader consumes the one character ending the previous number, so that
    // character may be anything non-digit, '-' included: it never signs the next one.
    if (!first_) out_.put(rng_.below(8) == 0 ? '-' : noise_char());
    first_ = false;
    // A '-' in front of zero still reads as zero, so exercise that too.
    const bool minus = neg || (v == 0 && rng_.below(4) == 0);
    size_t len = run_length();
    if (minus && len == 0) len = 1 + rng_.below(3);
    char run[kMaxRun];
    for (size_t i = 0; i < len; ++i) run[i] = noise_char();
    if (minus) {
      const uint64_t dashes = rng_.below(4) == 0 ? 1 + rng_.below(3) : 1;
      for (uint64_t k = 0; k < dashes; ++k) run[rng_.below(len)] = '-';
    }
    for (size_t i = 0; i < len; ++i) out_.put(run[i]);
    out_.digits(mag);
  }

  void end() {
    if (noise_) {
      out_.room(kMaxRun + 4);
      out_.put(noise_char());
      const size_t len = run_length();
      for (size_t i = 0; i < len; ++i) out_.put(noise_char());
      out_.put('\n');
    }
  }

 private:
  static constexpr size_t kMaxRun = 64;

  size_t run_length() {
    const uint64_t r = rng_.next();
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
        return 16 + (r >> 8) % (kMaxRun - 16);
    }
  }

  // Any byte except a digit or '-'.
  char noise_char() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static const char kPunct[] = "!\"#$%&'()*+,./:;<=>?@[\\]^_`{|}~";
    static const char kSpace[] = " \n\n\t\r ";
    const uint64_t r = rng_.next();
    const uint64_t h = r >> 8;
    unsigned c;
    switch (r & 15) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
        c = static_cast<unsigned char>(kLetters[h % (sizeof kLetters - 1)]);
        break;
      case 6:
      case 7:
      case 8:
        c = static_cast<unsigned char>(kPunct[h % (sizeof kPunct - 1)]);
        break;
      case 9:
      case 10:
        c = static_cast<unsigned char>(kSpace[h % (sizeof kSpace - 1)]);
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
    unsigned char b = static_cast<unsigned char>(c);
    char out;
    std::memcpy(&out, &b, 1);
    return out;
  }

  Out &out_;
  bool noise_;
  Rng rng_;
  bool first_ = true;
};

// --- options --------------------------------------------------------------

bool parse_u64(const char *s, uint64_t &out) {
  if (*s == '+') ++s;
  if (!*s) return false;
  uint64_t v = 0;
  for (; *s; ++s) {
    if (*s < '0' || *s > '9') return false;
    const unsigned d = static_cast<unsigned>(*s - '0');
    if (v > (UINT64_MAX - d) / 10) return false;
    v = v * 10 + d;
  }
  out = v;
  return true;
}

bool parse_i64(const char *s, int64_t &out) {
  const bool neg = *s == '-';
  uint64_t mag = 0;
  if ((neg && s[1] == '+') || !parse_u64(neg ? s + 1 : s, mag)) return false;
  const uint64_t lim = neg ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  if (mag > lim) return false;
  out = neg ? to_signed(0 - mag) : static_cast<int64_t>(mag);
  return true;
}

enum class Shape { Random, Path, Star, Caterpillar, Binary, Broom, Chains };

struct Options {
  int64_t n = 10, m = -1, t = 10;
  Shape shape = Shape::Random;
  int64_t vmin = -10, vmax = 10, zmin = -10, zmax = 10, wmin = 1, wmax = 1000000000;
  uint64_t seed = 1;
  int64_t mix = 10;
  bool mix_given = false, exact = false, ties = false, noise = false;
};

Options parse(int argc, char **argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    if (arg.compare(0, 2, "--") != 0) die("unexpected argument '" + arg + "'");
    const size_t eq = arg.find('=');
    const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
    const bool has_value = eq != std::string::npos;
    const std::string value = has_value ? arg.substr(eq + 1) : std::string();

    if (name == "noise" || name == "ties" || name == "exact-shape") {
      if (has_value) die("option --" + name + " takes no value");
      (name == "noise" ? o.noise : name == "ties" ? o.ties : o.exact) = true;
      continue;
    }
    if (!has_value) die("option --" + name + " needs a value (--" + name + "=...)");
    if (name == "shape") {
      static const struct {
        const char *name;
        Shape s;
      } kShapes[] = {{"random", Shape::Random}, {"path", Shape::Path},
                     {"star", Shape::Star},     {"caterpillar", Shape::Caterpillar},
                     {"binary", Shape::Binary}, {"broom", Shape::Broom},
                     {"chains", Shape::Chains}};
      bool found = false;
      for (const auto &k : kShapes) {
        if (value == k.name) {
          o.shape = k.s;
          found = true;
        }
      }
      if (!found) die("unknown shape '" + value + "'");
      continue;
    }
    if (name == "seed") {
      if (!parse_u64(value.c_str(), o.seed))
        die("--seed needs an unsigned 64-bit number, got '" + value + "'");
      continue;
    }
    int64_t *target = nullptr;
    if (name == "n")
      target = &o.n;
    else if (name == "m")
      target = &o.m;
    else if (name == "t")
      target = &o.t;
    else if (name == "vmin")
      target = &o.vmin;
    else if (name == "vmax")
      target = &o.vmax;
    else if (name == "zmin")
      target = &o.zmin;
    else if (name == "zmax")
      target = &o.zmax;
    else if (name == "wmin")
      target = &o.wmin;
    else if (name == "wmax")
      target = &o.wmax;
    else if (name == "mix") {
      target = &o.mix;
      o.mix_given = true;
    } else
      die("unknown option '--" + name + "'");
    if (!parse_i64(value.c_str(), *target))
      die("--" + name + " needs a signed 64-bit number, got '" + value + "'");
  }

  if (o.n < 1 || o.n > kMaxN) die("--n must be in 1..999999");
  if (o.m < 0) o.m = std::min<int64_t>(kMaxM, o.n - 1 + std::max<int64_t>(1, o.n / 2));
  if (o.m < o.n - 1)
    die("--m=" + std::to_string(o.m) + " is below n-1=" + std::to_string(o.n - 1) +
        ", the graph could not be connected");
  if (o.m > kMaxM) die("--m must be at most 999999");
  if (o.t < 0) die("--t must be >= 0");
  if (o.vmin > o.vmax) die("--vmin is above --vmax");
  if (o.zmin > o.zmax) die("--zmin is above --zmax");
  if (o.wmin > o.wmax) die("--wmin is above --wmax");
  if (o.mix < 0 || o.mix > 100) die("--mix must be in 0..100");
  if (o.exact) {
    if (o.mix_given && o.mix != 0) die("--exact-shape contradicts --mix=" + std::to_string(o.mix));
    o.mix = 0;
  }
  const u128 wrange =
      static_cast<u128>(static_cast<uint64_t>(o.wmax) - static_cast<uint64_t>(o.wmin)) + 1;
  if (!o.ties && wrange < static_cast<u128>(o.m))
    die("weight range holds fewer than m=" + std::to_string(o.m) +
        " distinct values; widen --wmin/--wmax or pass --ties");
  if (o.ties && o.mix == 0 && wrange == 1 && o.n > 1 && o.m > o.n - 1)
    die("an exact shape with extra edges needs at least two weight values");
  return o;
}

// --- shapes ---------------------------------------------------------------

// parent[i] for the shape on ids 0..n-1; parent[0] = -1 (the shape's root).
std::vector<int32_t> build_shape(const Options &o, Rng &rng) {
  const int32_t n = static_cast<int32_t>(o.n);
  std::vector<int32_t> parent(static_cast<size_t>(n), -1);
  switch (o.shape) {
    case Shape::Random:
      for (int32_t i = 1; i < n; ++i)
        parent[i] = static_cast<int32_t>(rng.below(static_cast<uint64_t>(i)));
      break;
    case Shape::Path:
      for (int32_t i = 1; i < n; ++i) parent[i] = i - 1;
      break;
    case Shape::Star:
      for (int32_t i = 1; i < n; ++i) parent[i] = 0;
      break;
    case Shape::Caterpillar: {
      const int32_t spine = std::max(1, (n + 1) / 2);
      for (int32_t i = 1; i < spine; ++i) parent[i] = i - 1;
      for (int32_t i = spine; i < n; ++i)
        parent[i] = static_cast<int32_t>(rng.below(static_cast<uint64_t>(spine)));
      break;
    }
    case Shape::Binary:
      for (int32_t i = 1; i < n; ++i) parent[i] = (i - 1) / 2;
      break;
    case Shape::Broom: {
      const int32_t handle = std::max(1, n / 2);
      for (int32_t i = 1; i < handle; ++i) parent[i] = i - 1;
      for (int32_t i = handle; i < n; ++i) parent[i] = handle - 1;
      break;
    }
    case Shape::Chains: {
      // Each piece of size s is a chain of about s/2 with two pieces of about s/4 hung
      // at 1/8 and 1/4 of the way down. Below either hook the chain still holds more
      // than s/4 vertices, so every hung piece is a light child and starts a new heavy
      // path; subtree sizes quarter at each hop.
      struct Piece {
        int32_t hook, size;
      };
      std::vector<Piece> todo{{-1, n}};
      int32_t next = 0;
      while (!todo.empty()) {
        const Piece p = todo.back();
        todo.pop_back();
        if (p.size <= 0) continue;
        const int32_t len = p.size <= 3 ? p.size : (p.size + 1) / 2;
        const int32_t first = next;
        for (int32_t k = 0; k < len; ++k, ++next) parent[next] = k == 0 ? p.hook : next - 1;
        const int32_t rest = p.size - len, a = (rest + 1) / 2, b = rest - a;
        int32_t at1 = len / 8, at2 = len / 4;
        if (at2 == at1 && len > 1) at2 = at1 + 1;
        todo.push_back({first + at1, a});
        todo.push_back({first + at2, b});
      }
      break;
    }
  }
  return parent;
}

struct Edge {
  uint32_t a, b;
  int64_t w;
};

// Weights ascending: distinct (stratified) or, with --ties, drawn with repeats
// from about m/3 levels and counted into order.
std::vector<int64_t> sorted_weights(const Options &o, Rng &rng) {
  const uint64_t m = static_cast<uint64_t>(o.m);
  const u128 range =
      static_cast<u128>(static_cast<uint64_t>(o.wmax) - static_cast<uint64_t>(o.wmin)) + 1;
  if (m == 0) return {};
  if (!o.ties) return stratified(rng, o.wmin, range, m);
  const uint64_t want = std::max<uint64_t>(1, m / 3);
  const uint64_t levels = range < want ? static_cast<uint64_t>(range) : want;
  const std::vector<int64_t> level = stratified(rng, o.wmin, range, levels);
  std::vector<uint32_t> count(levels, 0);
  for (uint64_t i = 0; i < m; ++i) ++count[rng.below(levels)];
  std::vector<int64_t> w;
  w.reserve(m);
  for (uint64_t l = 0; l < levels; ++l) w.insert(w.end(), count[l], level[l]);
  return w;
}

}  // namespace

int main(int argc, char **argv) {
  const Options o = parse(argc, argv);
  uint64_t seeder = o.seed;
  Rng rng(seeder);
  Out out;
  Emitter em(out, o.noise, seeder);  // seeded after rng, from the same splitmix stream

  const uint32_t n = static_cast<uint32_t>(o.n);
  const size_t m = static_cast<size_t>(o.m);
  const size_t tree = n - 1, extra = m - tree;

  const std::vector<int32_t> parent = build_shape(o, rng);
  std::vector<uint32_t> label(n);
  for (uint32_t i = 0; i < n; ++i) label[i] = i + 1;
  shuffle(rng, label.data(), n);

  std::vector<Edge> edges(m);
  for (uint32_t i = 1; i < n; ++i) edges[i - 1] = {static_cast<uint32_t>(parent[i]), i, 0};
  for (size_t j = tree; j < m; ++j) {
    const uint64_t kind = rng.below(32);
    if (kind == 0 || n == 1) {
      const uint32_t a = static_cast<uint32_t>(rng.below(n));
      edges[j] = {a, a, 0};
    } else if (kind == 1) {
      edges[j] = edges[rng.below(tree)];
    } else {
      edges[j] = {static_cast<uint32_t>(rng.below(n)), static_cast<uint32_t>(rng.below(n)), 0};
    }
  }

  // The first `light` edges (tree edges plus `mixed` extras, shuffled together) get the
  // lowest weights; the rest get the higher ones.
  const size_t mixed = (extra * static_cast<size_t>(o.mix) + 99) / 100;
  for (size_t k = 0; k < mixed; ++k)
    std::swap(edges[tree + k], edges[tree + k + rng.below(extra - k)]);
  const size_t light = tree + mixed;
  shuffle(rng, edges.data(), light);
  shuffle(rng, edges.data() + light, m - light);
  std::vector<int64_t> w = sorted_weights(o, rng);
  if (mixed == 0 && tree > 0 && light < m && w[light - 1] == w[light]) {
    // Ties across the boundary would let Kruskal pick an extra edge; pull the tree
    // side down (or push the extra side up if already at wmin) so the shape stays exact.
    const int64_t v = w[light - 1];
    if (v > o.wmin) {
      for (size_t i = light; i-- > 0 && w[i] == v;) w[i] = v - 1;
    } else {
      for (size_t i = light; i < m && w[i] == v; ++i) w[i] = v + 1;
    }
  }
  for (size_t j = 0; j < m; ++j) {
    edges[j].w = w[j];
    if (rng.next() >> 63) std::swap(edges[j].a, edges[j].b);
  }
  shuffle(rng, edges.data(), m);

  em.num(o.n, ' ');
  em.num(o.m, ' ');
  em.num(o.t, '\n');
  for (uint32_t i = 0; i < n; ++i) em.num(uniform(rng, o.vmin, o.vmax), i + 1 < n ? ' ' : '\n');
  for (const Edge &e : edges) {
    em.num(label[e.a], ' ');
    em.num(label[e.b], ' ');
    em.num(e.w, '\n');
  }
  for (int64_t q = 0; q < o.t; ++q) {
    em.num(1 + static_cast<int64_t>(rng.below(n)), ' ');
    em.num(1 + static_cast<int64_t>(rng.below(n)), ' ');
    em.num(uniform(rng, o.zmin, o.zmax), '\n');
  }
  em.end();
  out.finish();
  return 0;
}
