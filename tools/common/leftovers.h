// The processes a run leaves behind: children forked here are tracked, and anything else that has
// come to this process (an orphan it now reaps) is ended. A scan of /proc per sweep.
#pragma once

#include <sys/types.h>

// fork(), with the child counted as one of this process's own runs until forget_child(). The
// first call makes this process the reaper of its runs' orphans. -1 when fork() fails.
pid_t fork_tracked();

// The child has been reaped: a later process with its number is no run of ours.
void forget_child(pid_t child);

// Kills and reaps every child of this process that is not a run still tracked: what the runs
// left behind that escaped their process groups, and has come here as its parents died.
void end_leftovers();
