/*
 * Wraps one JSON object and hands out its values checked and converted. The readers fetch through
 * Required, then test kind and range, and pass file and entry along so a failure can name its
 * place. Object("rain") on "weather" reads as "weather.rain"; a count of 501 there with limits 0
 * to 500 gives "weather.rain: count must be a whole number from 0 to 500".
 */
#include "scenes/data_object.h"

#include <utility>

#include "scenes/data_files.h"

namespace game::scenes {

// Keeps a reference to `value`, not a copy, so the JSON must outlive this reader and those made
// from it by Object. The check uses the members, since the parameters have been moved from.
DataObject::DataObject(const nlohmann::json& value, std::string file, std::string entry)
    : value_(value), file_(std::move(file)), entry_(std::move(entry)) {
  if (!value_.is_object()) BrokenData(file_, entry_, "must be an object");
}

const nlohmann::json& DataObject::Required(const std::string& key) const {
  auto found = value_.find(key);
  // A key set to null counts as found here; the readers' own kind tests refuse it.
  if (found == value_.end()) BrokenData(file_, entry_, key + " is required");
  return *found;
}

DataObject DataObject::Object(const std::string& key) const {
  return DataObject(Required(key), file_, entry_ + "." + key);
}

float DataObject::Number(const std::string& key, double lo, double hi) const {
  return static_cast<float>(CheckedNumber(Required(key), key, lo, hi, {file_, entry_}));
}

int DataObject::Whole(const std::string& key, int lo, int hi) const {
  return static_cast<int>(CheckedWhole(Required(key), key, lo, hi, {file_, entry_}));
}

bool DataObject::Flag(const std::string& key) const {
  return CheckedFlag(Required(key), key, {file_, entry_});
}

std::vector<float> DataObject::Numbers(const std::string& key, std::size_t least, std::size_t most,
                                       double lo, double hi, const std::string& shape) const {
  const nlohmann::json& list = Required(key);
  // This size test is what lets Pair and Triple index the result without a check of their own.
  if (!list.is_array() || list.size() < least || list.size() > most) {
    BrokenData(file_, entry_, key + " must be " + shape);
  }
  std::vector<float> numbers;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string what = key + "[" + std::to_string(i) + "]";
    numbers.push_back(static_cast<float>(CheckedNumber(list[i], what, lo, hi, {file_, entry_})));
  }
  return numbers;
}

platform::Vec2 DataObject::Pair(const std::string& key, double lo, double hi) const {
  const std::vector<float> n = Numbers(key, 2, 2, lo, hi, "[x, y]");
  return platform::Vec2{n[0], n[1]};
}

platform::Vec3 DataObject::Triple(const std::string& key, double lo, double hi) const {
  const std::vector<float> n = Numbers(key, 3, 3, lo, hi, "[x, y, z]");
  return platform::Vec3{n[0], n[1], n[2]};
}

platform::Color DataObject::Colour(const std::string& key) const {
  const std::vector<float> n = Numbers(key, 3, 4, 0.0, 1.0, "[r, g, b] or [r, g, b, a]");
  // [1, 0.5, 0] comes out as 1, 0.5, 0 with alpha 1; a fourth number takes the place of that 1.
  return platform::Color{n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

std::vector<std::string> DataObject::Texts(const std::string& key) const {
  const nlohmann::json& list = Required(key);
  if (!list.is_array() || list.empty()) {
    BrokenData(file_, entry_, key + " must be a list of texts, at least one");
  }
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Only a zero-length text is refused; one made of spaces passes.
    if (!list[i].is_string() || list[i].get<std::string>().empty()) {
      BrokenData(file_, entry_, key + "[" + std::to_string(i) + "] must be a text");
    }
    texts.push_back(list[i].get<std::string>());
  }
  return texts;
}

}  // namespace game::scenes
