// The thread plan, decided here alone: how many threads a solve runs and whether its waiting
// threads may poll, from the processors it may use, how busy other work keeps them, and
// --threads. Reading /proc/stat costs a few tens of microseconds a call.
#pragma once

#include <chrono>

// The processors its affinity allows, or those online where affinity cannot be read; at least 1.
int usable_processors();

// The threads a solve may run, its own included; 0 (the default) leaves it to the plan. The
// command line sets it.
extern int thread_limit;

// Starts watching how busy the usable processors are; a solve calls it as it starts reading, so
// that the plan sees the time the input takes.
void start_watching();

// The threads a solve runs, its own included: thread_limit, or else the usable processors that
// other work has left free since start_watching() (all of them before it, or after too short a
// time to tell), at least 1 and at most 6.
int solve_threads();

// How long a waiting thread polls before it sleeps, as the last solve_threads() planned: a while
// where the solve's threads fit the free processors, none where they outnumber them, since a
// poll then holds a processor that another of them needs.
std::chrono::microseconds wait_polling();
