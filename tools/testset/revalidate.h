// A change of the bounds a test set was built under: every test there is validated again under
// the new ones, so that all that no longer pass are named at once rather than the first the
// build would stop at. One validator run per test, and only when the bounds changed.
#pragma once

#include "tools/testset/make_test.h"

// Before a build: when the folder was last built under other bounds or allowed warnings, checks
// each test of `plan` that is there against the new ones; names each that fails on standard
// error and refuses the build (exit_bad_input) when any does.
void revalidate_on_new_bounds(const Plan &plan, const BuildSettings &settings);

// After a build: notes the bounds it was made under, for the next one.
void note_bounds(const BuildSettings &settings);
