// Where each operation's x and y go, as --ops asks: uniform, far apart, or one vertex. Constant
// time an operation, but for the far ends (see long_paths.h).
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "tools/gen/long_paths.h"
#include "tools/gen/options.h"
#include "tools/gen/random.h"

class Endpoints {
 public:
  // `parent` and `label` as for LongPaths; they must outlive the object.
  Endpoints(Placement placement, const std::vector<std::int32_t> &parent,
            const std::vector<std::uint32_t> &label);
  // x and y of the next operation, as vertex numbers.
  std::pair<std::uint32_t, std::uint32_t> draw(Rng &rng) const;

 private:
  Placement placement;
  const std::vector<std::uint32_t> &label;
  std::optional<LongPaths> long_paths;
};
