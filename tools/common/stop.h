// A stop by SIGINT, SIGTERM or SIGHUP for the tools that run programs: every running child's
// process group ended, the tool's own "on stop" work done, every scratch folder removed, and
// the tool then ended by the signal itself. A thread of its own, woken through a pipe.
#pragma once

#include <functional>

// Catches the stop signals, except those this process ignores (nohup's SIGHUP stays ignored)
// and those a handler of the tool's own already takes. Idempotent and safe from any thread;
// run_child (tools/common/process.h) calls it before its first child, so a tool that runs
// programs needs to call it only to be covered before that.
//
// A stop, in order: the handler kills every running child's process group at once; the stop's
// thread then waits (up to a few seconds) until each run has been reaped with whatever it left
// behind, runs the on_stop work, removes every ScratchFolder (tools/common/scratch.h) whatever
// modes the runs left in it, and raises the signal with its default action. From the stop on,
// run_child and ScratchFolder never return: a run the stop ended gives no result to report,
// and no new run or folder is made.
void catch_stops();

// Whether a stop caught here has begun; async-signal-safe. (A tool with a handler of its own
// that calls stop_children() gets its runs back, killed, and ends them itself.)
bool stop_underway();

// Adds `work` to what a stop does, after every run has ended and before the scratch folders are
// removed (so it may still read them); works run in the order they were added, once, and stay
// for the life of the process. A work runs on the stop's thread while the tool's other threads
// go on (those in run_child or making a ScratchFolder wait there for the end), so it locks what
// it shares with them; it runs no child and throws nothing. Shrink writes its best case here.
// Catches the stops as catch_stops() does.
void on_stop(std::function<void()> work);
