// The thread plan, decided here alone: how many threads a solve runs and whether its waiting
// threads may poll, from the processors it may use, how busy other work keeps them, and
// --threads. Reading /proc/stat costs a few tens of microseconds a call.
#pragma once

#include <chrono>
#include <cstdint>

// The processors its affinity allows, or those online where affinity cannot be read; at least 1.
int usable_processors();

// The threads a solve may run, its own included; 0 (the default) leaves it to the plan. The
// command line sets it.
extern int thread_limit;

// The most threads a solve runs unless told otherwise: past eight a batch's work per thread
// shrinks towards the cost of handing it on, and a solve of a million operations gained
// nothing more on a quiet 15-processor guest.
constexpr int most_default_threads = 8;
// Where the host was not seen to give a processor for each, a default solve runs on six at
// most: on a busy host, eight to fifteen threads of such a solve took two to three times as
// long as five to seven, the host taking their time back (more steal than busy time at eight).
constexpr int most_unproven_threads = 6;

// The threads each of `jobs` solves at once may run, so that together they stay within the
// usable processors: at least 1, at most most_unproven_threads (a batch's solves do not probe).
int threads_per_job(int jobs);

// Starts watching how busy the usable processors are; a solve of `operations` calls it as it
// starts reading, so that the plan sees the time the input takes. Where a default solve may run
// more than most_unproven_threads and has operations enough to pay for it, a thread for each
// processor more spins for 10 ms meanwhile, to see how much of them the host gives.
void start_watching(std::int64_t operations);

// The threads a solve runs, its own included: thread_limit, or else the usable processors that
// other work has left free since start_watching() (all of them before it, or after too short a
// time to tell), at least 1 and at most most_unproven_threads, or most_default_threads where the
// spinning threads got nearly all their processors' time.
int solve_threads();

// Whether solve_threads() would give a second thread, known without waiting for the probe: it
// decides only between six threads and eight.
bool second_thread_planned();

// How long a waiting thread polls before it sleeps, as the last solve_threads() planned: a while
// where the solve's threads fit the free processors, none where they outnumber them, since a
// poll then holds a processor that another of them needs.
std::chrono::microseconds wait_polling();
