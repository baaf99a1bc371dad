#pragma once
// What the patch tests share: a fresh current directory per test, and a console driven by a
// key script with the channels the actions open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/test_devices.hpp"
#include "fileio/byte_string.hpp"
#include "fileio/channels.hpp"

namespace murvo {

class PatchTest : public ::testing::Test {
 protected:
  PatchTest();
  ~PatchTest() override;

  void MakeFile(const std::string& name, ByteView bytes) const;
  ByteString FileBytes(const std::string& name) const;
  bool Exists(const std::string& name) const;
  std::vector<std::string> Entries() const;
  // The screen row as text, trailing blanks dropped.
  std::string Row(int row) const;

  std::filesystem::path dir_;
  std::filesystem::path previous_dir_;
  testing::ScriptedKeys keys_;
  testing::RecordingDisplay display_;
  Console console_{keys_, display_};
  ChannelTable channels_;
};

}  // namespace murvo
