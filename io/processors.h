// How many processors this process may use, and starting the threads that run on them.
#pragma once

#include <pthread.h>

// The processors its affinity allows, or those online where affinity cannot be read; at least 1.
int usable_processors();

// Starts body(argument) on a thread of its own with a small stack: the solver's threads need a
// few kilobytes, and an address-space limit counts the default 8 MiB of each. False when no
// thread can be had.
bool start_thread(pthread_t &thread, void *(*body)(void *), void *argument);
