// The processes a run leaves behind: children forked here are tracked, and anything else that has
// come to this process (an orphan it now reaps) is ended. Per sweep, a read of the kernel's list
// of each thread's children (else a scan of /proc reading the processes started since the run);
// none when this process has no child left.
#pragma once

#include <sys/types.h>

#include <mutex>

// Held while a child is started and tracked, so that no sweep meanwhile mistakes it for a
// leftover. The first hold makes this process the reaper of its runs' orphans.
std::unique_lock<std::mutex> hold_tracking();

// Counts `child` as one of this process's own runs until forget_child(); under hold_tracking().
void track_child(pid_t child);

// The child has been reaped: a later process with its number is no run of ours.
void forget_child(pid_t child);

// Kills and reaps every child of this process started since the run `run` (numbered from it on,
// or any once the numbers have wrapped) that is not a run still tracked: what the runs left
// behind that escaped their process groups, and has come here as its parents died.
void end_leftovers(pid_t run);
