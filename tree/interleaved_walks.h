// Many walks through a table at once, each a step per turn: a walk's next load waits for the one
// before it, but the other walks' steps fill the wait, so the loads of all of them overlap.
// Costs a few registers per walk and no memory.
#pragma once

// Runs walks `lanes` at a time until none is left. start(walk) sets up the next walk and returns
// false when there is none; step(walk) advances one and returns false once it has ended. A step
// should prefetch what its walk's next step loads.
template <typename Walk, typename Start, typename Step>
void walk_interleaved(Start start, Step step) {
  constexpr int lanes = 16;
  Walk walks[lanes];
  int active = 0;
  while (active < lanes && start(walks[active])) ++active;
  while (active > 0)
    for (int i = 0; i < active;)
      if (step(walks[i]) || start(walks[i]))
        ++i;
      else
        walks[i] = walks[--active];
}
