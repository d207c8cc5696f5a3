#include "scenes/data_files.h"

#include <unistd.h>
#include <fstream>
#include <sstream>

namespace game::scenes {
namespace {
std::filesystem::path ExecutableDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : exe.parent_path();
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

nlohmann::json LoadDataFile(const std::string& name) {
  std::filesystem::path path = DataFile(name);
  std::ifstream in(path);
  if (!in) throw DataError("data/" + name + ": the file can't be read (" + path.string() + ")");
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw DataError("data/" + name + ": not valid JSON: " + e.what());
  }
}

}  // namespace game::scenes
