#include "patches/blood_amount.hpp"

#include <cstdint>

#include "console/prompts.hpp"
#include "layouts/blood_amount_layout.hpp"

namespace murvo {

namespace {
constexpr int kDataChannel = 1;
}  // namespace

void ChangeBloodAmount(Console& console, ChannelTable& channels) {
  // Opened before the prompt on purpose: a missing murvo.dat is created even when the answer
  // is refused.
  channels.OpenBinary(kDataFileName, kDataChannel);
  const std::int16_t amount = PromptInteger(console, "Amount of blood (0 - 32767): ");
  if (amount < 0) {
    channels.CloseAll();
    console.PrintLine("Can't you read? It says 0 - 32767!");
    console.Pause(1);
    return;
  }
  channels.WriteInt16LeAt(kDataChannel, kBloodAmountPosition, amount);
  channels.CloseAll();
  console.PrintLine("Amount of blood changed");
  console.Pause(1);
}

}  // namespace murvo
