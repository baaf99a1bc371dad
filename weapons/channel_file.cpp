#include "weapons/channel_file.hpp"

namespace murvo {

ChannelFile::ChannelFile(ChannelTable& channels, ByteView name, int channel)
    : channels_(channels), channel_(channel) {
  channels_.OpenBinary(name, channel_);
}

ChannelFile::~ChannelFile() {
  if (!open_) return;
  // An exception leaving a destructor would terminate the program.
  try {
    channels_.CloseChannel(channel_);
  } catch (...) {
    // Already on a failure's way out; the first failure is the one to report.
  }
}

void ChannelFile::Close() {
  // Cleared first, so a throwing CloseChannel is not repeated by the destructor.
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
  // A read that finds its byte moves the position behind it; one past the end leaves the
  // position where it began.
  char probe = 0;
  channels_.ReadAt(channel_, position, std::span<char>(&probe, 1));
  return channels_.CurrentPosition(channel_) == std::int64_t{position} + 1;
}

}  // namespace murvo
