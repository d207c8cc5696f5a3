// The saved-state reader: the input becomes a store file, either its bytes as they
// are (a damaged file) or, more often, rows of every type and shape written into the
// store's table; the store opens it and the game's readers read every key they use.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "menu/menu_notice.h"
#include "platform/core/log.h"
#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"
#include "shell/saved_numbers.h"

namespace {

namespace fs = std::filesystem;
namespace keys = game::prefs_keys;

// WriteRows picks from these by index modulo the array's size, so random input often hits keys the
// readers ask for. With 12 entries, a head byte of 0x8d gives 13 % 12 = 1, the second key.
const char* const kKnownKeys[] = {keys::kFirstTime,
                                  keys::kLevelsCleared,
                                  keys::kCoins,
                                  keys::kCurrentLevel,
                                  keys::kSelectedBus,
                                  keys::kMusic,
                                  keys::kSound,
                                  keys::kControls,
                                  keys::kMode,
                                  keys::kDrivingSchoolLevel,
                                  "bus0",
                                  "CareerLevel1Completed"};

/// Reads the input front to back; past its end every read is 0.
struct Input {
  // Borrowed from the fuzzer, so an Input must not outlive the call that made it.
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool more() const { return at < size; }
  std::uint8_t Byte() { return at < size ? data[at++] : 0; }
  // Returns fewer than n bytes when the input runs out, where Byte and Wide would go on with
  // zeros.
  std::string Bytes(std::size_t n) {
    std::string s;
    while (n-- > 0 && more()) s.push_back(static_cast<char>(Byte()));
    return s;
  }
  // The first byte is the most significant. If only 0x01 is left, the result is
  // 0x0100000000000000. Shifting is done unsigned so that high bits can't overflow a signed value.
  std::int64_t Wide() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | Byte();
    return static_cast<std::int64_t>(v);
  }
};

// The process id keeps fuzzers running side by side out of each other's store. Shared memory is
// preferred, as the file is rebuilt for each input.
fs::path Folder() {
  const char* shm = "/dev/shm";
  fs::path base = fs::is_directory(shm) ? fs::path(shm) : fs::temp_directory_path();
  return base / ("kerbside-fuzz-prefs-" + std::to_string(getpid()));
}

// Turns the input into table rows until it is used up. Each row takes a head byte, perhaps key
// bytes, a type byte, a value-kind byte and then the value.
void WriteRows(const fs::path& file, Input& in) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, and it has to be closed too.
    sqlite3_close(db);
    return;
  }
  // Without the store's constraints, so rows of any shape get in.
  sqlite3_exec(db, "CREATE TABLE prefs(key, type, value)", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
  // If the insert could not be prepared, the pointer stays null and the loop is skipped.
  while (in.more() && insert) {
    std::uint8_t head = in.Byte();
    // The top bit chooses a known key; without it the low five bits give the length of a free key,
    // 0 to 31 bytes.
    std::string key =
        head & 0x80 ? kKnownKeys[(head & 0x7f) % std::size(kKnownKeys)] : in.Bytes(head & 0x1f);
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // The stored type runs from -1 to 3 and is drawn apart from the value's real kind, so the two
    // can disagree.
    sqlite3_bind_int(insert, 2, static_cast<int>(in.Byte() % 5) - 1);
    switch (in.Byte() % 5) {
      case 0:
        sqlite3_bind_int64(insert, 3, in.Wide());
        break;
      case 1: {
        std::int64_t bits = in.Wide();
        double d;
        static_assert(sizeof d == sizeof bits);
        // Copying the bits reaches every double pattern, infinities and NaN included; SQLite
        // stores a NaN as NULL.
        std::memcpy(&d, &bits, sizeof d);
        sqlite3_bind_double(insert, 3, d);
        break;
      }
      case 2: {
        std::string text = in.Bytes(in.Byte() % 24);
        // SQLite must take its own copy here, because the string is gone before the statement is
        // stepped.
        sqlite3_bind_text(insert, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
      }
      case 3: {
        std::string blob = in.Bytes(in.Byte() % 24);
        sqlite3_bind_blob(insert, 3, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        break;
      }
      default:
        sqlite3_bind_null(insert, 3);
        break;
    }
    sqlite3_step(insert);
    // A stepped statement refuses new bindings until it is reset. Old bindings needn't be cleared,
    // since each row binds all three.
    sqlite3_reset(insert);
  }
  // Finalizing comes first because sqlite3_close refuses to close a connection that still has a
  // statement.
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = Folder();
  // Whatever the last input left behind goes first, so a result depends on the present input
  // alone.
  fs::remove_all(dir);
  fs::create_directories(dir);
  Input in{data, size};
  const fs::path file = dir / platform::PrefsStore::kFileName;
  // One first byte in eight leads to the raw file, which gets the bytes after it. Empty input
  // reads as 0 and makes an empty file. The temporary stream closes at the end of its statement,
  // before the store opens the file.
  if (in.Byte() % 8 == 0) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data + in.at),
               static_cast<std::streamsize>(size - in.at));
  } else {
    WriteRows(file, in);
  }

  platform::PrefsStore::Open(dir);
  namespace saved = game::saved_numbers;
  saved::CareerLevelsUnlocked();
  saved::DrivingSchoolLevelsUnlocked();
  saved::CareerLevelIndex();
  saved::SelectedBus(3);
  saved::Volume(keys::kMusic);
  saved::Volume(keys::kSound);
  game::MenuNotice::NoticeText();
  for (const auto& entry : platform::PrefsStore::Entries()) {
    if (!platform::PrefsStore::HasKey(entry.key)) __builtin_trap();  // listed but not there
  }
  // A first run's writes and the commit on quit go through the same file.
  platform::PrefsStore::SetInt(keys::kFirstTime, 1);
  // The store lets go of the file before the next input deletes the folder.
  platform::PrefsStore::Close();
  platform::Log::ClearCapture();
  return 0;
}
