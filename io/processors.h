// How many processors this process may use, and starting the threads that run on them.
#pragma once

#include <pthread.h>

#include <functional>

// The processors its affinity allows, or those online where affinity cannot be read; at least 1.
int usable_processors();

// The threads a solve may run, its own included; 0 (the default) fits the processors the
// process may use. The command line sets it.
extern int thread_limit;

// The threads a solve runs, its own included: thread_limit, or the processors it may use.
int solve_threads();

// Starts body(argument) on a thread of its own with a small stack: the solver's threads need a
// few kilobytes, and an address-space limit counts the default 8 MiB of each. False when no
// thread can be had.
bool start_thread(pthread_t &thread, void *(*body)(void *), void *argument);

// Runs body(0) to body(count - 1) at once (count at most 16), each on a thread of its own, the
// caller's taking 0 and those no thread can be had for; returns when all are done.
void run_in_parallel(int count, const std::function<void(int)> &body);
