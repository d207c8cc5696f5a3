/*
 * Checks the lowest layer of data loading: reading a JSON file, and the checked conversions for
 * whole numbers, numbers and flags. Each failure must arrive as a DataError whose text names the
 * file under data/ and, for a value, the entry and the rule. ErrorOf turns that exception into a
 * string, so the tests can compare messages directly.
 */
#include "scenes/data_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

using game::scenes::DataError;
namespace fs = std::filesystem;

// A read that succeeds gives "accepted", which matches no expected message and so fails the test.
// Only DataError is caught; any other exception passes through and fails the test too.
std::string ErrorOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const DataError& e) {
    return e.what();
  }
  return "accepted";
}

TEST(DataFilesTest, AFileThatCantBeReadIsADataErrorNamingIt) {
  fs::path dir = fs::path(testing::TempDir()) / "kerbside-data-files";
  fs::remove_all(dir);
  // Creates a folder with a file's name, and its parent along with it. The path exists, so a check
  // for existence alone would let it through.
  fs::create_directories(dir / "buses.json");
  {
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before it is read. 1e400 is well-formed JSON but larger than a double can hold.
    std::ofstream(dir / "huge.json") << R"({"spacing": 1e400})";
    std::ofstream(dir / "cut.json") << R"({"stops": [)";
  }
  struct Case {
    const char* what;
    fs::path path;
    const char* expected;
  };
  const Case cases[] = {
      {"a folder", dir / "buses.json", "data/buses.json: is not a file"},
      {"missing", dir / "none.json", "data/none.json: is not a file"},
      {"a number beyond double range", dir / "huge.json", "data/huge.json: not valid JSON"},
      {"cut short", dir / "cut.json", "data/cut.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string name = c.path.filename().string();
    std::string message = ErrorOf([&] { game::scenes::ReadDataFile(c.path, name); });
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
  }
  fs::remove_all(dir);
}

TEST(DataFilesTest, CheckedNumbersRefuseWrongKindsRangesAndWrapAround) {
  const std::string file = "t.json";
  const std::string entry = "e";
  const game::scenes::DataEntry at{file, entry};
  using nlohmann::json;
  EXPECT_EQ(game::scenes::CheckedWhole(json(3), "n", 0, 9, at), 3);
  // 3.0 counts as whole because it has no fraction; what matters is the value and not how it was
  // written. 3.5 is refused below.
  EXPECT_EQ(game::scenes::CheckedWhole(json(3.0), "n", 0, 9, at), 3);
  EXPECT_DOUBLE_EQ(game::scenes::CheckedNumber(json(2.5), "x", 0, 9, at), 2.5);
  EXPECT_TRUE(game::scenes::CheckedFlag(json(true), "f", at));
  // 4294967299 is 2^32 + 3, which would turn into an acceptable 3 if it were cut to 32 bits before
  // the range check.
  const json refusedWhole[] = {json(3.5), json(4294967299ull), json(-1),        json(1e300),
                               json("3"), json(nullptr),       json::array({3})};
  for (const json& v : refusedWhole) {
    std::string message = ErrorOf([&] { game::scenes::CheckedWhole(v, "n", 0, 9, at); });
    EXPECT_EQ(message, "data/t.json: e: n must be a whole number from 0 to 9") << v.dump();
  }
  // false is listed because a JSON library may convert it to 0, which lies within the range.
  const json refusedNumber[] = {json(1e300), json(-1e300), json("1"), json(false)};
  for (const json& v : refusedNumber) {
    std::string message = ErrorOf([&] { game::scenes::CheckedNumber(v, "x", 0, 9, at); });
    EXPECT_EQ(message, "data/t.json: e: x must be a number from 0 to 9") << v.dump();
  }
  // The reverse case: 1 doesn't pass for true.
  EXPECT_EQ(ErrorOf([&] { game::scenes::CheckedFlag(json(1), "f", at); }),
            "data/t.json: e: f must be true or false");
}

}  // namespace
