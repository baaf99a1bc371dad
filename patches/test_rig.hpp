#pragma once
// Test support for the patch tests: a scratch directory per test, and a console driven by a
// key script with the channels the actions open.
#include <gtest/gtest.h>

#include <string>

#include "console/console.hpp"
#include "console/test_devices.hpp"
#include "fileio/byte_string.hpp"
#include "fileio/channels.hpp"
#include "fileio/test_files.hpp"

namespace murvo::testing {

class PatchTest : public TempDirTest {
 public:
  ~PatchTest() override;

 protected:
  PatchTest();

  // The screen row as text, trailing blanks dropped.
  std::string Row(int row) const;

  ScriptedKeys keys_;
  RecordingDisplay display_;
  Console console_{keys_, display_};
  ChannelTable channels_;
};

}  // namespace murvo::testing
