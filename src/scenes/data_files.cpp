/*
 * Finds, reads and parses the game's JSON data files and checks single values from them.
 * LoadDataFile resolves a name to a path and goes through ReadDataFile to ParseDataText; the
 * Checked functions then test values taken from the result. A broken rule ends in BrokenData,
 * which words the DataError from file, entry and rule.
 */
#include "scenes/data_files.h"

#include <unistd.h>
#include <cmath>
#include <fstream>
#include <sstream>

namespace game::scenes {
namespace {
std::filesystem::path ExecutableDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // On failure the path is empty, which makes the installed path in DataFile relative to the
  // working directory.
  return ec ? std::filesystem::path{} : exe.parent_path();
}

// "<what> must ..." or, when the entry is the value itself, "must ...".
std::string Rule(const std::string& what, const std::string& rule) {
  return what.empty() ? rule : what + " " + rule;
}

std::string Shown(double v) {
  std::ostringstream text;
  text << v;
  return text.str();
}
}  // namespace

void BrokenData(const std::string& file, const std::string& entry, const std::string& rule) {
  throw DataError("data/" + file + ": " + entry + ": " + rule);
}

std::filesystem::path DataFile(const std::string& name) {
  std::filesystem::path installed = ExecutableDir() / ".." / "share" / "kerbside" / "data" / name;
  if (std::filesystem::exists(installed)) return installed;
  return std::filesystem::path(KERBSIDE_SOURCE_DIR) / "data" / name;
}

nlohmann::json ParseDataText(const std::string& text, const std::string& name) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Syntax errors and numbers beyond the range of a double alike.
    throw DataError("data/" + name + ": not valid JSON: " + e.what());
  }
}

nlohmann::json LoadDataFile(const std::string& name) { return ReadDataFile(DataFile(name), name); }

nlohmann::json ReadDataFile(const std::filesystem::path& path, const std::string& name) {
  std::error_code ec;
  // With an error code, a missing path yields false instead of a filesystem_error, so the caller
  // gets a DataError.
  if (!std::filesystem::is_regular_file(path, ec)) {
    throw DataError("data/" + name + ": is not a file (" + path.string() + ")");
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // An empty file adds no text here and is refused later, by the parser.
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    throw DataError("data/" + name + ": the file can't be read (" + path.string() + ")");
  }
  return ParseDataText(text.str(), name);
}

double CheckedNumber(const nlohmann::json& value, const std::string& what, double lo, double hi,
                     const DataEntry& at) {
  // A value of the wrong kind becomes NaN, which the finiteness test catches; the comparisons
  // alone would let it pass.
  double v = value.is_number() ? value.get<double>() : NAN;
  if (!std::isfinite(v) || v < lo || v > hi) {
    BrokenData(at.file, at.entry,
               Rule(what, "must be a number from " + Shown(lo) + " to " + Shown(hi)));
  }
  return v;
}

std::int64_t CheckedWhole(const nlohmann::json& value, const std::string& what, std::int64_t lo,
                          std::int64_t hi, const DataEntry& at) {
  bool whole = false;
  std::int64_t v = 0;
  if (value.is_number_unsigned()) {
    auto u = value.get<std::uint64_t>();
    // Tested before the cast: 18446744073709551615 would turn into -1 and pass a range that starts
    // at -1. A negative hi counts as 0 here, so it doesn't wrap to a huge limit; the range test
    // below then refuses a 0.
    whole = u <= static_cast<std::uint64_t>(hi < 0 ? 0 : hi);
    v = whole ? static_cast<std::int64_t>(u) : 0;
  } else if (value.is_number_integer()) {
    v = value.get<std::int64_t>();
    whole = true;
  } else if (value.is_number_float()) {
    // 3.0 is a whole number; 2.5 and 1e300 are not.
    double d = value.get<double>();
    // The limit lies just under 2^53, about 9.007e15, beyond which a double no longer holds every
    // whole number; it also keeps the cast in range.
    whole = std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.0e15;
    v = whole ? static_cast<std::int64_t>(d) : 0;
  }
  if (!whole || v < lo || v > hi) {
    BrokenData(at.file, at.entry,
               Rule(what, "must be a whole number from " + std::to_string(lo) + " to " +
                              std::to_string(hi)));
  }
  return v;
}

bool CheckedFlag(const nlohmann::json& value, const std::string& what, const DataEntry& at) {
  if (!value.is_boolean()) BrokenData(at.file, at.entry, Rule(what, "must be true or false"));
  return value.get<bool>();
}

}  // namespace game::scenes
