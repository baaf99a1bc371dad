/*
 * Gives each patch test its own temporary directory as the current one, so that the plain names an
 * action opens resolve there, and undoes this when the test ends; the file helpers go through
 * dir_.
 */
#include "patches/patch_test_rig.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

namespace murvo {

PatchTest::PatchTest() {
  std::string pattern = (std::filesystem::temp_directory_path() / "murvo-patch-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so it needs the string's own writable buffer.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  previous_dir_ = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  console_.MoveCursor(10, 3);  // where the main menu leaves the cursor for an action
}

PatchTest::~PatchTest() {
  // Channels close before their directory goes; the error code keeps a failed removal from
  // throwing in the destructor.
  channels_.CloseAll();
  std::filesystem::current_path(previous_dir_);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void PatchTest::MakeFile(const std::string& name, ByteView bytes) const {
  std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ByteString PatchTest::FileBytes(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  return ByteString(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool PatchTest::Exists(const std::string& name) const {
  return std::filesystem::exists(dir_ / name);
}

std::vector<std::string> PatchTest::Entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; sorting makes the lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

std::string PatchTest::Row(int row) const {
  return testing::RowText(console_.screen(), row);
}

}  // namespace murvo
