#include "platform/services/prefs_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/core/log.h"

namespace platform {
namespace {

using Type = PrefsStore::Entry::Type;

// Stored in the `type` column; the numbers are part of the file format.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

// Another copy of the game holding the write lock should cost a frame hitch, not a freeze.
constexpr int kBusyTimeoutMs = 200;

struct Value {
  Type type = Type::Int;
  int i = 0;
  float f = 0.0f;
  std::string s;

  bool SameAs(const Value& other) const {
    if (type != other.type) {
      return false;
    }
    switch (type) {
      case Type::Int:
        return i == other.i;
      case Type::Float:
        // Bitwise, so that -0.0 and NaN payloads count as changes like any other value.
        return std::bit_cast<std::uint32_t>(f) == std::bit_cast<std::uint32_t>(other.f);
      case Type::String:
        return s == other.s;
    }
    return false;
  }
};

using ValueMap = std::unordered_map<std::string, Value>;

class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { Finalize(); }

  int Prepare(sqlite3* db, const char* sql) {
    Finalize();
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
  }
  void Finalize() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
  void BindText(int index, std::string_view text) {
    sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  void BindInt(int index, int value) { sqlite3_bind_int(stmt_, index, value); }
  void BindDouble(int index, double value) { sqlite3_bind_double(stmt_, index, value); }
  void BindNull(int index) { sqlite3_bind_null(stmt_, index); }
  int Step() { return sqlite3_step(stmt_); }
  /// Steps once and readies the statement for its next use.
  int Run() {
    int rc = Step();
    Reset();
    return rc;
  }
  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

/// One open file with the statements the store writes through.
struct Connection {
  sqlite3* db = nullptr;
  Statement begin;
  Statement commit;
  Statement rollback;
  Statement upsert;
  Statement erase;
  Statement eraseAll;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Close(); }

  void Close() {
    begin.Finalize();
    commit.Finalize();
    rollback.Finalize();
    upsert.Finalize();
    erase.Finalize();
    eraseAll.Finalize();
    sqlite3_close(db);
    db = nullptr;
  }
};

struct StoreState {
  ValueMap values;
  std::unordered_set<std::string> pending;  // keys whose row must be written or removed
  bool clearAll = false;                    // every row goes before the pending keys are written
  bool hasFile = false;
  std::filesystem::path path;
  std::unique_ptr<Connection> connection;
  std::string blockedReason;  // set when the file must not be written (damaged, not moved aside)
  double sinceAttempt = 0.0;
  bool failing = false;
  bool movedAside = false;  // Open found the file damaged and moved it aside
  bool openFailed = false;  // Open could not make the file the store's
};

StoreState& State() {
  // Never destroyed: the app closes the store on quit, and a process that exits (or a
  // forked child) must not checkpoint or delete a file another process is using.
  static StoreState* state = new StoreState;
  return *state;
}

enum class OpenResult { Ok, Damaged, Unavailable };

/// What was read from the file while opening it.
struct Loaded {
  ValueMap rows;
  int skipped = 0;        // rows of a form the store never writes
  bool complete = false;  // every row was read
};

struct OpenOutcome {
  OpenResult result = OpenResult::Ok;
  std::string reason;
};

bool IsDamageCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

OpenOutcome Failure(sqlite3* db, int rc, std::string_view what) {
  OpenOutcome outcome;
  outcome.result = IsDamageCode(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
  outcome.reason = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  return outcome;
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::string Count(size_t n, std::string_view noun) {
  return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

bool IsEmptyOrMissing(const std::filesystem::path& path) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  return ec || size == 0;
}

/// Reads one row into `out`; false when the row is not one the store could have written.
bool DecodeRow(sqlite3_stmt* stmt, std::string& key, Value& out) {
  const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  if (keyText == nullptr) {
    return false;
  }
  key.assign(keyText, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
  int valueType = sqlite3_column_type(stmt, 2);
  switch (sqlite3_column_int(stmt, 1)) {
    case kTypeInt: {
      if (valueType != SQLITE_INTEGER) {
        return false;
      }
      sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        return false;
      }
      out = Value{Type::Int, static_cast<int>(v), 0.0f, {}};
      return true;
    }
    case kTypeFloat:
      // SQLite keeps NaN as NULL, so NULL reads back as NaN.
      if (valueType == SQLITE_NULL) {
        out = Value{Type::Float, 0, std::numeric_limits<float>::quiet_NaN(), {}};
        return true;
      }
      if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) {
        return false;
      }
      {
        double d = sqlite3_column_double(stmt, 2);
        // The store writes 32-bit floats; a finite number beyond their range is not one of
        // its rows, and converting it would be undefined.
        if (std::isfinite(d) && std::abs(d) > std::numeric_limits<float>::max()) return false;
        out = Value{Type::Float, 0, static_cast<float>(d), {}};
      }
      return true;
    case kTypeString: {
      if (valueType == SQLITE_NULL) {
        return false;
      }
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
      auto size = static_cast<size_t>(sqlite3_column_bytes(stmt, 2));
      out = Value{Type::String, 0, 0.0f, std::string(text ? text : "", text ? size : 0)};
      return true;
    }
    default:
      return false;
  }
}

/// Fills `load` only when every row could be read, so a half-read file never looks like progress.
OpenOutcome LoadRows(sqlite3* db, Loaded& load) {
  Statement select;
  int rc = select.Prepare(db, "SELECT key, type, value FROM prefs");
  if (rc != SQLITE_OK) {
    // The table exists but not with the layout the store writes: treat it as damage.
    OpenOutcome outcome = Failure(db, rc, "reading the settings table");
    if ((rc & 0xff) == SQLITE_ERROR) {
      outcome.result = OpenResult::Damaged;
    }
    return outcome;
  }
  ValueMap read;
  int unknown = 0;
  std::string key;
  Value value;
  while ((rc = select.Step()) == SQLITE_ROW) {
    if (DecodeRow(select.get(), key, value)) {
      read[key] = std::move(value);
    } else {
      ++unknown;
    }
  }
  if (rc != SQLITE_DONE) {
    return Failure(db, rc, "reading the settings table");
  }
  load.rows = std::move(read);
  load.skipped = unknown;
  load.complete = true;
  return {};
}

/// False for a file SQLite would refuse. Checked before SQLite sees the file, because SQLite
/// deletes the journal beside a file it does not recognise, and that journal belongs with the
/// damaged copy.
bool LooksLikeDatabase(const std::filesystem::path& path) {
  static constexpr char kHeader[] = "SQLite format 3";  // with its terminating zero: 16 bytes
  if (IsEmptyOrMissing(path)) {
    return true;  // SQLite starts a new database in it
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return true;  // unreadable: opening reports it
  }
  char header[sizeof kHeader] = {};
  size_t read = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  return read == sizeof header && std::memcmp(header, kHeader, sizeof header) == 0;
}

OpenOutcome CheckIntegrity(sqlite3* db) {
  Statement check;
  int rc = check.Prepare(db, "PRAGMA integrity_check(1)");
  if (rc != SQLITE_OK) {
    return Failure(db, rc, "checking the file");
  }
  if ((rc = check.Step()) != SQLITE_ROW) {
    return Failure(db, rc, "checking the file");
  }
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  std::string text = verdict ? verdict : "";
  if (text != "ok") {
    return {OpenResult::Damaged, "integrity check: " + text};
  }
  return {};
}

OpenOutcome HasTable(sqlite3* db, bool& exists) {
  Statement query;
  int rc = query.Prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
  if (rc != SQLITE_OK) {
    return Failure(db, rc, "reading the file");
  }
  rc = query.Step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    return Failure(db, rc, "reading the file");
  }
  exists = rc == SQLITE_ROW;
  return {};
}

/// Checks the file for damage and loads its rows, without writing to it.
OpenOutcome CheckAndLoad(sqlite3* db, Loaded& load) {
  OpenOutcome checked = CheckIntegrity(db);
  bool tableExists = false;
  if (checked.result == OpenResult::Ok) {
    checked = HasTable(db, tableExists);
  }
  if (checked.result == OpenResult::Ok) {
    if (tableExists) {
      checked = LoadRows(db, load);
    } else {
      load.complete = true;
    }
  }
  return checked;
}

/// Opens the file and readies it for writing. With `load`, the file is first checked for
/// damage and every stored row is loaded, all before anything is written to it, so that a
/// damaged file is moved aside exactly as it was found.
OpenOutcome OpenConnection(const std::filesystem::path& path, Connection& connection,
                           Loaded* load) {
  connection.Close();
  if (!LooksLikeDatabase(path)) {
    return {OpenResult::Damaged, "not a database"};
  }
  int rc = sqlite3_open_v2(path.c_str(), &connection.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  sqlite3* db = connection.db;
  if (rc != SQLITE_OK) {
    return Failure(db, rc, "opening the file");
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  if (load != nullptr) {
    OpenOutcome checked = CheckAndLoad(db, *load);
    if (checked.result != OpenResult::Ok) {
      return checked;
    }
  }

  // WAL with full syncs: a value is on the disk once Save has returned, even if the game is
  // killed straight after. A read-only file keeps its journal mode and is reported below.
  rc = Exec(db, "PRAGMA journal_mode=WAL");
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_READONLY) {
    return Failure(db, rc, "reading the file");
  }
  if ((rc = Exec(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) {
    return Failure(db, rc, "reading the file");
  }
  if (sqlite3_db_readonly(db, "main") == 1) {
    return {OpenResult::Unavailable, "the file is read-only"};
  }
  rc = Exec(db,
            "CREATE TABLE IF NOT EXISTS prefs("
            "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
  if (rc != SQLITE_OK) {
    return Failure(db, rc, "creating the settings table");
  }
  struct {
    Statement& statement;
    const char* sql;
  } const prepared[] = {
      {connection.begin, "BEGIN IMMEDIATE"},
      {connection.commit, "COMMIT"},
      {connection.rollback, "ROLLBACK"},
      {connection.upsert, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"},
      {connection.erase, "DELETE FROM prefs WHERE key = ?1"},
      {connection.eraseAll, "DELETE FROM prefs"},
  };
  for (const auto& p : prepared) {
    if ((rc = p.statement.Prepare(db, p.sql)) != SQLITE_OK) {
      return Failure(db, rc, "preparing the settings table");
    }
  }
  return {};
}

/// Reads the rows of a file in a folder the game may not write, so the player keeps their
/// progress for the run. SQLite cannot open a WAL file there the usual way because it cannot
/// create the files it keeps beside it, so the file is read as it stands on the disk.
bool LoadUnchanging(const std::filesystem::path& path, Loaded& load) {
  std::string uri = "file:";
  for (char c : path.string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      uri += kHex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  uri += "?immutable=1";
  Connection connection;
  if (sqlite3_open_v2(uri.c_str(), &connection.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                      nullptr) != SQLITE_OK) {
    return false;
  }
  return CheckAndLoad(connection.db, load).result == OpenResult::Ok;
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += std::string(suffix);
  return result;
}

constexpr std::string_view kSidecars[] = {"-wal", "-shm", "-journal"};

/// Moves a damaged file (and the journal files SQLite keeps beside it) to a name of its own in
/// the same folder. Returns the new path, or nothing with `error` set.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                               std::string& error) {
  namespace fs = std::filesystem;
  std::string base = path.filename().string() + ".damaged-" + Timestamp();
  fs::path aside;
  std::error_code ec;
  for (int n = 1;; ++n) {
    aside = path.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
    bool taken = fs::exists(fs::symlink_status(aside, ec));
    for (std::string_view sidecar : kSidecars) {
      taken = taken || fs::exists(fs::symlink_status(WithSuffix(aside, sidecar), ec));
    }
    if (!taken) {
      break;
    }
  }
  fs::rename(path, aside, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  // A journal left behind would be replayed into the fresh file, so it goes too.
  for (std::string_view sidecar : kSidecars) {
    fs::path from = WithSuffix(path, sidecar);
    if (!fs::exists(fs::symlink_status(from, ec))) {
      continue;
    }
    fs::rename(from, WithSuffix(aside, sidecar), ec);
    if (ec && !fs::remove(from, ec)) {
      Log::Error("Could not move " + from.string() + " aside: " + ec.message());
    }
  }
  return aside;
}

const Value* FindValue(const std::string& key, Type type) {
  const ValueMap& values = State().values;
  auto it = values.find(key);
  if (it == values.end() || it->second.type != type) {
    return nullptr;
  }
  return &it->second;
}

void Store(const std::string& key, Value value) {
  StoreState& s = State();
  auto it = s.values.find(key);
  if (it == s.values.end()) {
    s.values.emplace(key, std::move(value));
  } else if (it->second.SameAs(value)) {
    // Components copy sliders into the store every frame; an unchanged value costs no write.
    return;
  } else {
    it->second = std::move(value);
  }
  s.pending.insert(key);
}

/// Writes every pending change in one transaction; false with `error` set on failure, after
/// which the file holds exactly what it held before.
bool Commit(Connection& c, std::string& error) {
  StoreState& s = State();
  auto fail = [&](int rc) {
    error = sqlite3_errmsg(c.db);
    if (error.empty()) {
      error = sqlite3_errstr(rc);
    }
    if (sqlite3_get_autocommit(c.db) == 0) {
      c.rollback.Run();
    }
    return false;
  };
  int rc = c.begin.Run();
  if (rc != SQLITE_DONE) {
    return fail(rc);
  }
  if (s.clearAll && (rc = c.eraseAll.Run()) != SQLITE_DONE) {
    return fail(rc);
  }
  for (const std::string& key : s.pending) {
    auto it = s.values.find(key);
    if (it == s.values.end()) {
      c.erase.BindText(1, key);
      rc = c.erase.Run();
    } else {
      const Value& v = it->second;
      c.upsert.BindText(1, key);
      switch (v.type) {
        case Type::Int:
          c.upsert.BindInt(2, kTypeInt);
          c.upsert.BindInt(3, v.i);
          break;
        case Type::Float:
          c.upsert.BindInt(2, kTypeFloat);
          if (std::isnan(v.f)) {
            c.upsert.BindNull(3);
          } else {
            c.upsert.BindDouble(3, static_cast<double>(v.f));
          }
          break;
        case Type::String:
          c.upsert.BindInt(2, kTypeString);
          c.upsert.BindText(3, v.s);
          break;
      }
      rc = c.upsert.Run();
    }
    if (rc != SQLITE_DONE) {
      return fail(rc);
    }
  }
  if ((rc = c.commit.Run()) != SQLITE_DONE) {
    return fail(rc);
  }
  return true;
}

bool EnsureFolder(const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  if (dir.empty() || std::filesystem::is_directory(dir, ec)) {
    return true;
  }
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = "could not create the folder " + dir.string() + ": " + ec.message();
    return false;
  }
  return true;
}

/// A writable connection to the store's file, reopening it when an earlier attempt failed.
Connection* WritableConnection(std::string& error) {
  StoreState& s = State();
  if (!s.blockedReason.empty()) {
    error = s.blockedReason;
    return nullptr;
  }
  if (s.connection) {
    return s.connection.get();
  }
  if (!EnsureFolder(s.path.parent_path(), error)) {
    return nullptr;
  }
  auto connection = std::make_unique<Connection>();
  OpenOutcome outcome = OpenConnection(s.path, *connection, nullptr);
  if (outcome.result != OpenResult::Ok) {
    error = outcome.reason;
    return nullptr;
  }
  s.connection = std::move(connection);
  return s.connection.get();
}

/// Save, with autosave quieter: a failure that keeps repeating is logged once per streak.
bool Flush(bool autosave) {
  StoreState& s = State();
  if (!s.clearAll && s.pending.empty()) {
    return true;
  }
  s.sinceAttempt = 0.0;
  if (!s.hasFile) {
    // An in-memory store has nowhere further to write; memory is all there is.
    s.pending.clear();
    s.clearAll = false;
    return true;
  }
  std::string error;
  Connection* connection = WritableConnection(error);
  if (connection != nullptr && Commit(*connection, error)) {
    if (s.failing) {
      Log::Info("Settings saved to " + s.path.string() + " again");
    }
    s.failing = false;
    s.pending.clear();
    s.clearAll = false;
    return true;
  }
  if (!autosave || !s.failing) {
    Log::Error("Could not save settings to " + s.path.string() + ": " + error + "; " +
               Count(s.pending.size(), "change") + " kept to retry");
  }
  s.failing = true;
  return false;
}

}  // namespace

bool PrefsStore::Open(const std::filesystem::path& dir) {
  Close();
  StoreState& s = State();
  s.hasFile = true;
  s.path = dir / kFileName;
  s.movedAside = false;
  s.openFailed = !OpenFile(dir);
  return !s.openFailed;
}

PrefsStore::Notice PrefsStore::PlayerNotice() {
  const StoreState& s = State();
  if (!s.hasFile) return Notice::None;
  if (s.openFailed || s.failing) return Notice::NotKept;
  return s.movedAside ? Notice::MovedAside : Notice::None;
}

bool PrefsStore::OpenFile(const std::filesystem::path& dir) {
  StoreState& s = State();

  std::string error;
  if (!EnsureFolder(dir, error)) {
    Log::Error("Could not open settings file " + s.path.string() + ": " + error +
               "; settings are kept in memory only");
    return false;
  }

  auto connection = std::make_unique<Connection>();
  Loaded load;
  OpenOutcome outcome = OpenConnection(s.path, *connection, &load);
  if (outcome.result == OpenResult::Damaged) {
    connection->Close();
    load = Loaded{};
    std::optional<std::filesystem::path> aside = MoveAside(s.path, error);
    if (!aside) {
      s.blockedReason = "the file is damaged (" + outcome.reason + ")";
      Log::Error("Settings file " + s.path.string() + " is damaged (" + outcome.reason +
                 ") and could not be moved aside: " + error + "; settings are kept in memory only");
      return false;
    }
    Log::Error("Settings file " + s.path.string() + " is damaged (" + outcome.reason +
               "); moved it to " + aside->string() + " and starting with no saved settings");
    s.movedAside = true;
    outcome = OpenConnection(s.path, *connection, &load);
  }
  if (outcome.result != OpenResult::Ok && !load.complete) {
    connection->Close();
    load = Loaded{};
    if (!IsEmptyOrMissing(s.path) && !LoadUnchanging(s.path, load)) {
      load = Loaded{};
    }
  }
  if (load.skipped > 0) {
    Log::Warning("Settings file " + s.path.string() + ": ignored " +
                 Count(static_cast<size_t>(load.skipped), "row") + " of an unknown form");
  }
  s.values = std::move(load.rows);
  if (outcome.result != OpenResult::Ok) {
    Log::Error("Could not open settings file " + s.path.string() + ": " + outcome.reason +
               (load.complete ? "; running on the saved settings read from it"
                              : "; settings are kept in memory only"));
    return false;
  }
  s.connection = std::move(connection);
  return true;
}

void PrefsStore::Close() {
  StoreState& s = State();
  if (s.hasFile && HasPendingChanges() && !Save()) {
    Log::Error("Closing settings file " + s.path.string() + ": " +
               Count(s.pending.size(), "unsaved change") + " lost");
  }
  s.connection.reset();
  s = StoreState{};
}

int PrefsStore::GetInt(const std::string& key) { return GetInt(key, 0); }

int PrefsStore::GetInt(const std::string& key, int defaultValue) {
  const Value* v = FindValue(key, Type::Int);
  return v ? v->i : defaultValue;
}

float PrefsStore::GetFloat(const std::string& key) { return GetFloat(key, 0.0f); }

float PrefsStore::GetFloat(const std::string& key, float defaultValue) {
  const Value* v = FindValue(key, Type::Float);
  return v ? v->f : defaultValue;
}

std::string PrefsStore::GetString(const std::string& key) { return GetString(key, {}); }

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) {
  const Value* v = FindValue(key, Type::String);
  return v ? v->s : defaultValue;
}

bool PrefsStore::HasKey(const std::string& key) { return State().values.count(key) != 0; }

void PrefsStore::SetInt(const std::string& key, int value) {
  Store(key, Value{Type::Int, value, 0.0f, {}});
}

void PrefsStore::SetFloat(const std::string& key, float value) {
  Store(key, Value{Type::Float, 0, value, {}});
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
  Store(key, Value{Type::String, 0, 0.0f, value});
}

void PrefsStore::DeleteKey(const std::string& key) {
  StoreState& s = State();
  if (s.values.erase(key) != 0) {
    s.pending.insert(key);
  }
}

void PrefsStore::DeleteAll() {
  StoreState& s = State();
  s.values.clear();
  s.pending.clear();
  s.clearAll = true;
}

bool PrefsStore::Save() { return Flush(false); }

void PrefsStore::Tick(double unscaledSeconds) {
  StoreState& s = State();
  if (unscaledSeconds > 0.0) {
    s.sinceAttempt += unscaledSeconds;
  }
  if (s.sinceAttempt >= kAutosaveSeconds && HasPendingChanges()) {
    Flush(true);
  }
}

bool PrefsStore::HasPendingChanges() {
  const StoreState& s = State();
  return s.clearAll || !s.pending.empty();
}

std::filesystem::path PrefsStore::FilePath() {
  const StoreState& s = State();
  return s.hasFile ? s.path : std::filesystem::path{};
}

std::vector<PrefsStore::Entry> PrefsStore::Entries() {
  std::vector<Entry> entries;
  entries.reserve(State().values.size());
  for (const auto& [key, v] : State().values) {
    entries.push_back(Entry{key, v.type, v.i, v.f, v.s});
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return entries;
}

}  // namespace platform
