#pragma once
// Where the game's data files (data/*.json) are read from, and how a broken
// one is reported: the file, the entry and the rule it breaks.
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

}  // namespace game::scenes
