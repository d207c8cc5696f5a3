#pragma once
// The saved-state store: named 32-bit integers, 32-bit floats and strings that
// outlive every run. Reads come from memory; writes are kept pending and go to
// one SQLite file in a single transaction on Save(), on Close() and every few
// seconds through Tick(). A damaged file is moved aside and the game starts
// fresh; a file that cannot be written leaves the game running on the values
// in memory. Nothing here throws.
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

/// The one current store, called directly by game components on the main thread.
class PrefsStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";
  static constexpr double kAutosaveSeconds = 3.0;

  /// Opens (creating if needed) dir/prefs.sqlite3 as the current store and loads every row
  /// into memory. The store open before is closed first. Returns false when the file cannot
  /// be used; the store then runs on the values in memory and Save keeps retrying the file.
  static bool Open(const std::filesystem::path& dir);
  /// Commits pending writes and closes; afterwards the store is an empty in-memory one.
  static void Close();

  /// The stored integer; 0 (or defaultValue) when absent or stored with another type.
  [[nodiscard]] static int GetInt(const std::string& key);
  [[nodiscard]] static int GetInt(const std::string& key, int defaultValue);
  /// The stored float; 0.0 (or defaultValue) when absent or stored with another type.
  [[nodiscard]] static float GetFloat(const std::string& key);
  [[nodiscard]] static float GetFloat(const std::string& key, float defaultValue);
  /// The stored string; empty (or defaultValue) when absent or stored with another type.
  [[nodiscard]] static std::string GetString(const std::string& key);
  [[nodiscard]] static std::string GetString(const std::string& key,
                                             const std::string& defaultValue);
  /// True when the key exists, whatever its type.
  [[nodiscard]] static bool HasKey(const std::string& key);

  /// Creates or replaces the key, also when it held another type.
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  /// For tooling and scenarios; the game itself never deletes a key.
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  /// Commits every pending change in one transaction. Returns false and logs an error when
  /// the write failed; the changes then stay pending and are retried by the next Save.
  static bool Save();
  /// Autosave: commits pending changes once kAutosaveSeconds of real time have passed since
  /// the last commit attempt.
  static void Tick(double unscaledSeconds);
  static bool HasPendingChanges();
  /// The file the store saves to (also while writing to it fails); empty before Open and
  /// after Close.
  static std::filesystem::path FilePath();

  /// What a player should be told about the store opened last.
  enum class Notice {
    None,
    MovedAside,  ///< the file was damaged; it was moved aside and the store started empty
    NotKept,     ///< the file can't be written: changes live in memory only, until quit
  };
  /// MovedAside after Open moved a damaged file aside; NotKept while the file can't be
  /// opened or the last save failed; None otherwise (and for an in-memory store).
  static Notice PlayerNotice();

  struct Entry {
    enum class Type { Int, Float, String };
    std::string key;
    Type type = Type::Int;
    int i = 0;
    float f = 0.0f;
    std::string s;
  };
  /// Every key with its value, sorted by key (for `print prefs`).
  static std::vector<Entry> Entries();

 private:
  /// Open's work on the file; false when the store runs on memory.
  static bool OpenFile(const std::filesystem::path& dir);
};

}  // namespace platform
