#pragma once
// The one lock that every writer of a game file takes, the editor and murvoed-tool alike: a
// write lock on the whole file, so that a change made between another writer's read and its
// write is never lost. Advisory, as every Unix file lock: it guards against the programs
// that take it.
//
// The editor's lock belongs to the process (a POSIX record lock), so that one file open on
// two of its channels never waits for itself; the tool's belongs to the open file (an open
// file description lock), so that two tools, or two opens in one tool, exclude each other.
// The two kinds conflict with each other, so the editor and the tool exclude each other too.
namespace murvo {

enum class LockOwner { kProcess, kOpenFile };

enum class LockWait { kWait, kDoNotWait };

// 0 when the lock is held, else the errno: EAGAIN (or EACCES) when another holds it and
// kDoNotWait was asked, ENOLCK, EINVAL or EOPNOTSUPP where the file system has no locks.
// A signal does not end the wait.
int LockForWriting(int fd, LockOwner owner, LockWait wait);

// Whether the errno of LockForWriting says that another holds the lock.
bool IsHeldByAnother(int error_number);

// Whether the errno of LockForWriting says that this file cannot be locked at all.
bool LocksAreUnsupported(int error_number);

}  // namespace murvo
