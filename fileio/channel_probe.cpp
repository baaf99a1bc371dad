// Runs channel operations named on the command line and prints what happened, so that a
// test can run it under a fault injector and check the outcome from outside.
//   open:<name>:<channel>  readat:<channel>:<position>:<count>
//   writeat:<channel>:<position>:<text>  close:<channel>
// Prints "read <bytes>" for each read, "stop <number> <report>" for a failure, and finally
// "open <count>" after closing every channel the way the program's own end does.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/channels.hpp"
#include "fileio/failure.hpp"

namespace {

std::vector<std::string> SplitFields(std::string_view op) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  // The last field of a write is text and may hold colons of its own.
  while (fields.size() < 3) {
    const std::size_t colon = op.find(':', start);
    if (colon == std::string_view::npos) break;
    fields.emplace_back(op.substr(start, colon - start));
    start = colon + 1;
  }
  fields.emplace_back(op.substr(start));
  return fields;
}

void RunOperation(murvo::ChannelTable& channels, std::string_view op) {
  const std::vector<std::string> f = SplitFields(op);
  if (f[0] == "open" && f.size() == 3) {
    channels.OpenBinary(f[1], std::stoi(f[2]));
  } else if (f[0] == "readat" && f.size() == 4) {
    std::string buffer(std::stoul(f[3]), '\0');
    channels.ReadAt(std::stoi(f[1]), std::stoi(f[2]), buffer);
    std::printf("read %s\n", buffer.c_str());
  } else if (f[0] == "writeat" && f.size() == 4) {
    channels.WriteAt(std::stoi(f[1]), std::stoi(f[2]), f[3]);
  } else if (f[0] == "close" && f.size() == 2) {
    channels.CloseChannel(std::stoi(f[1]));
  } else {
    std::printf("unknown operation %.*s\n", static_cast<int>(op.size()), op.data());
  }
}

void PrintStop(const murvo::RunTimeFailure& stop) {
  std::printf("stop %d %s\n", stop.number(), stop.what());
}

}  // namespace

int main(int argc, char** argv) {
  murvo::ChannelTable channels;
  try {
    for (int i = 1; i < argc; ++i) RunOperation(channels, argv[i]);
  } catch (const murvo::RunTimeFailure& stop) {
    PrintStop(stop);
  }
  try {
    channels.CloseAll();
  } catch (const murvo::RunTimeFailure& stop) {
    PrintStop(stop);
  }
  std::printf("open %d\n", channels.OpenCount());
  return 0;
}
