// The player's folders, from the environment and user-dirs.dirs, as the desktop gives them.
#include "hosts/user_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::environment;
using testing_support::TempDir;
using testing_support::writeFile;

TEST(UserFolders, AbsoluteXdgVariablesWinOverTheHomeDefaults) {
  const auto plain = environment({{"HOME", "/home/ana"}});
  EXPECT_EQ(hosts::configFolder(plain), fs::path("/home/ana/.config"));
  EXPECT_EQ(hosts::dataFolder(plain), fs::path("/home/ana/.local/share"));
  const auto set =
      environment({{"HOME", "/home/ana"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", "/data"}});
  EXPECT_EQ(hosts::configFolder(set), fs::path("/cfg"));
  EXPECT_EQ(hosts::dataFolder(set), fs::path("/data"));
  // A relative one is ignored, as the base directory rules say.
  const auto relative = environment({{"HOME", "/home/ana"}, {"XDG_CONFIG_HOME", "cfg"}});
  EXPECT_EQ(hosts::configFolder(relative), fs::path("/home/ana/.config"));
  // With neither HOME nor an XDG variable there is nothing to build a path from, so the result is
  // empty rather than a path such as /.config.
  EXPECT_FALSE(hosts::configFolder(environment({})));
}

TEST(UserFolders, UserDirsLinesAreReadAsXdgUserDirReadsThem) {
  const fs::path home = "/home/ana";
  struct Case {
    const char* text;
    std::optional<fs::path> folder;
  };
  // The entry's name must match whole, so XDG_PICTURES_DIRX is passed over, and $HOME counts just
  // when it stands alone or a slash follows: $HOMEX/P is refused. A value that comes to the home
  // folder itself, with or without the slash, means no folder. Of two good lines the later one
  // wins, giving B here.
  const Case cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", home / "Pictures"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"$HOME/Images\"\n",
       home / "Images"},
      {"XDG_PICTURES_DIR=\"/srv/photos\"\n", fs::path("/srv/photos")},
      {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", home / "B"},  // the last
      {"XDG_PICTURES_DIR=\"$HOME\"\n", std::nullopt},                                // switched off
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", std::nullopt},                               // the same
      {"XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},  // neither $HOME nor absolute
      {"XDG_PICTURES_DIR=\"$HOMEX/P\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"$(rm -rf ~)\"\n", std::nullopt},  // never run, never taken
      {"XDG_PICTURES_DIR=\"$HOME/a\\\"b\"\n", std::nullopt},
      {"XDG_PICTURES_DIRX=\"$HOME/P\"\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hosts::userDirsEntry(c.text, "XDG_PICTURES_DIR", home), c.folder) << c.text;
  }
}

TEST(UserFolders, ScreenshotsGoToThePicturesFolderElseTheDataFolder) {
  TempDir dir;
  // One folder serves as HOME and as the config folder, so the user-dirs.dirs written straight
  // into it is the one looked up.
  const std::string home = dir.path().string();
  writeFile(dir.path() / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  const auto configured = environment({{"HOME", home}, {"XDG_CONFIG_HOME", home}});
  EXPECT_EQ(hosts::screenshotFolder(configured), dir.path() / "Bilder");
  // The same file is in place, but the variable comes before it: /shots, not Bilder.
  const auto overridden =
      environment({{"HOME", home}, {"XDG_CONFIG_HOME", home}, {"XDG_PICTURES_DIR", "/shots"}});
  EXPECT_EQ(hosts::screenshotFolder(overridden), fs::path("/shots"));
  // XDG_CONFIG_HOME is gone, so the config folder is .config below home, which does not exist; the
  // file in home itself is not used, and the answer is a durlo folder in the data folder.
  const auto unconfigured = environment({{"HOME", home}, {"XDG_DATA_HOME", "/data"}});
  EXPECT_EQ(hosts::screenshotFolder(unconfigured), fs::path("/data/durlo"));
  // Without any variable the last resort is the current folder.
  EXPECT_EQ(hosts::screenshotFolder(environment({})), fs::path("."));
}

// user-dirs.dirs is read with limits: what is no small plain file gives no folder, at once, in
// one line; a folder name with control codes is no entry.
TEST(UserFolders, AUserDirsFileThatIsNoSmallTextGivesNoPicturesFolder) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* says;  // on the standard error
  };
  // Opening a pipe for reading blocks while it has no writer, and /dev/zero never ends, so a plain
  // read of either would hang the test. The entry with 10,000,000 letters is well formed and is
  // refused for its size.
  const Case cases[] = {
      {"a pipe", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }, "not a regular file"},
      {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
       "not a regular file"},
      {"a file of 10 MB",
       [](const fs::path& f) {
         writeFile(f, "XDG_PICTURES_DIR=\"$HOME/" + std::string(10'000'000, 'p') + "\"\n");
       },
       "larger than a user-dirs.dirs file can be (8 KiB)"},
      {"a name with control codes",
       [](const fs::path& f) { writeFile(f, "XDG_PICTURES_DIR=\"$HOME/\x1B[2J\"\n"); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, because they all create the same file name.
    TempDir dir;
    c.make(dir.path() / "user-dirs.dirs");
    const auto env =
        environment({{"HOME", dir.path().string()}, {"XDG_CONFIG_HOME", dir.path().string()}});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(hosts::picturesFolder(env), std::nullopt);
    const std::string said = ::testing::internal::GetCapturedStderr();
    // An empty text means the case must print nothing at all: the name with control codes is
    // dropped in silence, while the refused files get one line each.
    if (*c.says) {
      EXPECT_NE(said.find(c.says), std::string::npos) << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    } else {
      EXPECT_EQ(said, "");
    }
  }
}

}  // namespace
