// Starting the solver's threads: one at a time with a small stack, or a few at once on shares of
// one task.
#pragma once

#include <pthread.h>

#include <functional>

// Starts body(argument) on a thread of its own with a small stack: the solver's threads need a
// few kilobytes, and an address-space limit counts the default 8 MiB of each. False when no
// thread can be had.
bool start_thread(pthread_t &thread, void *(*body)(void *), void *argument);

// Runs body(0) to body(count - 1) at once (count at most 16), each on a thread of its own, the
// caller's taking 0 and those no thread can be had for; returns when all are done.
void run_in_parallel(int count, const std::function<void(int)> &body);
