#include "fileio/channel_file.hpp"

namespace murvo {

ChannelFile::ChannelFile(ChannelTable& channels, ByteView name, int channel)
    : channels_(channels), channel_(channel) {
  channels_.OpenBinary(name, channel_);
}

ChannelFile::~ChannelFile() {
  if (!open_) return;
  try {
    channels_.CloseChannel(channel_);
  } catch (...) {
    // Already on a failure's way out; the first failure is the one to report.
  }
}

void ChannelFile::Close() {
  open_ = false;
  channels_.CloseChannel(channel_);
}

void ChannelFile::ReadAt(std::int32_t position, std::span<char> buffer) {
  channels_.ReadAt(channel_, position, buffer);
}

void ChannelFile::ReadNext(std::span<char> buffer) {
  channels_.ReadNext(channel_, buffer);
}

void ChannelFile::WriteAt(std::int32_t position, ByteView bytes) {
  channels_.WriteAt(channel_, position, bytes);
}

bool ChannelFile::HasByteAt(std::int32_t position) {
  return channels_.HasByteAt(channel_, position);
}

}  // namespace murvo
