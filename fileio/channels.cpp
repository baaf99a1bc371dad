#include "fileio/channels.hpp"

#include <algorithm>
#include <cerrno>
#include <new>

#include "fileio/backup_copy.hpp"
#include "fileio/errno_failures.hpp"
#include "fileio/failure.hpp"
#include "fileio/file_positions.hpp"
#include "fileio/little_endian.hpp"
#include "fileio/name_resolution.hpp"
#include "fileio/positioned_io.hpp"
#include "fileio/system_files.hpp"

namespace murvo {

namespace {

bool IsChannelNumber(int channel) {
  return channel >= ChannelTable::kFirstChannel && channel <= ChannelTable::kLastChannel;
}

// The check comes before the subtraction, so position 1 gives offset 0 and INT32_MIN is refused
// before it could overflow.
std::int32_t OffsetOfPosition(std::int32_t position, SourcePlace where) {
  CheckFilePosition(position, where);
  return position - 1;
}

// The errno of a flush that failed, or 0. Special files that cannot be flushed (EINVAL,
// EROFS) have nothing waiting in memory, so that is no failure.
int Flush(int fd) {
  const int error = FlushToDisk(fd);
  return error == EINVAL || error == EROFS ? 0 : error;
}

}  // namespace

ChannelTable::ChannelTable() = default;

void ChannelTable::BackUpBeforeFirstWrite(const BackupChoice& choice) {
  backups_ = choice;
}

// A destructor must not throw, so the result of the flush is dropped. Call CloseAll first when a
// failure to store the bytes has to be noticed.
ChannelTable::~ChannelTable() {
  for (std::optional<Channel>& open : channels_) {
    if (open && open->written) Flush(open->file.fd.get());
    open.reset();
  }
}

void ChannelTable::OpenBinary(ByteView name, int channel, Where where) {
  if (name.empty()) StopWithError(failure::kBadFileNameOrNumber, where);
  try {
    const std::string path = ResolveFileName(name, where);
    if (!IsChannelNumber(channel)) StopWithError(failure::kBadFileNameOrNumber, where);
    if (channels_[channel]) StopWithError(failure::kFileAlreadyOpen, where);
    const bool existed = PathLeadsSomewhere(path);
    channels_[channel].emplace(Channel{OpenForByteAccess(path, where), 0, false, path, existed});
  } catch (const std::bad_alloc&) {
    StopWithError(failure::kOutOfMemory, where);
  }
}

ChannelTable::Channel& ChannelTable::OpenChannel(int channel, Where where) {
  if (!IsOpen(channel)) StopWithError(failure::kBadFileNameOrNumber, where);
  return *channels_[channel];
}

void ChannelTable::ReadAt(int channel, std::int32_t position, std::span<char> buffer, Where where) {
  const std::int32_t offset = OffsetOfPosition(position, where);
  Channel& open = OpenChannel(channel, where);
  if (buffer.empty()) return;
  // Set before the transfer is tried, so a read that fails still leaves the channel at the named
  // position.
  open.offset = offset;
  Read(open, buffer, where);
}

void ChannelTable::ReadNext(int channel, std::span<char> buffer, Where where) {
  Channel& open = OpenChannel(channel, where);
  if (buffer.empty()) return;
  Read(open, buffer, where);
}

void ChannelTable::WriteAt(int channel, std::int32_t position, ByteView bytes, Where where) {
  const std::int32_t offset = OffsetOfPosition(position, where);
  Channel& open = OpenChannel(channel, where);
  if (bytes.empty()) return;
  open.offset = offset;
  Write(open, bytes, where);
}

void ChannelTable::WriteInt16LeAt(int channel, std::int32_t position, std::int16_t value,
                                  Where where) {
  WriteAt(channel, position, EncodeLittleEndian(value, 2), where);
}

void ChannelTable::WriteNext(int channel, ByteView bytes, Where where) {
  Channel& open = OpenChannel(channel, where);
  if (bytes.empty()) return;
  Write(open, bytes, where);
}

void ChannelTable::WriteInt16LeNext(int channel, std::int16_t value, Where where) {
  WriteNext(channel, EncodeLittleEndian(value, 2), where);
}

void ChannelTable::Read(Channel& open, std::span<char> buffer, Where where) {
  // Widened to 64 bits because the offset can be 2147483647 after a write up to the last position,
  // and adding 1 would overflow 32 bits.
  CheckTransferEnd(std::int64_t{open.offset} + 1, buffer.size(), where);
  if (open.file.access == FileAccess::kWriteOnly) {
    StopWithError(failure::kPathFileAccessError, where);
  }
  const TransferResult result = ReadAtOffset(open.file.fd.get(), buffer, open.offset);
  if (result.error != 0) StopWithError(FailureForErrno(result.error, FileStep::kRead), where);
  // Reading 4 bytes at offset 8 of a 10-byte file gets 2; the other 2 become zero and the offset
  // moves to 10, not 12. HasByteAt relies on the offset counting only bytes really read.
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(result.done), buffer.end(), '\0');
  open.offset += static_cast<std::int32_t>(result.done);
}

void ChannelTable::Write(Channel& open, ByteView bytes, Where where) {
  CheckTransferEnd(std::int64_t{open.offset} + 1, bytes.size(), where);
  if (open.file.access == FileAccess::kReadOnly) StopWithError(open.file.write_refusal, where);
  if (backups_.kind != BackupKind::kNone && !open.written) BackUp(open, where);
  const TransferResult result = WriteAtOffset(open.file.fd.get(), bytes, open.offset);
  if (result.done > 0) open.written = true;
  if (result.error != 0) StopWithError(FailureForErrno(result.error, FileStep::kWrite), where);
  open.offset += static_cast<std::int32_t>(bytes.size());
}

void ChannelTable::BackUp(Channel& open, Where where) {
  FileIdentity file;
  if (const int error = IdentifyOpenFile(open.file.fd.get(), file); error != 0) {
    StopWithError(FailureForErrno(error, FileStep::kWrite), where);
  }
  if (std::find(written_files_.begin(), written_files_.end(), file) != written_files_.end()) return;
  // A file the open created holds nothing to keep.
  if (open.existed) {
    // Read through the channel's own descriptor where it reads: the lock stays held.
    const int readable = open.file.access == FileAccess::kReadWrite ? open.file.fd.get() : -1;
    const BackupOutcome outcome = MakeBackup(backups_, open.path, readable);
    if (outcome.error != 0) StopWithError(FailureForErrno(outcome.error, FileStep::kWrite), where);
  }
  written_files_.push_back(file);
}

void ChannelTable::CloseChannel(int channel, Where where) {
  if (!IsOpen(channel)) return;
  // The channel is emptied before anything can fail. Flush and close then both run before either
  // error is reported, so a failed flush does not keep the descriptor open; if both fail, the
  // flush error is the one reported.
  Channel closing = std::move(*channels_[channel]);
  channels_[channel].reset();
  const int flush_error = closing.written ? Flush(closing.file.fd.get()) : 0;
  const int close_error = closing.file.fd.Close();
  if (flush_error != 0) StopWithError(FailureForErrno(flush_error, FileStep::kFlush), where);
  if (close_error != 0) StopWithError(FailureForErrno(close_error, FileStep::kClose), where);
}

void ChannelTable::CloseAll(Where where) {
  std::optional<RunTimeFailure> first_failure;
  // Channels close in ascending order, so the failure kept is that of the lowest-numbered channel
  // that failed.
  for (int channel = kFirstChannel; channel <= kLastChannel; ++channel) {
    try {
      CloseChannel(channel, where);
    } catch (const RunTimeFailure& failure) {
      if (!first_failure) first_failure = failure;
    }
  }
  if (first_failure) throw *first_failure;
}

bool ChannelTable::IsOpen(int channel) const {
  return IsChannelNumber(channel) && channels_[channel].has_value();
}

int ChannelTable::OpenCount() const {
  int count = 0;
  for (const std::optional<Channel>& open : channels_) count += open.has_value() ? 1 : 0;
  return count;
}

std::int64_t ChannelTable::CurrentPosition(int channel) const {
  return IsOpen(channel) ? std::int64_t{channels_[channel]->offset} + 1 : 0;
}

// In a 10-byte file, position 10 moves the channel to 11 and gives true, while position 11 leaves
// it at 11 and gives false. The channel's own position changes, so a ReadNext or WriteNext
// afterwards continues from here.
bool ChannelTable::HasByteAt(int channel, std::int32_t position, Where where) {
  char probe = 0;
  ReadAt(channel, position, std::span<char>(&probe, 1), where);
  return CurrentPosition(channel) == std::int64_t{position} + 1;
}

}  // namespace murvo
