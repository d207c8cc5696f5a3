#pragma once
// One object of a data file, read key by key with the shared rules: every
// value a scene sets up from data is present, of the right kind and in range,
// or start-up stops naming the file, the entry and the rule.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"
#include "platform/present/color.h"

namespace game::scenes {

/// Reads the keys of one object of data/<file>; every broken value is a DataError.
class DataObject {
 public:
  /// `entry` names the object in messages ("weather.rain"); a value that is not an object is
  /// broken.
  DataObject(const nlohmann::json& value, std::string file, std::string entry);

  /// The object under `key`, named "<entry>.<key>".
  [[nodiscard]] DataObject Object(const std::string& key) const;
  [[nodiscard]] float Number(const std::string& key, double lo, double hi) const;
  [[nodiscard]] int Whole(const std::string& key, int lo, int hi) const;
  [[nodiscard]] bool Flag(const std::string& key) const;
  /// [x, y], each from lo to hi.
  [[nodiscard]] platform::Vec2 Pair(const std::string& key, double lo, double hi) const;
  /// [x, y, z], each from lo to hi.
  [[nodiscard]] platform::Vec3 Triple(const std::string& key, double lo, double hi) const;
  /// [r, g, b] or [r, g, b, a], each from 0 to 1; alpha 1 when left out.
  [[nodiscard]] platform::Color Colour(const std::string& key) const;
  /// A list of non-empty texts, at least one.
  [[nodiscard]] std::vector<std::string> Texts(const std::string& key) const;
  [[nodiscard]] const std::string& file() const { return file_; }
  [[nodiscard]] const std::string& entry() const { return entry_; }

 private:
  /// The value under `key`; broken when it is missing.
  const nlohmann::json& Required(const std::string& key) const;
  std::vector<float> Numbers(const std::string& key, std::size_t least, std::size_t most, double lo,
                             double hi, const std::string& shape) const;

  const nlohmann::json& value_;
  std::string file_;
  std::string entry_;
};

}  // namespace game::scenes
