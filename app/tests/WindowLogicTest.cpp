// The window's behaviour without a window: the template's data, the selection,
// and real runs reporting to a surface that records what it is asked to draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "DialogTemplate.h"
#include "TableChoice.h"
#include "WindowLogic.h"
#include "tests/TestSupport.h"

namespace datcodec::window {
namespace {

using test::Bytes;
using test::DatBuilder;

// Records every request as one line: "progress 25", "status Completed",
// "box error TEXT", "box message TEXT (closes itself)", "run starts", "run ends", "keep drawn".
class RecordingSurface : public WindowSurface {
 public:
  std::vector<std::string> calls;

  void drawProgress(int percent) override { calls.push_back("progress " + std::to_string(percent)); }
  void drawStatus(TextView text) override { calls.push_back("status " + toUtf8(text)); }
  void showBox(TextView text, BoxIcon icon, bool closeItself) override {
    calls.push_back(std::string(icon == BoxIcon::Error ? "box error " : "box message ") + toUtf8(text) +
                    (closeItself ? " (closes itself)" : ""));
  }
  void runStarting() override { calls.push_back("run starts"); }
  void runEnded() override { calls.push_back("run ends"); }
  void keepDrawn() override { calls.push_back("keep drawn"); }

  std::vector<int> progress() const {
    std::vector<int> values;
    for (const std::string& call : calls) {
      if (call.starts_with("progress ")) values.push_back(std::stoi(call.substr(9)));
    }
    return values;
  }
  // The calls other than "keep drawn".
  std::vector<std::string> drawn() const {
    std::vector<std::string> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out), [](const std::string& c) { return c != "keep drawn"; });
    return out;
  }
};

// A servername-e record: id, fixed value (1 when sound), narrow name, end byte.
DatBuilder& serverRecord(DatBuilder& b, int32_t id, int32_t fixed, const std::string& name) {
  return b.i32(id).i32(fixed).datString(name).u8(0);
}

Bytes serverTable(int32_t count, int records, int32_t fixed = 1) {
  DatBuilder b;
  for (int i = 0; i < records; ++i) serverRecord(b, i, fixed, "server" + std::to_string(i));
  return test::tableFile(count, b);
}

std::u16string serverLine(int id) {
  return u"server_name_begin\tid=" + widen(std::to_string(id)) + u"\tname=[a]\tdesc=[]\tserver_name_end\r\n";
}

// A scratch folder per test, made before the window logic that works in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("datcodec-window-" + std::string(info->name()) + "-" + std::to_string(std::random_device()()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~ScratchFolder() { std::filesystem::remove_all(dir_); }

 protected:
  std::filesystem::path path(const std::string& name) const { return dir_ / name; }
  std::filesystem::path dir_;
};

class WindowLogicTest : public ::testing::Test, protected ScratchFolder {
 protected:
  RecordingSurface surface_;
  WindowLogic logic_{surface_, dir_};
};

TEST(DialogTemplateTest, EveryRadioButtonChoosesTheTableItsCaptionNames) {
  std::set<int> ids;
  std::set<TableKind> kinds;
  int radios = 0;
  for (const ControlTemplate& control : mainDialog().controls) {
    if (control.id != kNoId) {
      EXPECT_TRUE(ids.insert(control.id).second) << control.id;
    }
    EXPECT_EQ(findControl(control.id), control.id == kNoId ? nullptr : &control);
    if (control.kind != ControlKind::AutoRadioButton) continue;
    ++radios;
    const TableKind kind = kindOfRadio(control.id);
    const TableSpec* row = findTable(kind);
    ASSERT_NE(row, nullptr) << control.id;
    EXPECT_EQ(control.caption, row->datName()) << control.id;
    EXPECT_EQ(radioOfKind(kind), control.id);
    EXPECT_TRUE(kinds.insert(kind).second) << kind;
    // The window shows the buttons its dispatch row says it shows.
    EXPECT_EQ(control.has(kHidden), !row->shown) << control.id;
  }
  EXPECT_EQ(radios, kTableCount);
  EXPECT_EQ(mainDialog().controls.size(), 18u);
  EXPECT_EQ(kindOfRadio(kDecodeButtonId), kNothingChosen);
  EXPECT_EQ(radioOfKind(kNothingChosen), 0);
}

TEST(DialogTemplateTest, TheStatusLineSplitsTheRadioButtonsIntoTwoGroups) {
  const std::vector<std::vector<int>> expected = {{1001, 1002, 1003, 1004, 1011, 1012, 1013, 1014, 1005},
                                                  {1007, 1010, 1015, 1016}};
  EXPECT_EQ(radioGroups(), expected);
}

TEST_F(WindowLogicTest, DecodeAndEncodeDoNothingBeforeARadioClick) {
  const Bytes dat = serverTable(1, 1);
  test::writeFile(path("servername-e.dat"), dat);
  logic_.clickButton(kDecodeButtonId);
  logic_.clickButton(kEncodeButtonId);
  EXPECT_TRUE(surface_.calls.empty());
  EXPECT_EQ(logic_.lastRun(), std::nullopt);
  EXPECT_EQ(logic_.selectedKind(), kNothingChosen);
  EXPECT_FALSE(std::filesystem::exists(path("servername-e.txt")));
}

TEST_F(WindowLogicTest, ARadioClickChecksWithinItsGroupAndSelectsTheLastClicked) {
  logic_.clickRadio(1001);
  logic_.clickRadio(1003);  // same group as 1001
  EXPECT_FALSE(logic_.isChecked(1001));
  EXPECT_TRUE(logic_.isChecked(1003));
  EXPECT_EQ(logic_.selectedKind(), 3);

  logic_.clickRadio(1015);  // the other group: 1003 stays checked
  EXPECT_TRUE(logic_.isChecked(1003));
  EXPECT_TRUE(logic_.isChecked(1015));
  EXPECT_EQ(logic_.selectedKind(), 12);

  logic_.clickRadio(1003);
  EXPECT_EQ(logic_.selectedKind(), 3);
  EXPECT_TRUE(logic_.isChecked(1015));

  // Hidden buttons still choose their kind; ids that are no radio button change nothing.
  logic_.clickRadio(1012);
  EXPECT_EQ(logic_.selectedKind(), 7);
  EXPECT_FALSE(logic_.isChecked(1003));
  for (int id : {kDecodeButtonId, kStatusLineId, kNoId, 0, 4242}) logic_.clickRadio(id);
  EXPECT_EQ(logic_.selectedKind(), 7);
  EXPECT_TRUE(surface_.calls.empty());
}

// A run of many records draws the bar at most 101 times, each time with a new
// value, and brings the window up to date after every change.
TEST_F(WindowLogicTest, ARunDrawsTheBarOnlyWhenItsValueChanges) {
  constexpr int kRecords = 5000;
  test::writeFile(path("servername-e.dat"), serverTable(kRecords, kRecords));
  logic_.clickRadio(1003);
  for (int button : {kDecodeButtonId, kEncodeButtonId}) {
    surface_.calls.clear();
    logic_.clickButton(button);
    EXPECT_EQ(logic_.lastRun(), RunOutcome::Completed);

    const std::vector<int> progress = surface_.progress();
    EXPECT_GE(progress.size(), 90u);
    EXPECT_LE(progress.size(), 101u);
    EXPECT_EQ(std::adjacent_find(progress.begin(), progress.end()), progress.end());
    EXPECT_EQ(progress.back(), 0);
    for (size_t i = 0; i + 1 < surface_.calls.size(); ++i) {
      if (surface_.calls[i].starts_with("progress") || surface_.calls[i].starts_with("status")) {
        EXPECT_EQ(surface_.calls[i + 1], "keep drawn") << i;
      }
    }
    const std::vector<std::string> drawn = surface_.drawn();
    const std::string status = button == kDecodeButtonId ? "status Decoding..." : "status Restoring...";
    EXPECT_EQ(drawn.front(), "run starts");
    EXPECT_EQ(drawn[1], status);
    EXPECT_EQ(drawn.end()[-3], "progress 0");
    EXPECT_EQ(drawn.end()[-2], "status Completed");
    EXPECT_EQ(drawn.back(), "run ends");
  }
  EXPECT_EQ(logic_.shownProgress(), 0);
}

// A run that ends early puts the bar back at 0 after its box; the status line
// keeps the run's status.
TEST_F(WindowLogicTest, ARunThatEndsEarlyPutsTheBarBackAtZero) {
  struct Case {
    const char* name;
    int button;
    std::string box;
    std::string status;
  };
  const Case cases[] = {
      {"decode of a table cut short", kDecodeButtonId, "box message servername-e.dat file format error",
       "status Decoding..."},
      {"encode of a line without a field", kEncodeButtonId,
       "box error servername-e.txt line 3: tab field 5 is missing (the line has 4 tab fields, 5 are needed)",
       "status Restoring..."},
  };
  // Four records counted, two present; the third line lacks its end marker.
  test::writeFile(path("servername-e.dat"), serverTable(4, 2));
  const std::u16string text = serverLine(1) + serverLine(2) + u"server_name_begin\tid=3\tname=[a]\tdesc=[]\r\n";
  test::writeFile(path("servername-e.txt"), test::utf16File(text));
  logic_.clickRadio(1003);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    surface_.calls.clear();
    logic_.clickButton(c.button);
    EXPECT_EQ(logic_.lastRun(), RunOutcome::Ended);
    const std::vector<std::string> drawn = surface_.drawn();
    ASSERT_GE(drawn.size(), 5u);
    EXPECT_EQ(drawn[1], c.status);
    EXPECT_NE(drawn.end()[-4], "progress 0");  // the bar had moved
    EXPECT_EQ(drawn.end()[-3], c.box);
    EXPECT_EQ(drawn.end()[-2], "progress 0");
    EXPECT_EQ(drawn.back(), "run ends");
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "status Completed"), 0);
  }
}

TEST_F(WindowLogicTest, BoxesOfARunFromTheCommandLineGoToTheEchoAndCloseThemselves) {
  test::writeFile(path("servername-e.dat"), serverTable(2, 2, /*fixed=*/5));
  logic_.clickRadio(1003);
  logic_.clickButton(kDecodeButtonId);
  EXPECT_EQ(std::count(surface_.calls.begin(), surface_.calls.end(), "box message not 1"), 2);

  std::vector<std::string> echoed;
  logic_.echoBoxesTo([&echoed](const std::string& line) { echoed.push_back(line); });
  surface_.calls.clear();
  logic_.clickButton(kDecodeButtonId);
  EXPECT_EQ(logic_.lastRun(), RunOutcome::Completed);
  EXPECT_EQ(std::count(surface_.calls.begin(), surface_.calls.end(), "box message not 1 (closes itself)"), 2);
  EXPECT_EQ(echoed, std::vector<std::string>({"datcodec-gui: not 1", "datcodec-gui: not 1"}));
}

}  // namespace
}  // namespace datcodec::window
