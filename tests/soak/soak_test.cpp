// Random key sequences through the whole program (the real main menu, the real actions, real
// files in a scratch directory) against random small game files. Every run must end when its
// keys run out, and leave the files as only the actions may change them:
// - murvo.exe changes only in a weapons visit whose apply question was answered y or Y, and
//   then only inside the value slots, or in a palette change, and then only in the palette
//   block (positions 132775..133542), which then holds the palette file's colours;
// - murvo.dat changes only at positions 15-16;
// - murvoed.cfg and the palette files never change;
// - no file appears but murvo.dat (by the blood action) and murvoed.cfg and murvo.exe (by the
//   weapons editor), which the program creates when they are missing.
//
// Each run is reproducible from its seed, which every failure names. The first seed is fixed,
// so that a red run repeats; MURVO_SOAK_SEED and MURVO_SOAK_RUNS choose other seeds and
// counts, and MURVO_SOAK_SEED=random a new first seed each time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cfgread/main_menu.hpp"
#include "cfgread/stop_handler.hpp"
#include "console/console.hpp"
#include "console/test_devices.hpp"
#include "console/text_reader.hpp"
#include "fileio/channels.hpp"
#include "fileio/failure.hpp"
#include "fileio/memory_file.hpp"
#include "fileio/test_files.hpp"
#include "layouts/palette_block.hpp"
#include "patches/blood_amount.hpp"
#include "patches/palette_import.hpp"
#include "weapons/apply_question.hpp"
#include "weapons/files/field_table.hpp"
#include "weapons/files/value_codec.hpp"
#include "weapons/files/weapon_table.hpp"
#include "weapons/weapons_editor.hpp"

namespace murvo {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, ByteString>;
using Rng = std::mt19937_64;

constexpr std::size_t kMostKeys = 400;
constexpr std::int64_t kFirstPaletteByte = kPaletteBlockPosition;
constexpr std::int64_t kLastPaletteByte = kLastPaletteBlockPosition;
constexpr auto kLongestRun = std::chrono::seconds(20);

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 0) : fallback;
}

int Uniform(Rng& rng, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(rng);
}
bool Chance(Rng& rng, double p) {
  return std::bernoulli_distribution(p)(rng);
}
ByteString RandomBytes(Rng& rng, std::size_t count) {
  ByteString bytes(count, '\0');
  for (std::size_t i = 0; i < count; i += 8) {
    const std::uint64_t bits = rng();
    std::memcpy(bytes.data() + i, &bits, std::min<std::size_t>(8, count - i));
  }
  return bytes;
}

// A scratch directory, on a memory file system when there is one (the runs write and flush
// many small files), that is the current directory while it lives.
fs::path ScratchBase() {
  return fs::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                       : fs::temp_directory_path();
}

class Scratch {
 public:
  Scratch() : directory_(ScratchBase()), path_(directory_.path()) {}

  void Empty() const {
    for (const auto& entry : fs::directory_iterator(path_)) fs::remove_all(entry.path());
  }
  void Write(const Files& files) const {
    for (const auto& [name, bytes] : files) {
      testing::WriteWholeFile(path_ / name, bytes);
    }
  }
  Files Read() const {
    Files files;
    for (const auto& entry : fs::directory_iterator(path_)) {
      files[entry.path().filename().string()] = testing::ReadWholeFile(entry.path());
    }
    return files;
  }

 private:
  testing::ScratchDirectory directory_;
  const fs::path& path_;
};

// ---- the game files ----

void AppendEntry(ByteString& cfg, ByteView name, std::int32_t offset, std::uint8_t size) {
  cfg += AsChar(static_cast<std::uint8_t>(name.size()));
  cfg += name;
  cfg += EncodeLittleEndian(offset, 4);
  cfg += AsChar(size);
}

// Mostly fields whose slots lie inside the executable, with now and then one that does not,
// an odd count byte or a cut-off file.
ByteString RandomFieldFile(Rng& rng, std::int64_t game_size) {
  ByteString cfg = "MURVOED CFG";
  const int entries = Chance(rng, 0.05) ? Uniform(rng, 0, 255) : Uniform(rng, 0, 8);
  cfg += AsChar(static_cast<std::uint8_t>(Chance(rng, 0.05) ? Uniform(rng, 0, 255) : entries + 1));
  for (int i = 0; i < entries; ++i) {
    if (Chance(rng, 0.1)) {
      AppendEntry(cfg, "NAME", kNameRecordBase, static_cast<std::uint8_t>(kNameRecordSize));
      continue;
    }
    static constexpr std::uint8_t kSizes[] = {1, 1, 2, 2, 4, 4, 14, 0, 3, 5, 13, 30};
    const std::uint8_t size = Chance(rng, 0.03)
                                  ? static_cast<std::uint8_t>(Uniform(rng, 0, 255))
                                  : kSizes[Uniform(rng, 0, int(std::size(kSizes)) - 1)];
    const std::int64_t lowest = 1 - std::int64_t{size};
    const std::int64_t highest = game_size - 41 * std::int64_t{size} + 1;
    std::int32_t offset = 0;
    if (Chance(rng, 0.04) || highest < lowest) {
      offset = static_cast<std::int32_t>(rng());
    } else {
      offset = static_cast<std::int32_t>(
          std::uniform_int_distribution<std::int64_t>(lowest, highest)(rng));
    }
    ByteString name = "FIELD" + std::to_string(i + 1);
    if (Chance(rng, 0.1)) name = RandomBytes(rng, static_cast<std::size_t>(Uniform(rng, 0, 70)));
    AppendEntry(cfg, name, offset, size);
  }
  if (Chance(rng, 0.05)) cfg.resize(static_cast<std::size_t>(Uniform(rng, 0, int(cfg.size()))));
  return cfg;
}

std::int64_t RandomGameSize(Rng& rng) {
  switch (Uniform(rng, 0, 5)) {
    case 0:
      return Uniform(rng, 0, 4000);
    case 1:
      return Uniform(rng, 112000, 113000);  // around the end of the name records
    case 2:
      return Uniform(rng, 133000, kLastPaletteBlockPosition);  // around the block's end
    default:
      return Uniform(rng, kLastPaletteBlockPosition, 140000);
  }
}

struct Setup {
  Files files;
  std::vector<std::string> palette_names;
};

Setup RandomFiles(Rng& rng) {
  Setup setup;
  const std::int64_t game_size = RandomGameSize(rng);
  if (Chance(rng, 0.9)) setup.files["murvo.exe"] = RandomBytes(rng, std::size_t(game_size));
  if (Chance(rng, 0.9)) setup.files["murvoed.cfg"] = RandomFieldFile(rng, game_size);
  if (Chance(rng, 0.8)) {
    setup.files["murvo.dat"] = RandomBytes(rng, std::size_t(Uniform(rng, 0, 40)));
  }
  // A RIFF palette's entries run from position 25 to 1048.
  constexpr auto kPaletteFileSize = static_cast<std::size_t>(kLastPaletteEntryPosition);
  if (Chance(rng, 0.8))
    setup.files["pal.pal"] = RandomBytes(rng, kPaletteFileSize + std::size_t(Uniform(rng, 0, 50)));
  if (Chance(rng, 0.3))
    setup.files["short.pal"] =
        RandomBytes(rng, std::size_t(Uniform(rng, 0, kLastPaletteEntryPosition - 1)));
  setup.palette_names = {"pal.pal", "PAL.PAL", "short.pal", "none.pal", "murvo.exe", "murvoed.cfg"};
  return setup;
}

// ---- the keys ----

class KeyScript {
 public:
  explicit KeyScript(Rng& rng, const std::vector<std::string>& palette_names)
      : rng_(rng), palette_names_(palette_names) {}

  std::vector<Key> Make() {
    const auto length = static_cast<std::size_t>(Uniform(rng_, 1, int(kMostKeys)));
    while (keys_.size() < length) AddEpisode();
    keys_.resize(length);
    return std::move(keys_);
  }

 private:
  void Add(const KeyString& key) { keys_.push_back({key, false}); }
  void Text(std::string_view text) {
    for (char c : text) Add(KeyString(1, c));
  }
  void Answer(std::string_view text) {
    Text(text);
    Add(kKeyEnter);
  }

  const std::string& Pick(const std::vector<std::string>& texts) {
    return texts[std::size_t(Uniform(rng_, 0, int(texts.size()) - 1))];
  }

  // Episodes begin at a freshly drawn main menu, where every action returns; a run of random
  // keys in between leaves the next episode wherever it happens to land.
  void AddEpisode() {
    static const std::vector<std::string> kApplyAnswers = {"y", "Y", " y ", "\"y\"", "n", "yes"};
    static const std::vector<std::string> kValues = {"0",
                                                     "7",
                                                     "255",
                                                     "300",
                                                     "32767",
                                                     "-1",
                                                     "99999",
                                                     "2147483647",
                                                     "ABC",
                                                     "MURVO GUN",
                                                     "a very long weapon name",
                                                     "1.5",
                                                     "x,y"};
    switch (Uniform(rng_, 0, 9)) {
      case 0:
      case 1:
      case 2:
      case 3: {  // the weapons editor: move, change a few values, leave, answer
        Add(kKeyDown);
        Add(kKeyEnter);
        for (int change = Uniform(rng_, 0, 3); change > 0; --change) {
          for (int moves = Uniform(rng_, 0, 5); moves > 0; --moves) {
            Add(Chance(rng_, 0.7) ? kKeyDown : kKeyUp);
          }
          Add(kKeyEnter);  // the option list of the weapon under the pointer
          for (int moves = Uniform(rng_, 0, 8); moves > 0; --moves) {
            Add(Chance(rng_, 0.7) ? kKeyDown : kKeyUp);
          }
          Add(kKeyEnter);
          Answer(Pick(kValues));
          Add(kKeyEsc);
        }
        Add(kKeyEsc);
        Answer(Pick(kApplyAnswers));
        break;
      }
      case 4:
      case 5:  // the palette
        Add(kKeyDown);
        Add(kKeyDown);
        Add(kKeyEnter);
        Answer(Pick(palette_names_));
        break;
      case 6:  // the blood amount
        Add(kKeyEnter);
        Answer(std::to_string(Uniform(rng_, -5, 40000)));
        break;
      default:
        for (int n = Uniform(rng_, 1, 12); n > 0; --n) AddFragment();
        break;
    }
  }

  void AddFragment() {
    static const std::vector<std::string> kAnswers = {"y",   "Y",     "n", "N",  "yes",
                                                      " y ", "\"y\"", "",  "YY", "y,n"};
    static const std::vector<std::string> kNumbers = {
        "0",    "1",   "255",   "256", "-1",  "32767",      "32768",
        "&HFF", "1e3", "12 34", "2.5", "abc", "2147483647", "1,2"};
    switch (Uniform(rng_, 0, 19)) {
      case 0:
      case 1:
      case 2:
        Add(kKeyDown);
        break;
      case 3:
      case 4:
        Add(kKeyUp);
        break;
      case 5:
      case 6:
      case 7:
        Add(kKeyEnter);
        break;
      case 8:
        Add(kKeyEsc);
        break;
      case 9:  // leave the lists and answer the apply question
        Add(kKeyEsc);
        Answer(kAnswers[std::size_t(Uniform(rng_, 0, int(kAnswers.size()) - 1))]);
        break;
      case 10:
        Answer(kAnswers[std::size_t(Uniform(rng_, 0, int(kAnswers.size()) - 1))]);
        break;
      case 11:
      case 12:
        Answer(kNumbers[std::size_t(Uniform(rng_, 0, int(kNumbers.size()) - 1))]);
        break;
      case 13:
        Answer(palette_names_[std::size_t(Uniform(rng_, 0, int(palette_names_.size()) - 1))]);
        break;
      case 14: {  // printable text
        std::string text(std::size_t(Uniform(rng_, 0, 20)), ' ');
        for (char& c : text) c = static_cast<char>(Uniform(rng_, 32, 126));
        Answer(text);
        break;
      }
      case 15: {  // the line editor's keys
        static const std::uint8_t kScans[] = {scan::kLeft,     scan::kRight,     scan::kHome,
                                              scan::kEnd,      scan::kDel,       scan::kIns,
                                              scan::kCtrlLeft, scan::kCtrlRight, scan::kCtrlEnd};
        Add(ExtendedKey(kScans[Uniform(rng_, 0, int(std::size(kScans)) - 1)]));
        break;
      }
      case 16:
        Add(CharacterKey(static_cast<std::uint8_t>(Uniform(rng_, 1, 31))));
        break;
      case 17:
        Add(ExtendedKey(static_cast<std::uint8_t>(Uniform(rng_, 0, 255))));
        break;
      case 18:
        Add(CharacterKey(static_cast<std::uint8_t>(Uniform(rng_, 0, 255))));
        break;
      default:
        if (Chance(rng_, 0.2)) {
          keys_.push_back({{}, true});  // Ctrl-Break
        } else {
          Add(kKeyDown);
          Add(kKeyEnter);
        }
        break;
    }
  }

  Rng& rng_;
  const std::vector<std::string>& palette_names_;
  std::vector<Key> keys_;
};

// ---- what the program shows ----

// The answers given to a prompt in a stretch of the redirected output: the text behind each
// showing of the prompt up to the end of its line.
std::vector<ByteString> AnswersTo(ByteView stream, ByteView prompt) {
  std::vector<ByteString> answers;
  for (std::size_t at = stream.find(prompt); at != ByteView::npos;
       at = stream.find(prompt, at + 1)) {
    const std::size_t from = at + prompt.size();
    answers.emplace_back(stream.substr(from, stream.find("\r\n", from) - from));
  }
  return answers;
}

std::optional<ByteString> AcceptedText(ByteView line) {
  return ReadText(line);
}

bool AnsweredYes(ByteView stream) {
  for (const ByteString& answer : AnswersTo(stream, kApplyQuestion)) {
    if (const auto text = AcceptedText(answer); text && UpperCase(*text) == "Y") return true;
  }
  return false;
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// ---- the checks ----

// Positions (1-based) that differ between two images of a file, the longer one's tail too.
std::vector<std::int64_t> Changed(const ByteString& before, const ByteString& after) {
  std::vector<std::int64_t> changed;
  if (before == after) return changed;
  for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
    const bool differ = i >= before.size() || i >= after.size() || before[i] != after[i];
    if (differ) changed.push_back(static_cast<std::int64_t>(i) + 1);
  }
  return changed;
}

std::vector<bool> SlotMap(const ByteString& field_file, std::size_t game_size) {
  MemoryFile file(field_file);
  const FieldTable fields = ReadFieldTable(file);
  std::vector<bool> in_slot(game_size + 1, false);
  for (int weapon = 1; weapon <= kWeaponCount; ++weapon) {
    for (const FieldDescriptor& field : fields.fields) {
      const std::int64_t position = ValuePosition(field, weapon);
      for (std::int64_t p = position; p < position + field.size; ++p) {
        if (p >= 1 && p <= std::int64_t(game_size)) in_slot[std::size_t(p)] = true;
      }
    }
  }
  return in_slot;
}

ByteString Get(const Files& files, const std::string& name) {
  const auto it = files.find(name);
  return it == files.end() ? ByteString{} : it->second;
}

// How far the runs reached, so that a soak whose keys stopped reaching the writes shows it.
struct Reach {
  int runs = 0;
  int weapons_written = 0;
  int palettes_written = 0;
  int amounts_written = 0;
  int stops = 0;
};

class Soak {
 public:
  explicit Soak(const Scratch& scratch) : scratch_(scratch) {}
  const Reach& reach() const { return reach_; }

  void Run(std::uint64_t seed, bool keyboard) {
    SCOPED_TRACE("soak seed " + std::to_string(seed) +
                 (keyboard ? " (keyboard)" : " (redirected)"));
    Rng rng(seed);
    scratch_.Empty();
    const Setup setup = RandomFiles(rng);
    scratch_.Write(setup.files);
    initial_ = setup.files;
    current_ = initial_;
    ran_blood_ = ran_weapons_ = false;
    ++reach_.runs;

    testing::ScriptedKeys keys(keyboard);
    for (const Key& key : KeyScript(rng, setup.palette_names).Make()) {
      if (key.ctrl_break) {
        keys.Break();
      } else {
        keys.Type(key.text);
      }
    }
    testing::RecordingDisplay display(/*screen=*/false);
    Console console(keys, display);
    ChannelTable channels;
    WeaponsEditorState weapons_state;
    display_ = &display;

    const MenuActions actions{
        [&] { Step(Action::kBlood, [&] { ChangeBloodAmount(console, channels); }); },
        [&] { Step(Action::kWeapons, [&] { EditWeapons(console, channels, weapons_state); }); },
        [&] { Step(Action::kPalette, [&] { ChangePalette(console, channels); }); },
    };
    try {
      const int status = RunWithStopHandler(
          console, [&] { channels.CloseAll(); }, actions);
      EXPECT_TRUE(status == kExitNormal || status == kExitFailure || status == kExitBreak)
          << status;
      if (status != kExitNormal) ++reach_.stops;
    } catch (const testing::ScriptExhausted&) {
      // The keys ran out while the program waited for one (the action's files were checked on
      // the way out): the run ends here.
    }
    EXPECT_EQ(display.stream().find(FailureText(failure::kIllegalFunctionCall)), std::string::npos);
    EXPECT_EQ(display.stream().find("Unprintable error"), std::string::npos);
    CheckCreated(scratch_.Read());
  }

 private:
  enum class Action { kNone, kBlood, kWeapons, kPalette };

  // One action, with the files compared before and after it, also when it ends the program.
  void Step(Action action, const std::function<void()>& body) {
    last_action_ = action;
    action_start_ = display_->stream().size();
    if (action == Action::kBlood) ran_blood_ = true;
    if (action == Action::kWeapons) ran_weapons_ = true;
    try {
      body();
    } catch (...) {
      Check(action, display_->stream().substr(action_start_));
      throw;
    }
    Check(action, display_->stream().substr(action_start_));
    last_action_ = Action::kNone;
  }

  void Check(Action action, ByteView shown) {
    if (action == Action::kNone) return;
    const Files now = scratch_.Read();
    for (const auto& [name, bytes] : current_) {
      if (name == "murvo.exe" || name == "murvo.dat") continue;
      EXPECT_EQ(Get(now, name), bytes) << name << " changed";
    }
    if (now.count("murvo.exe") && current_.count("murvo.exe")) {
      CheckGame(action, current_.at("murvo.exe"), now.at("murvo.exe"), shown);
    }
    if (now.count("murvo.dat")) {
      const auto amount = [](const ByteString& dat) {
        return dat.size() >= 16 ? dat.substr(14, 2) : ByteString{};
      };
      if (amount(Get(now, "murvo.dat")) != amount(Get(current_, "murvo.dat"))) {
        ++reach_.amounts_written;
      }
      for (const std::int64_t p : Changed(Get(current_, "murvo.dat"), now.at("murvo.dat"))) {
        // Bytes that a write past the end brings into being are zeros until position 15.
        const bool grown_zero = p > std::int64_t(Get(current_, "murvo.dat").size()) &&
                                now.at("murvo.dat")[std::size_t(p - 1)] == '\0';
        EXPECT_TRUE(action == Action::kBlood && (p == 15 || p == 16 || grown_zero))
            << "murvo.dat changed at " << p;
      }
      EXPECT_LE(now.at("murvo.dat").size(),
                std::max<std::size_t>(16, Get(current_, "murvo.dat").size()));
    }
    current_ = now;
  }

  void CheckGame(Action action, const ByteString& before, const ByteString& after, ByteView shown) {
    const std::vector<std::int64_t> changed = Changed(before, after);
    if (changed.empty()) return;
    EXPECT_EQ(before.size(), after.size()) << "murvo.exe changed its length";
    ++(action == Action::kWeapons ? reach_.weapons_written : reach_.palettes_written);
    if (action == Action::kWeapons) {
      EXPECT_TRUE(AnsweredYes(shown)) << "murvo.exe changed without a yes to the apply question";
      const std::vector<bool> in_slot = SlotMap(Get(current_, "murvoed.cfg"), before.size());
      for (const std::int64_t p : changed) {
        ASSERT_TRUE(p <= std::int64_t(before.size()) && in_slot[std::size_t(p)])
            << "murvo.exe changed outside the slots at " << p;
      }
      return;
    }
    ASSERT_EQ(action, Action::kPalette) << "murvo.exe changed by another action";
    for (const std::int64_t p : changed) {
      ASSERT_TRUE(p >= kFirstPaletteByte && p <= kLastPaletteByte)
          << "murvo.exe changed outside the palette block at " << p;
    }
    // The colours are the palette file's, 8 bits cut to 6.
    const std::vector<ByteString> names = AnswersTo(shown, "Filename: ");
    ASSERT_FALSE(names.empty());
    const std::optional<ByteString> name = AcceptedText(names.back());
    ASSERT_TRUE(name);
    const ByteString palette = Get(current_, Lower(*name));
    ASSERT_GE(palette.size(), static_cast<std::size_t>(kLastPaletteEntryPosition));
    for (std::size_t k = 0; k < static_cast<std::size_t>(kPaletteColours); ++k) {
      for (std::size_t c = 0; c < 3; ++c) {
        const std::size_t entry = kPaletteEntriesPosition - 1 + kPaletteEntrySize * k;
        const auto expected = static_cast<std::uint8_t>(ByteAt(palette, entry + c) >> 2);
        ASSERT_EQ(ByteAt(after, std::size_t(kFirstPaletteByte) - 1 + 3 * k + c), expected)
            << "colour " << k;
      }
    }
  }

  void CheckCreated(const Files& files) {
    for (const auto& [name, bytes] : files) {
      if (initial_.count(name)) continue;
      const bool allowed = (name == "murvo.dat" && ran_blood_) ||
                           ((name == "murvoed.cfg" || name == "murvo.exe") && ran_weapons_);
      EXPECT_TRUE(allowed) << name << " was created";
    }
  }

  const Scratch& scratch_;
  testing::RecordingDisplay* display_ = nullptr;
  Files initial_;
  Files current_;
  Action last_action_ = Action::kNone;
  std::size_t action_start_ = 0;
  bool ran_blood_ = false;
  bool ran_weapons_ = false;
  Reach reach_;
};

// Ends the process, naming the seed, when one run takes far longer than any run can: a run
// that waits for a key that never comes, or loops without asking for one, hangs.
class Watchdog {
 public:
  Watchdog() : thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  void Start(std::uint64_t seed) {
    const std::lock_guard lock(mutex_);
    seed_ = seed;
    armed_ = true;
    deadline_ = std::chrono::steady_clock::now() + kLongestRun;
    wake_.notify_all();
  }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    while (!done_) {
      if (!armed_) {
        wake_.wait(lock);
        continue;
      }
      if (std::chrono::steady_clock::now() > deadline_) {
        std::fprintf(stderr, "soak run with seed %llu hangs\n",
                     static_cast<unsigned long long>(seed_));
        std::abort();
      }
      wake_.wait_until(lock, deadline_);
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  bool armed_ = false;
  std::uint64_t seed_ = 0;
  std::chrono::steady_clock::time_point deadline_;
  std::thread thread_;
};

void SoakRuns(bool keyboard, std::uint64_t default_seed) {
  const char* asked = std::getenv("MURVO_SOAK_SEED");
  const std::uint64_t first = asked != nullptr && std::string_view(asked) == "random"
                                  ? std::random_device{}() % 1'000'000'000
                                  : EnvNumber("MURVO_SOAK_SEED", default_seed);
  const std::uint64_t runs = EnvNumber("MURVO_SOAK_RUNS", 1000);
  const Scratch scratch;
  Soak soak(scratch);
  Watchdog watchdog;
  for (std::uint64_t seed = first; seed < first + runs; ++seed) {
    watchdog.Start(seed);
    soak.Run(seed, keyboard);
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << "reproduce with MURVO_SOAK_SEED=" << seed << " MURVO_SOAK_RUNS=1";
      return;
    }
  }
  const Reach& reach = soak.reach();
  std::printf(
      "soak: %d runs from seed %llu: weapon tables written %d, palettes %d, blood amounts "
      "%d; %d runs ended by a stop\n",
      reach.runs, static_cast<unsigned long long>(first), reach.weapons_written,
      reach.palettes_written, reach.amounts_written, reach.stops);
  if (runs >= 500) {
    EXPECT_GT(reach.weapons_written, 0);
    EXPECT_GT(reach.palettes_written, 0);
    EXPECT_GT(reach.amounts_written, 0);
  }
}

TEST(Soak, RandomKeysFromTheKeyboardKeepEveryFileInItsBounds) {
  SoakRuns(/*keyboard=*/true, 1'000'000);
}

TEST(Soak, RandomKeysFromARedirectedInputKeepEveryFileInItsBounds) {
  SoakRuns(/*keyboard=*/false, 2'000'000);
}

}  // namespace
}  // namespace murvo
