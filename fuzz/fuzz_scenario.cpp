// The scenario language's parser: any text is parsed or refused with a line and a reason.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  game::app::ParseScenario(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
