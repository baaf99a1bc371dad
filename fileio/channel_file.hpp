#pragma once
// A file opened on a channel of the program's channel table for the length of one step.
#include "fileio/binary_file.hpp"
#include "fileio/channels.hpp"

namespace murvo {

class ChannelFile final : public BinaryFile {
 public:
  ChannelFile(ChannelTable& channels, ByteView name, int channel);
  // Closes a channel left open by a failure on the way out, without reporting; the normal
  // path closes with Close() so that a failing close is reported.
  ~ChannelFile() override;
  ChannelFile(const ChannelFile&) = delete;
  ChannelFile& operator=(const ChannelFile&) = delete;

  void Close();

  void ReadAt(std::int32_t position, std::span<char> buffer) override;
  void ReadNext(std::span<char> buffer) override;
  void WriteAt(std::int32_t position, ByteView bytes) override;
  bool HasByteAt(std::int32_t position) override;

 private:
  ChannelTable& channels_;
  int channel_;
  bool open_ = true;
};

}  // namespace murvo
