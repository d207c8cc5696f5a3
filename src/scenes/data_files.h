#pragma once
// Where the game's data files (data/*.json) are read from, and how a broken
// one is reported: the file, the entry and the rule it breaks.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace game::scenes {

/// A data file that does not parse or breaks a rule; start-up stops with its message.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Stops start-up: data/<file> breaks `rule` at `entry` (e.g. "stops[2] \"Harbour Road\"").
[[noreturn]] void BrokenData(const std::string& file, const std::string& entry,
                             const std::string& rule);

/// The path of data/<name>: beside the installed program, else in the source tree.
std::filesystem::path DataFile(const std::string& name);
/// Reads and parses data/<name>; throws DataError naming the file.
nlohmann::json LoadDataFile(const std::string& name);
/// Reads and parses the file at `path` as data/<name>; throws DataError naming the file.
nlohmann::json ReadDataFile(const std::filesystem::path& path, const std::string& name);
/// Parses the text of data/<name>; throws DataError naming the file.
nlohmann::json ParseDataText(const std::string& text, const std::string& name);

/// The entry of a data file a value belongs to, for the message when it is broken.
struct DataEntry {
  const std::string& file;
  const std::string& entry;
};

/// A value read as a number: finite and within lo..hi, else BrokenData with
/// "<what> must be a number from lo to hi". Read through double, so a huge value
/// is refused instead of reaching a narrower type.
double CheckedNumber(const nlohmann::json& value, const std::string& what, double lo, double hi,
                     const DataEntry& at);
/// A value read as a whole number within lo..hi (a count, an index, a seed): no
/// fraction and no wrap-around, else BrokenData with "<what> must be a whole number
/// from lo to hi".
std::int64_t CheckedWhole(const nlohmann::json& value, const std::string& what, std::int64_t lo,
                          std::int64_t hi, const DataEntry& at);
/// A value read as true or false, else BrokenData with "<what> must be true or false".
bool CheckedFlag(const nlohmann::json& value, const std::string& what, const DataEntry& at);

}  // namespace game::scenes
