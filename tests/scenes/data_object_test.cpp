/*
 * Checks DataObject, the reader that wraps one JSON object together with its file name and entry
 * name. One test reads a value of each kind from a valid object; the other runs broken values
 * through the same getters and compares the complete error text. The entry name grows as the
 * reader goes deeper, which is how a message can point to the exact place.
 */
#include "scenes/data_object.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "scenes/data_files.h"

namespace {

using game::scenes::DataError;
using game::scenes::DataObject;
using nlohmann::json;

// The fractions are sums of powers of two, such as 0.5 and 0.25, so they survive as floats
// unchanged and the colours can be compared with plain equality.
const json kGood = json::parse(R"({
  "rain": {"colour": [0.5, 0.25, 1], "tint": [0, 0, 0, 0.5], "offset": [1, 2, 3], "at": [4, -5],
           "count": 3, "speed": 1.5, "on": true, "lines": ["a", "b"]}
})");

TEST(DataObjectTest, ReadsEveryKindOfValue) {
  const DataObject rain = DataObject(kGood, "weather.json", "weather").Object("rain");
  // Object adds the key to the parent's entry name with a dot, so "weather" and "rain" become
  // "weather.rain".
  EXPECT_EQ(rain.entry(), "weather.rain");
  EXPECT_EQ(rain.Colour("colour"), (platform::Color{0.5f, 0.25f, 1.0f, 1.0f}))
      << "alpha is 1 when left out";
  // Four numbers set the alpha as well: here 0.5 instead of the 1 filled in for three.
  EXPECT_EQ(rain.Colour("tint"), (platform::Color{0.0f, 0.0f, 0.0f, 0.5f}));
  EXPECT_EQ(rain.Triple("offset", -10, 10), (platform::Vec3{1, 2, 3}));
  EXPECT_EQ(rain.Pair("at", -10, 10), (platform::Vec2{4, -5}));
  EXPECT_EQ(rain.Whole("count", 0, 10), 3);
  EXPECT_FLOAT_EQ(rain.Number("speed", 0, 10), 1.5f);
  EXPECT_TRUE(rain.Flag("on"));
  EXPECT_EQ(rain.Texts("lines"), (std::vector<std::string>{"a", "b"}));
}

// One broken object, the getter that should refuse it and the message it should give. Each getter
// gets a range that only the broken value offends, so the message can't come from another rule.
struct BrokenDataObjectCase {
  const char* text;
  std::function<void(const DataObject&)> read;
  const char* message;
};

TEST(DataObjectTest, ABrokenValueNamesTheFileTheEntryAndTheRule) {
  const BrokenDataObjectCase cases[] = {
      {R"({"rain": 3})", [](const DataObject& d) { (void)d.Object("rain"); },
       "data/w.json: weather.rain: must be an object"},
      {R"({})", [](const DataObject& d) { (void)d.Number("speed", 0, 1); },
       "data/w.json: weather: speed is required"},
      {R"({"colour": [1, 0]})", [](const DataObject& d) { (void)d.Colour("colour"); },
       "data/w.json: weather: colour must be [r, g, b] or [r, g, b, a]"},
      {R"({"colour": [1, 0, 2]})", [](const DataObject& d) { (void)d.Colour("colour"); },
       "data/w.json: weather: colour[2] must be a number from 0 to 1"},
      {R"({"at": [1, "2"]})", [](const DataObject& d) { (void)d.Pair("at", -5, 5); },
       "data/w.json: weather: at[1] must be a number from -5 to 5"},
      {R"({"offset": [1, 2]})", [](const DataObject& d) { (void)d.Triple("offset", -5, 5); },
       "data/w.json: weather: offset must be [x, y, z]"},
      {R"({"count": 2.5})", [](const DataObject& d) { (void)d.Whole("count", 0, 9); },
       "data/w.json: weather: count must be a whole number from 0 to 9"},
      {R"({"lines": []})", [](const DataObject& d) { (void)d.Texts("lines"); },
       "data/w.json: weather: lines must be a list of texts, at least one"},
      {R"({"lines": ["a", ""]})", [](const DataObject& d) { (void)d.Texts("lines"); },
       "data/w.json: weather: lines[1] must be a text"},
  };
  // A wrong length is reported against the whole list, while a bad element is reported by its
  // index, counted from 0: in [1, 0, 2] the 2 is colour[2].
  for (const BrokenDataObjectCase& c : cases) {
    const json data = json::parse(c.text);
    try {
      c.read(DataObject(data, "w.json", "weather"));
      ADD_FAILURE() << c.text << " was read";
    } catch (const DataError& e) {
      // The text must match in full, so rewording a message means changing its case here.
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
