// Shrink's stop on Ctrl-C, SIGTERM or SIGHUP: the handler ends every running child's process
// group and notes the signal; the search sees the note, the smallest case so far is written,
// the scratch folders go with their owners, and the process then ends by that signal.
// Constant time.
#pragma once

// Installs the handler for SIGINT, SIGTERM and SIGHUP.
void stop_on_signals();

// The signal that asked for the stop, or 0.
int stop_signal();

// Ends this process by the signal that asked for the stop, as if it had not been caught; returns
// when there was none.
void end_by_stop_signal();
