// Loading the largest weapon table a field description file can announce: 254 fields of
// 40 weapons, each value its own positioned read, as "Edit weapons" does on every visit.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "fileio/channel_file.hpp"
#include "fileio/test_files.hpp"
#include "weapons/files/field_table.hpp"
#include "weapons/files/test_fixtures.hpp"
#include "weapons/files/weapon_table.hpp"

namespace murvo {
namespace {

constexpr int kFields = kMostFields;
constexpr std::size_t kExeSize = 300000;

std::vector<FieldDescriptor> FullFieldList() {
  std::vector<FieldDescriptor> fields;
  fields.reserve(kFields);
  const std::uint8_t sizes[] = {1, 2, 4, 14};
  for (int i = 0; i < kFields; ++i) {
    // Arrays of 40 values side by side, as a game keeps them, clear of the name records.
    fields.push_back({"Field " + std::to_string(i + 1), 120000 + 600 * i, sizes[i % 4]});
  }
  return fields;
}

class CountingFile final : public BinaryFile {
 public:
  explicit CountingFile(BinaryFile& inner) : inner_(inner) {}
  void ReadAt(std::int32_t position, std::span<char> buffer) override {
    ++positioned_reads;
    inner_.ReadAt(position, buffer);
  }
  void ReadNext(std::span<char> buffer) override { inner_.ReadNext(buffer); }
  void WriteAt(std::int32_t position, ByteView bytes) override { inner_.WriteAt(position, bytes); }
  bool HasByteAt(std::int32_t position) override { return inner_.HasByteAt(position); }

  std::int64_t positioned_reads = 0;

 private:
  BinaryFile& inner_;
};

// Both files on disk, read through the program's channels.
void BM_LoadTablesFromFiles(benchmark::State& state) {
  testing::ScratchDirectory scratch;
  const std::vector<FieldDescriptor> list = FullFieldList();
  testing::WriteWholeFile(ByteString(kFieldFileName), testing::FieldFileBytes(list));
  testing::WriteWholeFile(ByteString(kGameFileName), ByteString(kExeSize, '\x11'));
  ChannelTable channels;
  std::int64_t reads = 0;
  for (auto _ : state) {
    const FieldTable fields = LoadFieldTable(channels);
    ChannelFile exe(channels, kGameFileName, 1);
    CountingFile counted(exe);
    WeaponTable table = ReadWeaponTable(counted, fields);
    exe.Close();
    benchmark::DoNotOptimize(table);
    reads = counted.positioned_reads;
  }
  state.counters["positioned_reads"] = static_cast<double>(reads);
  state.counters["fields"] = kFields;
}
BENCHMARK(BM_LoadTablesFromFiles)->Unit(benchmark::kMillisecond);

// The same load from memory: what the decoding costs without the system calls.
void BM_LoadWeaponTableFromMemory(benchmark::State& state) {
  const std::vector<FieldDescriptor> list = FullFieldList();
  testing::CountingFile cfg(testing::FieldFileBytes(list));
  const FieldTable fields = ReadFieldTable(cfg);
  testing::CountingFile exe(ByteString(kExeSize, '\x11'));
  for (auto _ : state) {
    WeaponTable table = ReadWeaponTable(exe, fields);
    benchmark::DoNotOptimize(table);
  }
  state.counters["positioned_reads"] =
      static_cast<double>(exe.positioned_reads()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoadWeaponTableFromMemory)->Unit(benchmark::kMicrosecond);

// The whole of what "Edit weapons" reads, through the program's own loaders.
void BM_LoadFieldAndWeaponTables(benchmark::State& state) {
  testing::ScratchDirectory scratch;
  const std::vector<FieldDescriptor> list = FullFieldList();
  testing::WriteWholeFile(ByteString(kFieldFileName), testing::FieldFileBytes(list));
  testing::WriteWholeFile(ByteString(kGameFileName), ByteString(kExeSize, '\x11'));
  ChannelTable channels;
  for (auto _ : state) {
    const FieldTable fields = LoadFieldTable(channels);
    WeaponTable table = LoadWeaponTable(channels, fields);
    benchmark::DoNotOptimize(table);
  }
  state.counters["fields"] = kFields;
}
BENCHMARK(BM_LoadFieldAndWeaponTables)->Unit(benchmark::kMillisecond);

int OpenOrThrow(const char* name) {
  const int fd = ::open(name, O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw std::runtime_error(std::string("cannot open ") + name);
  return fd;
}

// Counted so that the harness reports the number of calls this run made.
std::int64_t bare_preads = 0;

void PreadOrThrow(int fd, char* buffer, std::size_t count, off_t offset) {
  ++bare_preads;
  if (::pread(fd, buffer, count, offset) < 0) throw std::runtime_error("pread failed");
}

// The floor for the benchmark above: the same opens, the same pread calls at the same
// offsets in the same order, and the same closes, with nothing around them but a copy of
// each value into storage of its own.
void BM_BarePreads(benchmark::State& state) {
  testing::ScratchDirectory scratch;
  const std::vector<FieldDescriptor> list = FullFieldList();
  testing::WriteWholeFile(ByteString(kFieldFileName), testing::FieldFileBytes(list));
  testing::WriteWholeFile(ByteString(kGameFileName), ByteString(kExeSize, '\x11'));
  const std::string cfg_name(kFieldFileName);
  const std::string exe_name(kGameFileName);
  std::vector<char> values(static_cast<std::size_t>(kWeaponCount) * (kFields + 1) * 16);
  std::vector<char> names(static_cast<std::size_t>(kFields) * 256);
  std::vector<FieldDescriptor> fields(kFields);
  for (auto _ : state) {
    int fd = OpenOrThrow(cfg_name.c_str());
    char count = 0;
    PreadOrThrow(fd, &count, 1, 11);
    off_t at = 12;
    const int announced = static_cast<unsigned char>(count) - 1;
    for (int i = 0; i < announced; ++i) {
      char length = 0;
      PreadOrThrow(fd, &length, 1, at++);
      const auto name_size = static_cast<unsigned char>(length);
      char* name = &names[static_cast<std::size_t>(i) * 256];
      if (name_size > 0) PreadOrThrow(fd, name, name_size, at);
      at += name_size;
      PreadOrThrow(fd, reinterpret_cast<char*>(&fields[static_cast<std::size_t>(i)].offset), 4, at);
      at += 4;
      PreadOrThrow(fd, reinterpret_cast<char*>(&fields[static_cast<std::size_t>(i)].size), 1, at);
      at += 1;
    }
    ::close(fd);
    fd = OpenOrThrow(exe_name.c_str());
    char* out = values.data();
    for (int weapon = 1; weapon <= kWeaponCount; ++weapon) {
      for (int i = 0; i < announced; ++i) {
        const FieldDescriptor& field = fields[static_cast<std::size_t>(i)];
        PreadOrThrow(fd, out, field.size, weapon * field.size + field.offset - 1);
        out += 16;
      }
      PreadOrThrow(fd, out, kNameRecordSize, NameRecordPosition(weapon) - 1);
      out += 16;
    }
    ::close(fd);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.counters["preads"] =
      static_cast<double>(bare_preads) / static_cast<double>(state.iterations());
  bare_preads = 0;
  state.counters["fields"] = kFields;
}
BENCHMARK(BM_BarePreads)->Unit(benchmark::kMillisecond);

// Loading and applying with murvo.exe as large as a position can reach (a sparse 2 GiB
// file) and as small as a real one: 254 fields, half of them near the file's start and
// half near its end, where the sparse file's blocks lie far apart.
constexpr std::int64_t kSmallExeSize = 133542;
constexpr std::int64_t kLargeExeSize = std::int64_t{1} << 31;

std::vector<FieldDescriptor> FieldsAtBothEnds(std::int64_t file_size) {
  const std::uint8_t sizes[] = {1, 2, 4, 14};
  std::vector<FieldDescriptor> fields;
  std::int64_t low = 1000;
  // Below the name records in the small file, a few KiB short of the end in the large one.
  std::int64_t high = file_size == kSmallExeSize ? 112000 : file_size - 4096;
  for (int i = 0; i < kFields; ++i) {
    const std::uint8_t size = sizes[i % 4];
    const std::int64_t span = std::int64_t{kWeaponCount} * size;
    std::int64_t offset = 0;
    if (i % 2 == 0) {
      offset = low;
      low += span;
    } else {
      high -= span;
      offset = high - size;
    }
    fields.push_back({"Field " + std::to_string(i + 1), static_cast<std::int32_t>(offset), size});
  }
  if (low >= high) throw std::logic_error("the two halves of the fields overlap");
  return fields;
}

void BM_LoadAndApply(benchmark::State& state) {
  const std::int64_t file_size = state.range(0) == 0 ? kSmallExeSize : kLargeExeSize;
  testing::ScratchDirectory scratch;
  testing::WriteWholeFile(ByteString(kFieldFileName),
                          testing::FieldFileBytes(FieldsAtBothEnds(file_size)));
  testing::WriteWholeFile(ByteString(kGameFileName), ByteString(kSmallExeSize, '\x22'));
  if (::truncate(std::string(kGameFileName).c_str(), file_size) != 0) {
    state.SkipWithError("cannot grow murvo.exe");
    return;
  }
  ChannelTable channels;
  for (auto _ : state) {
    const FieldTable fields = LoadFieldTable(channels);
    WeaponTable table = LoadWeaponTable(channels, fields);
    ChannelFile exe(channels, kGameFileName, 1);
    if (!WriteWeaponTable(exe, fields, table)) {
      state.SkipWithError("murvo.exe does not hold every slot");
      return;
    }
    exe.Close();
  }
  state.counters["file_MiB"] = static_cast<double>(file_size) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadAndApply)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace murvo

BENCHMARK_MAIN();
