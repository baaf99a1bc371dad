#pragma once
// Signals from outside the program. A handler only records what arrived; the devices look at
// the record whenever they wait, so that a stop unwinds through the program's one top-level
// handler instead of ending the process in the middle of a screen.
#include <chrono>
#include <optional>

#include "console/key_string.hpp"

namespace murvo {

// SIGINT becomes Ctrl-Break; SIGTERM, SIGHUP and SIGQUIT ask the program to stop; SIGCONT
// (the modes a stop may have changed) and SIGWINCH (the window's size) are recorded for the
// terminal. Every one of them wakes a wait at once. SIGPIPE and SIGXFSZ are
// ignored, so that the write that would raise them fails instead. Safe to call again.
void InstallSignalHandlers();

// Throws SignalStop when a stop signal has arrived, or SignalStop(SIGPIPE) once the standard
// output's reader has gone.
void ThrowIfStopSignal();
// The standard output's reader has gone: the program stops at its next wait, as for a signal,
// and ends with the failure status (the caller checks OutputGone).
void RecordOutputGone();
bool OutputGone();
// True once after the process was continued (SIGCONT) after a stop.
bool TakeContinued();
// From here on SIGTSTP (kill -TSTP, or Ctrl-Z where the terminal makes signals) only asks
// to be stopped, like the other signals, so that the terminal can first be given back.
void CatchStopRequests();
// SIGTSTP stops the process at once again.
void StopAtStopRequests();
// True once after a SIGTSTP arrived.
bool TakeStopRequest();
// Stops the process as SIGTSTP's own action does, and returns when it is continued; at
// once where the process group has nobody to continue it and the system ignores the stop.
void StopAsAsked();
// True once after the terminal's window changed its size (SIGWINCH).
bool TakeResized();
// Sleeps until a signal arrives, `descriptor` (when not negative) is readable or has hung
// up, or `timeout` has passed (never without one). True when `descriptor` is ready. A
// signal that arrived before the call ends it at once: its handler has woken the pipe.
bool WaitForSignalOrInput(int descriptor, std::optional<std::chrono::milliseconds> timeout);
// What every wait for keys looks at first: throws SignalStop when a stop has arrived; true,
// with `key` set to Ctrl-Break, when a SIGINT has.
bool TakeSignalKey(Key& key);

// Sleeps for `duration`, throwing SignalStop as soon as a stop arrives.
void SleepNoticingSignals(std::chrono::nanoseconds duration);

// For tests: forgets every signal that arrived.
void ResetSignalsForTesting();

}  // namespace murvo
