// The command line: the input is the arguments, one per line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }
  game::app::ParsedCommandLine parsed = game::app::ParseCommandLine(args);
  if (parsed.ok() && parsed.options.help) game::app::UsageText();
  return 0;
}
