// The settings store: where its file lives, how the file is read and written,
// and that a missing, read-only or unwritable file never stops the program.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "SafeFile.h"
#include "temp_folder.h"
#include "SettingsStore.h"

namespace blinkcheck {
namespace {

using testing::FileExists;
using testing::FileMode;
using testing::PermissionsIgnored;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Each test starts with a store that has loaded nothing and points at its own folder.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSettings(); }
    void TearDown() override { ResetSettings(); }

    // Points the store at Name in the test's folder, holding Content when given.
    std::string UseFile(const std::string& Name, std::optional<std::string> Content = std::nullopt)
    {
        const std::string Path = Dir / Name;
        if (Content) WriteBytes(Path, *Content);
        UseSettingsFile(Path);
        return Path;
    }

    TempFolder Dir;
};

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* Name, const char* Value) : Name_(Name)
    {
        if (const char* Old = std::getenv(Name)) Old_ = Old;
        if (Value != nullptr) {
            ::setenv(Name, Value, 1);
        } else {
            ::unsetenv(Name);
        }
    }
    ~ScopedEnv()
    {
        if (Old_) {
            ::setenv(Name_, Old_->c_str(), 1);
        } else {
            ::unsetenv(Name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* Name_;
    std::optional<std::string> Old_;
};

std::string UpperAscii(std::string S)
{
    for (char& C : S) {
        if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
    }
    return S;
}

TEST(SettingsPathTest, ExtensionOfTheExecutableIsReplacedBySys)
{
    const struct {
        const char* Name;
        const char* Exe;
        const char* Settings;
    } Cases[] = {
        {"no extension", "/usr/local/bin/blinkcheck", "/usr/local/bin/blinkcheck.sys"},
        {"windows style", "/opt/tools/viewer.exe", "/opt/tools/viewer.sys"},
        {"only the last extension", "/opt/a.b.c", "/opt/a.b.sys"},
        {"dot in a folder name is no extension", "/opt/v1.2/blinkcheck",
         "/opt/v1.2/blinkcheck.sys"},
        {"leading dot is no extension", "/opt/.hidden", "/opt/.hidden.sys"},
        {"trailing dot", "/opt/odd.", "/opt/odd.sys"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(SettingsPathForExecutable(C.Exe), C.Settings);
    }
}

TEST(SettingsPathTest, FileOfThisProgramIsBesideItsExecutable)
{
    ResetSettings();
    std::string Exe(4096, '\0');
    const ssize_t N = ::readlink("/proc/self/exe", Exe.data(), Exe.size());
    ASSERT_GT(N, 0);
    Exe.resize(static_cast<std::size_t>(N));
#ifdef BLINKCHECK_SETTINGS_PER_USER
    // the packaged build keeps it per user even beside a writable executable
    EXPECT_EQ(SettingsFileName(), SettingsConfigFolder() + Exe.substr(Exe.rfind('/')) + ".sys");
#else
    if (::access(Exe.substr(0, Exe.rfind('/')).c_str(), W_OK) != 0)
        GTEST_SKIP() << "build folder not writable";
    EXPECT_EQ(SettingsFileName(), Exe + ".sys");
#endif
    ResetSettings();
}

TEST(SettingsPathTest, ConfigFolderFollowsXdgConfigHomeThenHome)
{
    const struct {
        const char* Name;
        const char* Xdg;
        const char* Home;
        const char* Folder;
    } Cases[] = {
        {"XDG_CONFIG_HOME set", "/x/cfg", "/h", "/x/cfg/blinkcheck"},
        {"XDG_CONFIG_HOME unset", nullptr, "/h", "/h/.config/blinkcheck"},
        {"XDG_CONFIG_HOME empty", "", "/h", "/h/.config/blinkcheck"},
        {"relative XDG_CONFIG_HOME is ignored", "cfg", "/h", "/h/.config/blinkcheck"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const ScopedEnv Xdg("XDG_CONFIG_HOME", C.Xdg);
        const ScopedEnv Home("HOME", C.Home);
        EXPECT_EQ(SettingsConfigFolder(), C.Folder);
    }
}

TEST(SettingsPathTest, ConfigFolderIsUsedPerUserOrWhenTheExecutablesFolderCannotTakeTheFile)
{
    TempFolder Dir;
    ::mkdir((Dir / "open").c_str(), 0700);
    ::mkdir((Dir / "locked").c_str(), 0500);
    ::mkdir((Dir / "shipped").c_str(), 0700);
    WriteBytes(Dir / "shipped/blinkcheck.sys", "");
    ::chmod((Dir / "shipped").c_str(), 0500);
    const std::string Config = Dir / "cfg";
    const struct {
        const char* Name;
        std::string Beside;
        std::string ConfigFolder;
        std::string Expected;
        bool NeedsPermissions;
        bool PerUser = false;
    } Cases[] = {
        {"writable folder", Dir / "open/blinkcheck.sys", Config, Dir / "open/blinkcheck.sys",
         false},
        {"missing folder", Dir / "gone/blinkcheck.sys", Config, Config + "/blinkcheck.sys", false},
        {"no home folder known", Dir / "gone/blinkcheck.sys", "", Dir / "gone/blinkcheck.sys",
         false},
        {"read-only folder", Dir / "locked/blinkcheck.sys", Config, Config + "/blinkcheck.sys",
         true},
        {"read-only folder holding a settings file", Dir / "shipped/blinkcheck.sys", Config,
         Dir / "shipped/blinkcheck.sys", true},
        {"per user beside a writable folder", Dir / "open/blinkcheck.sys", Config,
         Config + "/blinkcheck.sys", false, true},
        {"per user beside a shipped settings file", Dir / "shipped/blinkcheck.sys", Config,
         Config + "/blinkcheck.sys", false, true},
        {"per user with no home folder known", Dir / "open/blinkcheck.sys", "", "blinkcheck.sys",
         false, true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        if (C.NeedsPermissions && PermissionsIgnored()) continue;  // root may write anywhere
        EXPECT_EQ(ChooseSettingsFile(C.Beside, C.ConfigFolder, C.PerUser), C.Expected);
    }
}

TEST_F(SettingsTest, MissingFileReadsEmptyAndIsCreatedWhenASettingIsSaved)
{
    const std::string Path = UseFile("b.sys");
    EXPECT_EQ(SettingsList(), nullptr) << "nothing is loaded before first use";
    EXPECT_EQ(ReadSetting("SaveFileName"), "");
    ASSERT_NE(SettingsList(), nullptr);
    EXPECT_TRUE(SettingsList()->empty());
    EXPECT_FALSE(LoadSettings());
    EXPECT_TRUE(SaveSettings());
    EXPECT_FALSE(FileExists(Path)) << "nothing changed, nothing written";

    WriteSetting("SaveFileName", "C:\\p\\a.txt");
    EXPECT_TRUE(SettingsDirty());
    EXPECT_EQ(ReadSetting("SaveFileName"), "C:\\p\\a.txt");
    EXPECT_TRUE(SaveSettings());
    EXPECT_FALSE(SettingsDirty());
    EXPECT_EQ(ReadBytes(Path), "SaveFileName=C:\\\\p\\\\a.txt\r\n");
}

TEST_F(SettingsTest, AnyNameAndValueComeBackAfterASaveWithKeysInOtherCase)
{
    std::string AllBytes;
    for (int B = 0; B < 256; ++B) AllBytes.push_back(static_cast<char>(B));
    const struct {
        const char* Name;
        std::string Key;
        std::string Value;
    } Cases[] = {
        {"windows path", "SaveFileName", "C:\\p\\a.txt"},
        {"linux path with japanese", "path", "/home/u/\x95\x5C.txt"},
        {"equals signs", "eq", "a=b=c"},
        {"CR LF", "crlf", "x\r\ny"},
        {"lone LF and lone CR", "breaks", "a\nb\rc\n"},
        {"TAB, comma and quotes", "punct", "t\tc,\"q\"'a'"},
        {"zero byte", "zero", std::string("a\0b", 3)},
        {"trailing backslash", "dir", "C:\\dir\\"},
        {"every byte", "all", AllBytes},
        {"name with equals sign and break", "na=me\r\n", "v"},
        {"double-byte name", "\x95\x5C\x8E\xA6", "shown"},
    };
    const std::string Path = UseFile("b.sys");
    for (const auto& C : Cases) WriteSetting(C.Key, C.Value);
    ASSERT_TRUE(SaveSettings());
    for (const std::string& Line : *SettingsList()) {
        EXPECT_EQ(Line.find_first_of(std::string("\r\n\0", 3)), std::string::npos) << Line;
    }

    UseSettingsFile(Path);
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(ReadSetting(UpperAscii(C.Key)), C.Value);
    }
}

TEST_F(SettingsTest, FileLinesAreFoundAsWritten)
{
    const struct {
        const char* Name;
        std::string File;
        std::string Key;
        std::string Value;
    } Cases[] = {
        {"key in other letter case", "savefilename=x\r\n", "SaveFileName", "x"},
        {"escaped value", "k=C:\\\\p\\x3Dq\r\n", "k", "C:\\p=q"},
        {"value holds an equals sign after the first", "k=a=b\r\n", "k", "a=b"},
        {"first of two matches", "a=1\r\nA=2\r\n", "a", "1"},
        {"line without equals sign is skipped", "SaveFileName\r\nSaveFileName=y", "SaveFileName",
         "y"},
        {"no trimming of the name", "k =1\r\n", "k", ""},
        {"lone CR ends a line", "a=1\rb=2", "b", "2"},
        {"lone LF ends a line", "a=1\nb=2", "b", "2"},
        {"last line without break", "a=1\r\nb=2", "b", "2"},
        {"zero byte ends the text", std::string("a=1\r\n\0b=2\r\n", 12), "b", ""},
        {"zero byte ends a value",
         std::string("a=1\0"
                     "2\r\n",
                     7),
         "a", "1"},
        {"double-byte key matches itself", "\x83\x41=x\r\n", "\x83\x41", "x"},
        {"double-byte key with a lower-case second byte is another key", "\x83\x61=x\r\n",
         "\x83\x41", ""},
        {"missing key", "a=1\r\n", "b", ""},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        UseFile("b.sys", C.File);
        EXPECT_EQ(ReadSetting(C.Key), C.Value);
    }
}

TEST_F(SettingsTest, WritingChangesOnlyTheEntryAndKeepsOtherLinesInPlace)
{
    const struct {
        const char* Name;
        std::string File;
        std::string Key;
        std::string Value;
        std::string Saved;
    } Cases[] = {
        {"replaced in place with the new key's case", "# note\r\nsavefilename=old\r\nother=1\r\n",
         "SaveFileName", "new", "# note\r\nSaveFileName=new\r\nother=1\r\n"},
        {"added at the end", "a=1\r\nb=2", "c", "3", "a=1\r\nb=2\r\nc=3\r\n"},
        {"empty value removes the entry", "a=1\r\nb=2\r\n", "A", "", "b=2\r\n"},
        {"lone breaks become CR LF", "a=1\rb=2\n", "b", "3", "a=1\r\nb=3\r\n"},
        {"lines without equals sign stay", "plain\r\n\r\n", "k", "v", "plain\r\n\r\nk=v\r\n"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string Path = UseFile("b.sys", C.File);
        WriteSetting(C.Key, C.Value);
        EXPECT_TRUE(SettingsDirty());
        EXPECT_TRUE(SaveSettings());
        EXPECT_EQ(ReadBytes(Path), C.Saved);
    }
}

TEST_F(SettingsTest, WritingTheStoredValueAgainWritesNothing)
{
    const std::string Path = UseFile("b.sys", "SaveFileName=C:\\\\p\\\\a.txt\r\n");
    WriteSetting("savefilename", "C:\\p\\a.txt");
    EXPECT_FALSE(SettingsDirty());
    WriteSetting("absent", "");
    EXPECT_FALSE(SettingsDirty()) << "removing what is not there changes nothing";
    ::unlink(Path.c_str());
    FinalizeSettings();
    EXPECT_FALSE(FileExists(Path));
    EXPECT_EQ(SettingsList(), nullptr);

    // an unchanged write after a change keeps the store dirty
    UseFile("c.sys");
    WriteSetting("k", "v");
    WriteSetting("k", "v");
    EXPECT_TRUE(SettingsDirty());
}

TEST_F(SettingsTest, FileIsReadOnceOnFirstUse)
{
    const std::string Path = UseFile("b.sys", "k=first\r\n");
    WriteBytes(Path, "k=second\r\n");
    EXPECT_EQ(ReadSetting("k"), "second") << "not read before first use";
    WriteBytes(Path, "k=third\r\n");
    EXPECT_EQ(ReadSetting("k"), "second");
}

TEST_F(SettingsTest, FinalizeSavesAChangedStoreAndFreesTheList)
{
    const std::string Path = UseFile("b.sys", "a=1\r\n");
    WriteSetting("b", "2");
    FinalizeSettings();
    EXPECT_EQ(SettingsList(), nullptr);
    EXPECT_FALSE(SettingsDirty());
    EXPECT_EQ(ReadBytes(Path), "a=1\r\nb=2\r\n");

    // The exit hook may run after the window's own finalization: it writes nothing.
    WriteBytes(Path, "changed=elsewhere\r\n");
    FinalizeSettings();
    EXPECT_EQ(ReadBytes(Path), "changed=elsewhere\r\n");
}

TEST_F(SettingsTest, SaveCreatesAMissingConfigFolderPrivateToTheUser)
{
    const std::string Path = UseFile("cfg/blinkcheck/blinkcheck.sys");
    WriteSetting("k", "v");
    EXPECT_TRUE(SaveSettings());
    EXPECT_EQ(ReadBytes(Path), "k=v\r\n");
    EXPECT_EQ(FileMode(Dir / "cfg/blinkcheck"), 0700u);
}

TEST_F(SettingsTest, SaveKeepsTheFilesPermissionBits)
{
    const std::string Path = UseFile("b.sys", "k=v\r\n");
    ::chmod(Path.c_str(), 0600);
    WriteSetting("k", "w");
    EXPECT_TRUE(SaveSettings());
    EXPECT_EQ(FileMode(Path), 0600u);
    EXPECT_EQ(Dir.names(), std::set<std::string>{"b.sys"});
}

TEST_F(SettingsTest, ReadOnlyFileIsNeitherReadNorReplaced)
{
    // Without write bits the file is read-only for everyone, root included.
    const std::string Old = "SaveFileName=x\r\n";
    ::mkdir((Dir / "locked").c_str(), 0700);
    for (const char* Name : {"b.sys", "locked/b.sys", "target.sys"}) {
        WriteBytes(Dir / Name, Old);
        ::chmod((Dir / Name).c_str(), 0444);
    }
    ASSERT_EQ(::symlink("target.sys", (Dir / "link.sys").c_str()), 0);
    ::chmod((Dir / "locked").c_str(), 0500);
    const struct {
        const char* Name;
        const char* File;
        const char* Replaced;
    } Cases[] = {
        {"read-only file", "b.sys", "b.sys"},
        {"read-only file in a locked folder is not rewritten in place", "locked/b.sys",
         "locked/b.sys"},
        {"link to a read-only file", "link.sys", "target.sys"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        UseFile(C.File);
        EXPECT_FALSE(SettingsUsable());
        EXPECT_EQ(ReadSetting("SaveFileName"), "");
        EXPECT_FALSE(LoadSettings());
        WriteSetting("SaveFileName", "y");
        EXPECT_FALSE(SaveSettings());
        EXPECT_TRUE(SettingsDirty());
        EXPECT_EQ(ReadBytes(Dir / C.Replaced), Old);
        EXPECT_EQ(FileMode(Dir / C.Replaced), 0444u);
    }
    ::chmod((Dir / "locked").c_str(), 0700);
    EXPECT_EQ(Dir.names(), (std::set<std::string>{"b.sys", "locked", "target.sys", "link.sys"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir / "locked"),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(SettingsTest, UnreadableFileIsSkippedAndReplacedByTheNewEntries)
{
    if (PermissionsIgnored()) GTEST_SKIP() << "root may read any file";
    const std::string Path = UseFile("b.sys", "a=1\r\n");
    ::chmod(Path.c_str(), 0200);
    EXPECT_EQ(ReadSetting("a"), "");
    WriteSetting("b", "2");
    EXPECT_TRUE(SaveSettings());
    ::chmod(Path.c_str(), 0600);
    EXPECT_EQ(ReadBytes(Path), "b=2\r\n");
}

TEST_F(SettingsTest, WritableFileInALockedFolderIsRewrittenInPlace)
{
    if (PermissionsIgnored()) GTEST_SKIP() << "root may write any folder";
    ::mkdir((Dir / "locked").c_str(), 0700);
    const std::string Path = UseFile("locked/b.sys", "a=1\r\n");
    ::chmod((Dir / "locked").c_str(), 0500);
    WriteSetting("a", "2");
    EXPECT_TRUE(SaveSettings());
    EXPECT_EQ(ReadBytes(Path), "a=2\r\n");
}

TEST_F(SettingsTest, FailedSaveReturnsFalseKeepsTheStoreDirtyAndTheOldFileWhole)
{
    WriteBytes(Dir / "plain", "x");
    ::mkdir((Dir / "folder.sys").c_str(), 0700);
    ::mkdir((Dir / "locked").c_str(), 0500);
    const struct {
        const char* Name;
        std::string File;
        bool NeedsPermissions;
        bool PerUser = false;
    } Cases[] = {
        {"folder is a regular file", "plain/b.sys", false},
        {"settings path is a folder", "folder.sys", false},
        {"folder cannot be written", "locked/b.sys", true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        if (C.NeedsPermissions && PermissionsIgnored()) continue;  // root may write anywhere
        UseFile(C.File);
        EXPECT_FALSE(LoadSettings());
        WriteSetting("SaveFileName", "/home/u/p.txt");
        EXPECT_FALSE(SaveSettings());
        EXPECT_TRUE(SettingsDirty());
        EXPECT_EQ(ReadSetting("SaveFileName"), "/home/u/p.txt")
            << "the store keeps working in memory";
        FinalizeSettings();  // fails silently
    }
    ::chmod((Dir / "locked").c_str(), 0700);
    EXPECT_EQ(Dir.names(), (std::set<std::string>{"plain", "folder.sys", "locked"}));
    EXPECT_TRUE(std::filesystem::is_empty(Dir / "locked"));
}

TEST_F(SettingsTest, DiskFullDuringSaveLeavesTheOldFileWhole)
{
    // A file size limit makes the write fail partway, as a full disk would, even for root.
    const std::string Old = "SaveFileName=/old.txt\r\n";
    const std::string Path = UseFile("b.sys", Old);
    WriteSetting("big", std::string(10000, 'v'));
    bool Saved1 = true;
    {
        const testing::FileSizeLimit Limit(4096);
        ASSERT_TRUE(Limit.active());
        Saved1 = SaveSettings();
    }
    EXPECT_FALSE(Saved1);
    EXPECT_TRUE(SettingsDirty());
    EXPECT_EQ(ReadBytes(Path), Old);
    EXPECT_EQ(Dir.names(), std::set<std::string>{"b.sys"});

    EXPECT_TRUE(SaveSettings()) << "a later save can still succeed";
    UseSettingsFile(Path);
    EXPECT_EQ(ReadSetting("big"), std::string(10000, 'v'));
}

TEST_F(SettingsTest, SettingsFileThatIsNoRegularFileIsNotUsableAndStaysAsItIs)
{
    // e.g. "ln -s /dev/null blinkcheck.sys" to keep the program from remembering
    ASSERT_EQ(::mkfifo((Dir / "pipe").c_str(), 0666), 0);
    ASSERT_EQ(::symlink("pipe", (Dir / "link.sys").c_str()), 0);
    const bool HaveDevice = ::mknod((Dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    ASSERT_EQ(::symlink("null", (Dir / "devlink.sys").c_str()), 0);
    const struct {
        const char* Name;
        const char* File;
        bool NeedsDevice;
    } Cases[] = {
        {"named pipe", "pipe", false},
        {"link to a named pipe", "link.sys", false},
        {"character device", "null", true},
        {"link to a character device", "devlink.sys", true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        if (C.NeedsDevice && !HaveDevice) {
            std::cout << "[  SKIPPED ] " << C.Name << ": mknod needs root" << std::endl;
            continue;
        }
        UseFile(C.File);
        struct stat Before {};
        ASSERT_EQ(::stat((Dir / C.File).c_str(), &Before), 0);
        EXPECT_FALSE(SettingsUsable());
        EXPECT_FALSE(LoadSettings());
        WriteSetting("SaveFileName", "/home/u/p.txt");
        EXPECT_FALSE(SaveSettings());
        EXPECT_EQ(ReadSetting("SaveFileName"), "/home/u/p.txt") << "the program runs on";
        FinalizeSettings();
        struct stat After {};
        ASSERT_EQ(::stat((Dir / C.File).c_str(), &After), 0);
        EXPECT_EQ(After.st_ino, Before.st_ino);
        EXPECT_EQ(After.st_mode, Before.st_mode);
    }
    EXPECT_EQ(Dir.names().size(), HaveDevice ? 4u : 3u) << "no file left beside them";
}

TEST_F(SettingsTest, TwoProgramsSavingInPlaceAtOnceLeaveOneWholeVersion)
{
    // A second hard link makes every save a rewrite in place.
    const std::string Path = UseFile("b.sys", "k=start\r\n");
    ASSERT_EQ(::link(Path.c_str(), (Dir / "other.sys").c_str()), 0);
    ASSERT_EQ(ChooseSaveMethod(Path), SaveMethod::InPlace);
    constexpr int Rounds = 300;
    // Each program writes its own letter in lengths that differ from round to round, so
    // a longer version cut short, or two versions mixed, shows.
    const auto Version = [](char Letter, int Round) {
        return std::string(40 + (Round * 37) % 900, Letter);
    };
    pid_t Children[2];
    for (int I = 0; I < 2; ++I) {
        Children[I] = ::fork();
        if (Children[I] == 0) {
            int Failed = 0;
            for (int Round = 0; Round < Rounds; ++Round) {
                UseSettingsFile(Path);
                WriteSetting("k", Version(static_cast<char>('a' + I), Round));
                if (!SaveSettings()) ++Failed;
            }
            ::_exit(Failed == 0 ? 0 : 1);
        }
        ASSERT_GT(Children[I], 0);
    }
    const auto Whole = [](const std::string& Bytes) {
        if (Bytes == "k=start\r\n") return true;
        if (Bytes.size() < 6 || Bytes.compare(0, 2, "k=") != 0 ||
            Bytes.compare(Bytes.size() - 2, 2, "\r\n") != 0)
            return false;
        const std::string Value = Bytes.substr(2, Bytes.size() - 4);
        return Value.find_first_not_of(Value[0]) == std::string::npos &&
               (Value[0] == 'a' || Value[0] == 'b');
    };
    int Reads = 0;
    int Torn = 0;
    int Running = 2;
    while (Running > 0) {
        const std::string Bytes = ReadFileBytes(Path, 1 << 20);
        ++Reads;
        if (!Whole(Bytes)) ++Torn;
        for (pid_t& Child : Children) {
            int Status = 0;
            if (Child > 0 && ::waitpid(Child, &Status, WNOHANG) == Child) {
                EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << "a save failed";
                Child = 0;
                --Running;
            }
        }
    }
    EXPECT_EQ(Torn, 0) << "of " << Reads << " reads";
    EXPECT_TRUE(Whole(ReadBytes(Path)));
    EXPECT_EQ(ReadBytes(Dir / "other.sys"), ReadBytes(Path));
    EXPECT_EQ(Dir.names(), (std::set<std::string>{"b.sys", "other.sys"}));
}

}  // namespace
}  // namespace blinkcheck
