#pragma once
// Reasons that not every platform has an errno value for: Linux names a drive without a disk
// and a disk it cannot read, Windows names them in its own numbers and translates them to
// these, macOS has neither. Where the platform lacks one, it is a number that no call
// returns, so the failure table can hold its row everywhere.

namespace murvo {

extern const int kErrnoNoMedium;     // no disk in the drive
extern const int kErrnoWrongMedium;  // a disk the drive cannot read
extern const int kErrnoQuota;        // the user's share of the disk is used up

}  // namespace murvo
