#include "cfgread/stop_handler.hpp"

#include <new>

#include "fileio/failure.hpp"

namespace murvo {

namespace {

void WriteReportLine(Console& console, const RunTimeFailure& stop) {
  console.WriteReport("\r\n");
  console.WriteReport(stop.what());
  console.WriteReport("\r\n");
}

// Closes every channel; a close that fails (a flush the disk refused) is reported too,
// because it means that bytes the user believes written may not be.
void CloseAfterStop(Console& console, const std::function<void()>& close_all_channels) {
  try {
    close_all_channels();
  } catch (const RunTimeFailure& close_failure) {
    // Every channel is released even when its close fails; the first failure is reported.
    WriteReportLine(console, close_failure);
  }
}

// Step 6 of the stop: only when nothing is redirected does a user sit in front of it.
void WaitForKeyIfInteractive(Console& console) {
  if (!console.IsInteractive()) return;
  console.WriteReport("\r\nHit any key to return to system");
  console.WaitForKeyAfterStop();
  console.WriteReport("\r\n");
}

int EndWithStop(Console& console, const std::function<void()>& close_all_channels, int status) {
  CloseAfterStop(console, close_all_channels);
  try {
    WaitForKeyIfInteractive(console);
  } catch (const SignalStop& signal) {
    console.Present();
    return ExitStatusForSignal(signal.signal_number());
  }
  console.Present();
  return status;
}

}  // namespace

int RunWithStopHandler(Console& console, const std::function<void()>& close_all_channels,
                       const MenuActions& actions) {
  try {
    try {
      try {
        RunMainMenu(console, actions);
      } catch (const std::bad_alloc&) {
        // Memory runs out only for absurd inputs; it ends the program like any other failure.
        StopWithError(failure::kOutOfMemory);
      }
    } catch (const QuitProgram&) {
      close_all_channels();
      console.SetCursorShape(CursorShape::kHidden);
      console.Present();
      return kExitNormal;
    }
  } catch (const RunTimeFailure& stop) {
    console.SetCursorShape(CursorShape::kHidden);
    WriteReportLine(console, stop);
    return EndWithStop(console, close_all_channels, kExitFailure);
  } catch (const BreakStop&) {
    console.SetCursorShape(CursorShape::kHidden);
    console.DiscardTypedKeys();
    console.Write("*Break*");
    return EndWithStop(console, close_all_channels, kExitBreak);
  } catch (const SignalStop& signal) {
    CloseAfterStop(console, close_all_channels);
    console.SetCursorShape(CursorShape::kHidden);
    console.Present();
    return ExitStatusForSignal(signal.signal_number());
  }
}

}  // namespace murvo
