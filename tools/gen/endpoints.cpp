// Uniform ends are drawn as vertex numbers straight away, as the generator always has; far ends
// are found on the shape's ids and then labelled.
#include "tools/gen/endpoints.h"

Endpoints::Endpoints(Placement chosen, const std::vector<std::int32_t> &parent,
                     const std::vector<std::uint32_t> &labels)
    : placement(chosen), label(labels) {
  if (placement == Placement::long_paths) long_paths.emplace(parent, label);
}

std::pair<std::uint32_t, std::uint32_t> Endpoints::draw(Rng &rng) const {
  if (long_paths) {
    const auto far = long_paths->draw(rng);
    return {label[far.first], label[far.second]};
  }
  const std::uint64_t vertices = label.size();
  const std::uint32_t x = 1 + static_cast<std::uint32_t>(rng.below(vertices));
  if (placement == Placement::point) return {x, x};
  return {x, 1 + static_cast<std::uint32_t>(rng.below(vertices))};
}
