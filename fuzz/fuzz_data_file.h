#pragma once
// The shared body of the data-file fuzzers: the input is a data file's text; the
// reader may refuse it only with a DataError (which names the file, the entry and
// the rule). Any other exception, a crash or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scenes/data_files.h"

template <class Reader>
int FuzzDataFile(const std::uint8_t* data, std::size_t size, const char* name, Reader read) {
  try {
    read(game::scenes::ParseDataText(std::string(reinterpret_cast<const char*>(data), size), name));
  } catch (const game::scenes::DataError&) {
    // Refused with a message: what a broken file must get.
  }
  return 0;
}
