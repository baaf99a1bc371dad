#pragma once
// Byte access to whole files on numbered channels, 1-based positions, nothing cached.
// No operation returns a failure: each one either succeeds or ends the program through
// StopWithError with the failure's number.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "fileio/backup_policy.hpp"
#include "fileio/byte_string.hpp"
#include "fileio/failure.hpp"
#include "fileio/open_file.hpp"
#include "fileio/system_files.hpp"

namespace murvo {

class ChannelTable {
 public:
  static constexpr int kFirstChannel = 1;
  static constexpr int kLastChannel = 255;

  ChannelTable();
  ~ChannelTable();  // closes whatever is still open, without reporting
  ChannelTable(const ChannelTable&) = delete;
  ChannelTable& operator=(const ChannelTable&) = delete;

  // From now on, the first write to each file that existed before it was opened is preceded
  // by the backup `choice` asks for, once for the table's lifetime (a run of the program),
  // however often the file is opened. A backup that cannot be made ends the program before
  // the write, as a failed write would.
  void BackUpBeforeFirstWrite(const BackupChoice& choice);

  using Where = SourcePlace;

  void OpenBinary(ByteView name, int channel, Where where = Where::current());
  // Fills the whole buffer; bytes past the end of the file read as zero.
  void ReadAt(int channel, std::int32_t position, std::span<char> buffer,
              Where where = Where::current());
  void ReadNext(int channel, std::span<char> buffer, Where where = Where::current());
  void WriteAt(int channel, std::int32_t position, ByteView bytes, Where where = Where::current());
  // A signed 16-bit number as two bytes, low byte first.
  void WriteInt16LeAt(int channel, std::int32_t position, std::int16_t value,
                      Where where = Where::current());
  void WriteNext(int channel, ByteView bytes, Where where = Where::current());
  void WriteInt16LeNext(int channel, std::int16_t value, Where where = Where::current());
  // Flushes a channel that was written to the disk before closing it, so that a failure
  // to store the bytes is reported rather than lost. The channel is free afterwards even
  // when the flush or the close fails.
  void CloseChannel(int channel, Where where = Where::current());
  // Closes every channel, then reports the first failure among them, if any.
  void CloseAll(Where where = Where::current());

  bool IsOpen(int channel) const;
  int OpenCount() const;
  // The 1-based current position of an open channel; 0 for a channel that is not open.
  std::int64_t CurrentPosition(int channel) const;
  // Whether the file open on the channel is long enough to have a byte at the position:
  // a one-byte read there moves the current position on only when the byte exists.
  bool HasByteAt(int channel, std::int32_t position, Where where = Where::current());

 private:
  struct Channel {
    OpenedFile file;
    std::int32_t offset = 0;  // 0-based: the current position minus 1
    bool written = false;
    std::string path;      // as resolved, for its backup
    bool existed = false;  // before the open, which creates a missing file
  };

  Channel& OpenChannel(int channel, Where where);
  void Read(Channel& open, std::span<char> buffer, Where where);
  void Write(Channel& open, ByteView bytes, Where where);
  void BackUp(Channel& open, Where where);

  std::array<std::optional<Channel>, kLastChannel + 1> channels_;  // index 0 is never used
  BackupChoice backups_;
  // The files whose first write this table has seen.
  std::vector<FileIdentity> written_files_;
};

}  // namespace murvo
