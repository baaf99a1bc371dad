// Loading the largest weapon table a field description file can announce: 254 fields of
// 40 weapons, each value its own positioned read, as "Edit weapons" does on every visit.
#include <benchmark/benchmark.h>

#include <vector>

#include "weapons/channel_file.hpp"
#include "weapons/field_table.hpp"
#include "weapons/fixture_files.hpp"
#include "weapons/memory_file.hpp"
#include "weapons/weapon_table.hpp"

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
  testing::MemoryFile cfg(testing::FieldFileBytes(list));
  const FieldTable fields = ReadFieldTable(cfg);
  testing::MemoryFile exe(ByteString(kExeSize, '\x11'));
  for (auto _ : state) {
    WeaponTable table = ReadWeaponTable(exe, fields);
    benchmark::DoNotOptimize(table);
  }
  state.counters["positioned_reads"] =
      static_cast<double>(exe.positioned_reads()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoadWeaponTableFromMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace murvo

BENCHMARK_MAIN();
