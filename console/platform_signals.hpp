#pragma once
// Signals from outside the program. A handler only records what arrived; the devices look at
// the record whenever they wait, so that a stop unwinds through the program's one top-level
// handler instead of ending the process in the middle of a screen.
#include <chrono>

#include "console/key_string.hpp"

namespace murvo {

// SIGINT becomes Ctrl-Break; SIGTERM and SIGHUP ask the program to stop. Safe to call again.
void InstallSignalHandlers();

// The pending stop signal's number, or 0. It stays pending: a stop is not undone.
int PendingStopSignal();
// Throws SignalStop when a stop signal has arrived.
void ThrowIfStopSignal();
// True once for every SIGINT that arrived (several close together count once).
bool TakeInterrupt();
// What every wait for keys looks at first: throws SignalStop when a stop has arrived; true,
// with `key` set to Ctrl-Break, when a SIGINT has.
bool TakeSignalKey(Key& key);
// Becomes readable whenever a signal has arrived, for waits that poll a descriptor.
int SignalWakeDescriptor();
// Drains the wake descriptor after the flags have been looked at.
void DrainSignalWake();

// Sleeps for `duration` in short slices, throwing SignalStop as soon as a stop arrives.
void SleepNoticingSignals(std::chrono::nanoseconds duration);

// For tests: forgets every signal that arrived.
void ResetSignalsForTesting();

}  // namespace murvo
