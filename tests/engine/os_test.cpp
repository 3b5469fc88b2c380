/*
 * Checks the services beneath the engine: files, preferences, sealed secrets, compression,
 * checksums and dates. Tests that touch the disk use the fixture, which points the home folder at
 * a temporary one and puts the old one back afterwards. The rest work on values in memory and need
 * no fixture.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/os/calendar.h"
#include "engine/os/cipher.h"
#include "engine/os/digest.h"
#include "engine/os/files.h"
#include "engine/os/gzip.h"
#include "engine/os/preferences.h"

namespace fs = std::filesystem;

namespace {

class Os : public testing::Test {
 protected:
  void SetUp() override { Files::SetHome(home); }
  void TearDown() override {
    Files::SetHome(previousHome);
    // Removes the folder held by the fixture, not the current home, because a test may have
    // pointed the home at a folder such as /sys.
    fs::remove_all(home);
  }

  const fs::path previousHome = Files::Home();
  // The process id keeps test runs at the same time out of each other's folder.
  const fs::path home = fs::temp_directory_path() / ("hearthward-os-" + std::to_string(getpid()));
};

TEST_F(Os, AFailedReplacementLeavesTheOldFileAndNoLitter) {
  Files::Replace(home / "saves/one", "old");
  Files::Replace(home / "saves/one", "new");
  EXPECT_EQ(Files::ReadText(home / "saves/one"), "new");

  // The target is a folder, so the replacement fails. The single entry counted in the home
  // afterwards is saves itself, which shows that no temporary file was left beside it.
  EXPECT_THROW(Files::Replace(home / "saves", "a folder is in the way"), std::system_error);
  EXPECT_EQ(Files::ReadText(home / "saves/one"), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(home), fs::directory_iterator()), 1);
  EXPECT_THROW(Files::Read(home / "saves"), std::system_error);
}

// A home that would lose every save is refused at launch with the folder and the trouble named, and nothing in the
// way is touched; a missing one is made.
TEST_F(Os, AHomeThatCannotHoldSavesIsRefusedByName) {
  Files::Replace(home / "a file", "kept");
  const struct {
    fs::path folder;
    const char* reason;
  } refused[] = {
      {home / "a file", "a file of that name is in the way"},
      {home / "a file/saves", "is a file, not a folder"},
      // Nobody may make files in the kernel's own folders, whoever the player is.
      {"/sys", "Permission denied"},
  };
  for (const auto& [folder, reason] : refused) {
    Files::SetHome(folder);
    try {
      Files::MakeHome();
      ADD_FAILURE() << folder << " was taken";
    } catch (const Files::UnusableHome& error) {
      EXPECT_EQ(error.folder, folder);
      // The quotes pin the whole path: without them the name of a file would also match a longer
      // path that begins with it.
      EXPECT_NE(std::string(error.what()).find("'" + folder.string() + "'"), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find("--home"), std::string::npos) << error.what();
    }
  }
  EXPECT_EQ(Files::ReadText(home / "a file"), "kept");

  Files::SetHome(home / "new/home");
  Files::MakeHome();
  EXPECT_TRUE(fs::is_directory(home / "new/home"));
  EXPECT_TRUE(fs::is_empty(home / "new/home")) << "the trial write leaves nothing behind";
}

TEST_F(Os, PreferencesSurviveARelaunchOnlyOnceSaved) {
  const std::string awkward = "two\nlines, a \" and a \\";
  Preferences::SetInt("a key", -7);
  Preferences::SetString("text", awkward);
  ASSERT_TRUE(Preferences::Save());
  Preferences::SetInt("unsaved", 1);

  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("a key"), -7);
  EXPECT_EQ(Preferences::GetString("text"), awkward);
  // A key that holds text gives the default when asked for a number.
  EXPECT_EQ(Preferences::GetInt("text", 3), 3);
  EXPECT_FALSE(Preferences::HasKey("unsaved"));
}

TEST_F(Os, ASealedSecretOpensOnlyUnalteredAndWithItsOwnKey) {
  std::string sealed = Cipher::Seal("hunter2");
  EXPECT_EQ(Cipher::Open(sealed), "hunter2");
  EXPECT_EQ(fs::status(home / "installation.key").permissions(), fs::perms::owner_read | fs::perms::owner_write);

  std::string altered = sealed;
  // Picks a letter that differs from the one there, so the text is changed whatever it held.
  altered[40] = altered[40] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(Cipher::Open(altered));
  EXPECT_FALSE(Cipher::Open("not base 64!"));

  fs::remove(home / "installation.key");
  // With the key file gone, sealing makes a new one. The old text now meets a key, but not its
  // own, and must not open.
  Cipher::Seal("makes a new key");
  EXPECT_FALSE(Cipher::Open(sealed));
}

TEST(Gzip, RefusesDamagedAndOversizedData) {
  const Bytes plain(100000, 'x');
  const Bytes packed = Gzip::Compress(plain);
  EXPECT_EQ(Gzip::Decompress(packed), plain);
  // The cases are data short of its last byte, data in another format, no data, and a limit one
  // byte below the true size.
  EXPECT_THROW(Gzip::Decompress(ByteView(packed).first(packed.size() - 1)), std::runtime_error);
  EXPECT_THROW(Gzip::Decompress(AsBytes("{}")), std::runtime_error);
  EXPECT_THROW(Gzip::Decompress({}), std::runtime_error);
  EXPECT_THROW(Gzip::Decompress(packed, plain.size() - 1), std::runtime_error);
}

TEST(Digest, MatchesThePublishedCheckValues) {
  EXPECT_EQ(Digest::Md5(AsBytes("abc")), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Digest::Crc32(AsBytes("123456789")), 0xCBF43926u);
  EXPECT_EQ(Digest::ToBase64(AsBytes("fooba")), "Zm9vYmE=");
}

TEST(Calendar, ConvertsBetweenMomentsDatesAndText) {
  const DateTime moment = Calendar::FromUtc({.year = 2026, .month = 12, .day = 18, .hour = 9, .minute = 30});
  // December 18 is day 334 + 18 = 352 of the year. January 1, 2026 is day 20454 since the epoch,
  // and 351 days later is 20805.
  EXPECT_EQ(Calendar::DaysSinceEpoch(moment), 20805);
  EXPECT_EQ(Calendar::Split(moment, Calendar::Zone::Utc).dayOfYear, 352);
  EXPECT_EQ(Calendar::ToIso(moment), "2026-12-18T09:30:00");
  // The fraction of a second is dropped, so both moments are equal.
  EXPECT_EQ(Calendar::ParseIso("2026-12-18T09:30:00.123Z"), moment);
  EXPECT_FALSE(Calendar::ParseIso("yesterday"));
}

}  // namespace
