#include "patches/test_rig.hpp"

namespace murvo::testing {

PatchTest::PatchTest() {
  console_.MoveCursor(10, 3);  // where the main menu leaves the cursor for an action
}

PatchTest::~PatchTest() {
  channels_.CloseAll();
}

std::string PatchTest::Row(int row) const {
  return RowText(console_.screen(), row);
}

}  // namespace murvo::testing
