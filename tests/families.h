// Generator option families shared by the differential tests and the stress sweep: the tree
// shapes, and value ranges with whether they can wrap. Header only, a few constant tables.
#pragma once

#include <string>
#include <vector>

inline const char *const shapes[] = {"random", "path",  "star",  "caterpillar",
                                     "binary", "broom", "chains"};

struct Family {
  const char *name;
  std::string options;  // generator options besides shape, n and seed
  bool wraps;           // values or sums may pass the 64-bit limits: only the model can tell
  std::vector<int> sizes;
  int seeds;
};

inline const std::vector<Family> families = {
    {"moderate values",
     "--t=60 --vmin=-1000000000 --vmax=1000000000 --zmin=-1000000 --zmax=1000000",
     false,
     {1, 2, 3, 5, 8, 13, 31, 60},
     4},
    {"values below the sentinel",
     "--t=40 --vmin=-4000000000 --vmax=-2000000000 "
     "--zmin=-100000000 --zmax=100000000",
     false,
     {1, 2, 7, 40},
     3},
    {"equal weights, separator noise",
     "--t=40 --ties --wmin=-3 --wmax=3 --noise",
     false,
     {1, 4, 17, 50},
     3},
    {"values just inside the fast regime's bound",
     "--t=60 --vmin=-2305843009213000000 --vmax=2305843009213000000 --zmin=-1000 --zmax=1000",
     false,
     {1, 2, 9, 33, 60},
     3},
    {"values at the 64-bit limits",
     "--t=60 --vmin=-9223372036854775808 "
     "--vmax=9223372036854775807 --zmin=-9223372036854775808 --zmax=9223372036854775807",
     true,
     {1, 2, 5, 23, 60},
     4},
    {"values near the top, small amounts",
     "--t=60 --vmin=9223372036854000000 "
     "--vmax=9223372036854775807 --zmin=-1000 --zmax=1000000",
     true,
     {1, 3, 12, 45},
     3},
};
