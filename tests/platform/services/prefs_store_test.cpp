/*
 * Exercises the preference store against real SQLite files in a throwaway folder. Values go in
 * through the static store and are checked through its getters, after closing and reopening so
 * that reads come from disk, or through an independent connection that sees only committed rows.
 * Failures are provoked for real, with damaged files, a locked database, unusable folders and a
 * killed process, and judged by return values, the number of logged errors and what survives.
 * Store and log are process-wide, so the fixture closes the one and clears the other before each
 * test.
 */
#include "platform/services/prefs_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Owns a fresh folder and deletes it with its contents. Copying is ruled out because the first
// copy destroyed would delete the folder under the other. If mkdtemp fails the path stays empty,
// which SetUp turns into a failure.
class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/kerbside-prefs-XXXXXX";
    if (mkdtemp(pattern) != nullptr) {
      path_ = pattern;
    }
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ec;
    // A test may have taken the write permission away.
    for (const auto& entry : fs::recursive_directory_iterator(path_, ec)) {
      // Only folders matter here: removing an entry needs write permission on the folder that
      // holds it, not on the entry itself.
      if (entry.is_directory(ec)) {
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
      }
    }
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A file that doesn't exist reads as an empty string. The damage test relies on this when it
// compares -wal files that may be absent.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Counts errors since the last ClearCapture, so a test can insist on exactly one report per
// failure.
int ErrorCount() {
  int n = 0;
  for (const Log::Line& line : Log::Captured()) {
    n += line.level == Log::Level::Error ? 1 : 0;
  }
  return n;
}

/// A second, independent connection to a store's file: what another process would see.
class RawFile {
 public:
  explicit RawFile(const fs::path& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
      // SQLite normally hands back a handle even when opening fails, so the message can be read
      // here and the destructor can close it.
      ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db_);
    }
  }
  RawFile(const RawFile&) = delete;
  RawFile& operator=(const RawFile&) = delete;
  ~RawFile() { sqlite3_close(db_); }

  bool Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  }

  /// The committed value of `key` as text, or nothing when the row is absent.
  std::optional<std::string> Value(const std::string& key) {
    sqlite3_stmt* stmt = nullptr;
    std::optional<std::string> result;
    // The cast lets one helper check ints and strings alike: a stored 1500 comes back as "1500".
    // If the table is missing, prepare leaves stmt null, the step yields no row and the result is
    // nullopt.
    sqlite3_prepare_v2(db_, "SELECT CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1, &stmt,
                       nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      // A NULL value gives a null pointer. It becomes an empty string so that a row that exists is
      // not mistaken for an absent one.
      result = text ? text : "";
    }
    // The text belongs to the statement and was copied above. Finalizing also ends the read, so
    // that later calls see newer commits.
    sqlite3_finalize(stmt);
    return result;
  }

  int RowCount() {
    sqlite3_stmt* stmt = nullptr;
    // Stays -1 when the query fails, so a failure can't pass for an empty table.
    int n = -1;
    sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM prefs", -1, &stmt, nullptr);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      n = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return n;
  }

 private:
  sqlite3* db_ = nullptr;
};

class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against an empty
    // path.
    ASSERT_FALSE(temp.path().empty());
    Log::SetEcho(false);
    Log::ClearCapture();
    PrefsStore::Close();
  }
  // Runs before the fixture's members are destroyed, so the store lets go of its file before temp
  // deletes the folder.
  void TearDown() override { PrefsStore::Close(); }

  fs::path File() const { return temp.path() / PrefsStore::kFileName; }

  /// Closes and reopens the store, so every read afterwards comes from the file.
  void Reopen() {
    PrefsStore::Close();
    // A fatal failure leaves only Reopen; the calling test still runs its remaining checks.
    ASSERT_TRUE(PrefsStore::Open(temp.path()));
  }

  // Lists the databases moved aside, leaving out their -wal and -shm companions so that the size
  // is the number of damaged files. Directory order is unspecified, so callers must not rely on
  // which comes first.
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(temp.path())) {
      std::string name = entry.path().filename().string();
      bool sidecar = name.ends_with("-wal") || name.ends_with("-shm");
      if (name.starts_with("prefs.sqlite3.damaged-") && !sidecar) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  TempDir temp;
};

TEST_F(PrefsStoreTest, AbsentAndWrongTypeReadsGiveTheGettersDefault) {
  // At most one of i, f and s is set: the type and value the key holds after `write`. With all
  // three empty the key must be absent.
  struct Case {
    const char* what;
    std::function<void(const std::string&)> write;
    std::optional<int> i;
    std::optional<float> f;
    std::optional<std::string> s;
  };
  const std::vector<Case> cases = {
      {"absent", [](const std::string&) {}, {}, {}, {}},
      {"int", [](const std::string& k) { PrefsStore::SetInt(k, 7); }, 7, {}, {}},
      {"zero int", [](const std::string& k) { PrefsStore::SetInt(k, 0); }, 0, {}, {}},
      {"float", [](const std::string& k) { PrefsStore::SetFloat(k, 2.5f); }, {}, 2.5f, {}},
      {"string", [](const std::string& k) { PrefsStore::SetString(k, "abc"); }, {}, {}, "abc"},
      {"empty string", [](const std::string& k) { PrefsStore::SetString(k, ""); }, {}, {}, ""},
      {"int replaced by string",
       [](const std::string& k) {
         // The later write decides the type as well: GetInt must then give its default, not the
         // old 7.
         PrefsStore::SetInt(k, 7);
         PrefsStore::SetString(k, "x");
       },
       {},
       {},
       "x"},
      {"string replaced by float",
       [](const std::string& k) {
         PrefsStore::SetString(k, "x");
         PrefsStore::SetFloat(k, -1.5f);
       },
       {},
       -1.5f,
       {}},
      {"float replaced by int",
       [](const std::string& k) {
         PrefsStore::SetFloat(k, 1.0f);
         PrefsStore::SetInt(k, 1);
       },
       1,
       {},
       {}},
      {"deleted",
       [](const std::string& k) {
         PrefsStore::SetInt(k, 3);
         PrefsStore::DeleteKey(k);
       },
       {},
       {},
       {}},
  };
  ASSERT_TRUE(PrefsStore::Open(temp.path()));
  auto key = [](size_t n) { return "case" + std::to_string(n); };
  for (size_t n = 0; n < cases.size(); ++n) {
    cases[n].write(key(n));
  }
  // The checks come before Reopen, so the first pass reads memory and the second reads the file.
  // Nothing calls Save, so the second pass also depends on Close committing.
  for (const char* where : {"in memory", "after reopening"}) {
    for (size_t n = 0; n < cases.size(); ++n) {
      const Case& c = cases[n];
      const std::string k = key(n);
      SCOPED_TRACE(std::string(c.what) + ", " + where);
      EXPECT_EQ(PrefsStore::GetInt(k), c.i.value_or(0));
      // A second default tells a stored zero from a missing key: "zero int" gives 0 both times,
      // "absent" gives 0 and then -7.
      EXPECT_EQ(PrefsStore::GetInt(k, -7), c.i.value_or(-7));
      EXPECT_EQ(PrefsStore::GetFloat(k), c.f.value_or(0.0f));
      EXPECT_EQ(PrefsStore::GetFloat(k, 4.5f), c.f.value_or(4.5f));
      EXPECT_EQ(PrefsStore::GetString(k), c.s.value_or(""));
      EXPECT_EQ(PrefsStore::GetString(k, "dflt"), c.s.value_or("dflt"));
      EXPECT_EQ(PrefsStore::HasKey(k), c.i || c.f || c.s);
    }
    Reopen();
  }
}

TEST_F(PrefsStoreTest, ValuesSurviveCloseAndOpenBitExact) {
  const std::vector<int> ints = {
      0, 1, -1, 1000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  const std::vector<float> floats = {0.1f,
                                     -0.0f,
                                     1.0f / 3.0f,
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::max(),
                                     -std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::quiet_NaN()};
  // The explicit length of 10 (3 + 1 + 6) keeps the bytes after the embedded nul. A store that
  // took lengths from strlen would give back only "nul".
  const std::vector<std::string> strings = {"", "Brindlecraft Studios", "Ünïcødé 🚌",
                                            std::string("nul\0inside", 10),
                                            std::string(20000, 'x')};
  ASSERT_TRUE(PrefsStore::Open(temp.path()));
  for (size_t n = 0; n < ints.size(); ++n) {
    PrefsStore::SetInt("i" + std::to_string(n), ints[n]);
  }
  for (size_t n = 0; n < floats.size(); ++n) {
    PrefsStore::SetFloat("f" + std::to_string(n), floats[n]);
  }
  for (size_t n = 0; n < strings.size(); ++n) {
    PrefsStore::SetString("s" + std::to_string(n), strings[n]);
  }

  // Close commits what was never flushed, and leaves an empty store with no file.
  PrefsStore::Close();
  EXPECT_FALSE(PrefsStore::HasKey("i0"));
  EXPECT_TRUE(PrefsStore::FilePath().empty());
  ASSERT_TRUE(PrefsStore::Open(temp.path()));
  EXPECT_EQ(PrefsStore::FilePath(), File());

  for (size_t n = 0; n < ints.size(); ++n) {
    // The default is not one of the stored values, so a lost row can't pass as a match.
    EXPECT_EQ(PrefsStore::GetInt("i" + std::to_string(n), 12345), ints[n]) << n;
  }
  for (size_t n = 0; n < floats.size(); ++n) {
    float read = PrefsStore::GetFloat("f" + std::to_string(n), 12345.0f);
    // NaN compares unequal even to itself, so only its being NaN is checked, not its exact bits.
    if (std::isnan(floats[n])) {
      EXPECT_TRUE(std::isnan(read)) << n;
    } else {
      // Bits are compared because -0.0f == 0.0f, so a lost sign would slip through an ordinary
      // comparison.
      EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(floats[n]))
          << n << ": " << read;
    }
  }
  for (size_t n = 0; n < strings.size(); ++n) {
    EXPECT_EQ(PrefsStore::GetString("s" + std::to_string(n), "?"), strings[n]) << n;
  }

  std::vector<PrefsStore::Entry> entries = PrefsStore::Entries();
  ASSERT_EQ(entries.size(), ints.size() + floats.size() + strings.size());
  EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                             [](const auto& a, const auto& b) { return a.key < b.key; }));
  // The keys run f0 to f6, i0 to i5 and s0 to s4, 18 in all, so f0 with 0.1f sorts first.
  EXPECT_EQ(entries.front().key, "f0");
  EXPECT_EQ(entries.front().type, PrefsStore::Entry::Type::Float);
  EXPECT_EQ(entries.front().f, 0.1f);
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(PrefsStoreTest, PendingChangesReachTheFileOnlyOnSave) {
  ASSERT_TRUE(PrefsStore::Open(temp.path()));
  RawFile raw(File());

  PrefsStore::SetInt("coins", 1500);
  PrefsStore::SetString("name", "a");
  EXPECT_TRUE(PrefsStore::HasPendingChanges());
  EXPECT_EQ(raw.Value("coins"), std::nullopt);
  ASSERT_TRUE(PrefsStore::Save());
  EXPECT_FALSE(PrefsStore::HasPendingChanges());
  EXPECT_EQ(raw.Value("coins"), "1500");

  PrefsStore::SetInt("coins", 2500);
  PrefsStore::DeleteKey("name");
  EXPECT_EQ(raw.Value("coins"), "1500");
  EXPECT_EQ(raw.Value("name"), "a");
  ASSERT_TRUE(PrefsStore::Save());
  EXPECT_EQ(raw.Value("coins"), "2500");
  EXPECT_EQ(raw.Value("name"), std::nullopt);

  // Clearing and then writing again in the same flush keeps only the new key.
  PrefsStore::DeleteAll();
  PrefsStore::SetInt("firstTime", 1);
  // This one row is still the old coins; the clear and firstTime are both only in memory. After
  // the Save the count is 1 again, but the row is now firstTime.
  EXPECT_EQ(raw.RowCount(), 1);
  EXPECT_EQ(raw.Value("coins"), "2500");
  // The clear has to reach the file ahead of the insert; the other way round no row would be left.
  ASSERT_TRUE(PrefsStore::Save());
  EXPECT_EQ(raw.RowCount(), 1);
  EXPECT_EQ(raw.Value("firstTime"), "1");
}

TEST_F(PrefsStoreTest, RewritingTheSameValueLeavesNothingPending) {
  ASSERT_TRUE(PrefsStore::Open(temp.path()));
  PrefsStore::SetFloat("music", 0.0f);
  PrefsStore::SetInt("coins", 5);
  ASSERT_TRUE(PrefsStore::Save());

  PrefsStore::SetFloat("music", 0.0f);
  PrefsStore::SetInt("coins", 5);
  EXPECT_FALSE(PrefsStore::HasPendingChanges());

  struct Change {
    const char* what;
    std::function<void()> write;
  };
  // Each change is applied on top of the one before. The first two keep the number equal to zero
  // and alter only the sign bit or the type, so a plain numeric comparison in the store would miss
  // them.
  const Change changes[] = {
      {"negative zero", [] { PrefsStore::SetFloat("music", -0.0f); }},
      {"same number, other type", [] { PrefsStore::SetInt("music", 0); }},
      {"other value", [] { PrefsStore::SetInt("coins", 6); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.write();
    EXPECT_TRUE(PrefsStore::HasPendingChanges());
    // Saving clears the pending flag, so the next change has to raise it by itself.
    ASSERT_TRUE(PrefsStore::Save());
  }
}

TEST_F(PrefsStoreTest, SavedValuesSurviveSigkillRightAfterSave) {
  // The store is closed at this point, so no SQLite connection is carried across the fork, which
  // SQLite does not allow.
  pid_t child = fork();
  ASSERT_NE(child, -1);
  // Assertions in the child would not reach the parent's results, so it reports through exit
  // codes: 3 when Open or Save failed, 4 when the kill did not take effect.
  if (child == 0) {
    bool ok = PrefsStore::Open(temp.path());
    PrefsStore::SetInt("coins", 2500);
    PrefsStore::SetFloat("music", 0.1f);
    PrefsStore::SetString("Vehicle0PlateText", "KERB 1");
    ok = PrefsStore::Save() && ok;
    // Never saved, so it must be gone later. Finding it would mean that something had committed
    // after Save.
    PrefsStore::SetInt("afterSave", 1);
    if (!ok) {
      // _exit runs no destructors, so the child does not delete the folder that the parent still
      // needs.
      _exit(3);
    }
    // SIGKILL can't be caught, so neither Close nor any exit handler gets to write.
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  ASSERT_TRUE(PrefsStore::Open(temp.path()));
  EXPECT_EQ(PrefsStore::GetInt("coins"), 2500);
  EXPECT_EQ(PrefsStore::GetFloat("music"), 0.1f);
  EXPECT_EQ(PrefsStore::GetString("Vehicle0PlateText"), "KERB 1");
  EXPECT_FALSE(PrefsStore::HasKey("afterSave"));
}

TEST_F(PrefsStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsFresh) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> damage;
  };
  const Case cases[] = {
      {"not a database",
       [](const fs::path& file) {
         std::string garbage;
         for (int n = 0; n < 600; ++n) {
           garbage += "coins=1500;" + std::to_string(n * 7919);
         }
         WriteBytes(file, garbage);
         // The companion file must move aside together with the database. += changes a path in
         // place, hence the temporary copy of `file`.
         WriteBytes(fs::path(file) += "-wal", "not a journal either");
       }},
      {"foreign table layout",
       [](const fs::path& file) {
         RawFile raw(file);
         // This is a sound SQLite file with a table of the right name, so opening it raises no
         // error; only its columns give it away.
         raw.Exec("CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('coins', 1)");
       }},
      {"overwritten pages",
       [](const fs::path& file) {
         ASSERT_TRUE(PrefsStore::Open(file.parent_path()));
         for (int n = 0; n < 400; ++n) {
           PrefsStore::SetInt("key" + std::to_string(n), n);
         }
         PrefsStore::Close();
         std::string bytes = ReadBytes(file);
         ASSERT_GT(bytes.size(), 8192u);
         // The first 4096 bytes, which hold the SQLite header, stay intact, so the file still
         // looks like a database and the damage lies further in. The size check makes sure that
         // more than 4096 bytes get overwritten.
         std::fill(bytes.begin() + 4096, bytes.end(), '\xA5');
         WriteBytes(file, bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Copies from the case before are removed so that the count of one below belongs to this case
    // alone.
    for (const fs::path& old : AsideFiles()) {
      fs::remove(old);
    }
    c.damage(File());
    // Both files are read before Open, which moves them away; the copies aside must match them
    // byte for byte.
    const std::string original = ReadBytes(File());
    const std::string originalWal = ReadBytes(fs::path(File()) += "-wal");
    Log::ClearCapture();

    EXPECT_TRUE(PrefsStore::Open(temp.path()));
    std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the binary contents.
    EXPECT_TRUE(ReadBytes(aside[0]) == original);
    EXPECT_TRUE(ReadBytes(fs::path(aside[0]) += "-wal") == originalWal);
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(Log::Contains(File().string()));
    EXPECT_TRUE(Log::Contains(aside[0].string()));
    EXPECT_TRUE(PrefsStore::Entries().empty());

    PrefsStore::SetInt("coins", 1000);
    ASSERT_TRUE(PrefsStore::Save());
    Reopen();
    EXPECT_EQ(PrefsStore::GetInt("coins"), 1000);
    // Still one: the fresh file opens without another report.
    EXPECT_EQ(ErrorCount(), 1);
    PrefsStore::Close();
    // The next case needs an empty place: the foreign layout's CREATE TABLE would fail if a prefs
    // table were already there.
    fs::remove(File());
  }
}

TEST_F(PrefsStoreTest, DamageTwiceKeepsBothCopiesAside) {
  for (const char* garbage : {"first damaged copy", "second damaged copy"}) {
    PrefsStore::Close();
    // On the second round this overwrites the fresh database that the first round's Open created.
    WriteBytes(File(), std::string(garbage) + std::string(4096, '#'));
    EXPECT_TRUE(PrefsStore::Open(temp.path()));
  }
  std::vector<fs::path> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 2u);
  // Six characters are enough to tell the copies apart, "first " with its space and "second". They
  // are sorted because the directory may list them either way.
  std::vector<std::string> contents = {ReadBytes(aside[0]).substr(0, 6),
                                       ReadBytes(aside[1]).substr(0, 6)};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first ", "second"}));
}

// Runs the store against a folder it cannot write, then makes the folder usable with `repair`.
// `savedStars` is the "Stars" value already in the folder's file, which stays readable.
void ExpectMemoryOnlyUntilRepaired(const fs::path& dir, const std::function<void()>& repair,
                                   int savedStars = 0) {
  // False means the folder can't be written, not that the store is unusable: the getters and
  // setters below must go on working.
  EXPECT_FALSE(PrefsStore::Open(dir));
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_TRUE(Log::Contains(dir.string()));
  EXPECT_EQ(PrefsStore::GetInt("Stars"), savedStars);

  PrefsStore::SetInt("coins", 1500);
  PrefsStore::SetString("CompanyName", "Kerb");
  EXPECT_EQ(PrefsStore::GetInt("coins"), 1500);
  EXPECT_EQ(PrefsStore::GetString("CompanyName"), "Kerb");

  EXPECT_FALSE(PrefsStore::Save());
  // One error came from Open and one from this explicit Save.
  EXPECT_EQ(ErrorCount(), 2);
  EXPECT_TRUE(PrefsStore::HasPendingChanges());

  // Autosave keeps trying but reports a failure that keeps repeating only once.
  for (int n = 0; n < 5; ++n) {
    // Each tick passes a whole autosave interval, so every round is due for another attempt, yet
    // five failures leave the count at 2.
    PrefsStore::Tick(PrefsStore::kAutosaveSeconds);
  }
  EXPECT_EQ(ErrorCount(), 2);
  EXPECT_TRUE(PrefsStore::HasPendingChanges());

  repair();
  // No Open comes in between, so the store must remember the folder and try it again by itself.
  EXPECT_TRUE(PrefsStore::Save());
  EXPECT_FALSE(PrefsStore::HasPendingChanges());
  PrefsStore::Close();
  ASSERT_TRUE(PrefsStore::Open(dir));
  EXPECT_EQ(PrefsStore::GetInt("coins"), 1500);
  EXPECT_EQ(PrefsStore::GetString("CompanyName"), "Kerb");
  // The late save has to add to the existing file; replacing it would lose the earlier Stars
  // value.
  EXPECT_EQ(PrefsStore::GetInt("Stars"), savedStars);
}

TEST_F(PrefsStoreTest, FolderUnderARegularFileKeepsValuesInMemory) {
  const fs::path blocker = temp.path() / "blocker";
  WriteBytes(blocker, "a file where the folder should be");
  // No folder can be made below a regular file, even by root. Once the blocker is gone, Save has
  // to create both missing levels, blocker and kerbside.
  ExpectMemoryOnlyUntilRepaired(blocker / "kerbside", [&] { fs::remove(blocker); });
}

TEST_F(PrefsStoreTest, ReadOnlyFolderKeepsValuesInMemory) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "root ignores folder permissions";
  }
  const fs::path dir = temp.path() / "locked";
  ASSERT_TRUE(PrefsStore::Open(dir));
  PrefsStore::SetInt("Stars", 9);
  PrefsStore::Close();
  // Read and execute stay, so the saved file can still be found and read, but nothing new can be
  // created beside it.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  ExpectMemoryOnlyUntilRepaired(
      dir, [&] { fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add); }, 9);
}

TEST_F(PrefsStoreTest, WriteRefusedByTheFileIsKeptAndRetried) {
  ASSERT_TRUE(PrefsStore::Open(temp.path()));
  PrefsStore::SetInt("coins", 1);
  ASSERT_TRUE(PrefsStore::Save());

  RawFile other(File());
  // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and leave
  // Save unhindered.
  ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));  // another writer holds the file
  PrefsStore::SetInt("coins", 2);
  PrefsStore::SetInt("bus0", 1);
  EXPECT_FALSE(PrefsStore::Save());
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_TRUE(PrefsStore::HasPendingChanges());
  EXPECT_EQ(PrefsStore::GetInt("coins"), 2);

  ASSERT_TRUE(other.Exec("ROLLBACK"));
  // Both changes from the refused attempt must go through now, without being set again.
  EXPECT_TRUE(PrefsStore::Save());
  EXPECT_EQ(other.Value("coins"), "2");
  EXPECT_EQ(other.Value("bus0"), "1");
}

TEST_F(PrefsStoreTest, KeysAndValuesShapedLikeSqlAreStoredAsData) {
  // Pasted into a statement, this key would close its string literal and drop the table. The value
  // is also used as a key below, so both columns get such text.
  const std::string key = "x'); DROP TABLE prefs;--";
  const std::string value = "'; DELETE FROM prefs; --\"";
  ASSERT_TRUE(PrefsStore::Open(temp.path()));
  PrefsStore::SetInt("coins", 1000);
  PrefsStore::SetString(key, value);
  PrefsStore::SetInt(value, 7);
  ASSERT_TRUE(PrefsStore::Save());
  Reopen();
  EXPECT_EQ(PrefsStore::GetString(key), value);
  EXPECT_EQ(PrefsStore::GetInt(value), 7);
  EXPECT_EQ(PrefsStore::GetInt("coins"), 1000);
  EXPECT_EQ(PrefsStore::Entries().size(), 3u);
}

TEST_F(PrefsStoreTest, TickAutosavesThreeSecondsAfterTheLastAttempt) {
  ASSERT_TRUE(PrefsStore::Open(temp.path()));
  RawFile raw(File());

  PrefsStore::SetInt("coins", 10);
  PrefsStore::Tick(1.0);
  PrefsStore::Tick(1.0);
  EXPECT_EQ(raw.Value("coins"), std::nullopt);
  // 1.0 + 1.0 + 0.5 = 2.5 is still short; the next half second makes exactly 3.0, which already
  // counts. These steps are exact in binary, so no rounding blurs the limit.
  PrefsStore::Tick(0.5);
  EXPECT_EQ(raw.Value("coins"), std::nullopt);
  PrefsStore::Tick(0.5);
  EXPECT_EQ(raw.Value("coins"), "10");
  EXPECT_FALSE(PrefsStore::HasPendingChanges());

  // An explicit flush restarts the count as well.
  PrefsStore::Tick(2.5);
  PrefsStore::SetInt("coins", 20);
  ASSERT_TRUE(PrefsStore::Save());
  PrefsStore::SetInt("coins", 30);
  // Had Save not restarted the count, 2.5 + 2.5 = 5 seconds would have committed 30 here.
  PrefsStore::Tick(2.5);
  EXPECT_EQ(raw.Value("coins"), "20");
  PrefsStore::Tick(0.5);
  EXPECT_EQ(raw.Value("coins"), "30");
}

TEST_F(PrefsStoreTest, WorksInMemoryBeforeAnyOpen) {
  EXPECT_TRUE(PrefsStore::FilePath().empty());
  PrefsStore::SetInt("coins", 1000);
  PrefsStore::SetFloat("music", 1.0f);
  EXPECT_EQ(PrefsStore::GetInt("coins"), 1000);
  EXPECT_EQ(PrefsStore::GetFloat("music"), 1.0f);
  // With no folder ever opened, Save has nothing to write to and still succeeds, unlike after a
  // failed Open.
  EXPECT_TRUE(PrefsStore::Save());
  // Far past the interval, so an autosave attempt without a file must stay silent too.
  PrefsStore::Tick(10.0);
  EXPECT_EQ(PrefsStore::GetInt("coins"), 1000);
  EXPECT_EQ(ErrorCount(), 0);
  EXPECT_TRUE(fs::is_empty(temp.path()));
}

}  // namespace
}  // namespace platform
