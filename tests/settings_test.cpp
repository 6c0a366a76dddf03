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
    // The store is reached through free functions and so is shared by the whole process; without a
    // reset on both sides of a test, entries or a path from one test would leak into the next.
    void SetUp() override { ResetSettings(); }
    void TearDown() override { ResetSettings(); }

    // Points the store at Name in the test's folder, holding Content when given.
    std::string UseFile(const std::string& name, std::optional<std::string> content = std::nullopt)
    {
        // The name may hold a folder part such as "locked/b.sys". When content is given, that
        // folder must already exist, as the tests create it first.
        const std::string path = dir_ / name;
        if (content) WriteBytes(path, *content);
        // Naming the file also makes the store forget what it had loaded, even when the path is
        // unchanged. Table tests depend on this to start a fresh case in each round, and reload
        // tests to read back from disk.
        UseSettingsFile(path);
        return path;
    }

    // A new fixture object is built per test, so files of one test are not seen by another.
    // TearDown runs before this member is destroyed, while the folder still exists.
    TempFolder dir_;
};

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // A null value means the variable is unset for the scope, which differs from setting it to "".
    // The name is kept as a pointer, so it must outlive this object; the callers pass literals.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // The old value is copied before the change, because the pointer from getenv may become
        // stale once setenv or unsetenv runs.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Puts back what the constructor found, including the state of being unset. Objects in one
    // scope are undone in reverse order, so nested changes to one variable unwind correctly.
    ~ScopedEnv()
    {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, perhaps after someone else had changed it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    // Empty means the variable did not exist before; a variable that existed with an empty value
    // is held as "".
    std::optional<std::string> old_;
};

// Changes the bytes 'a' to 'z' and nothing else, independent of the locale. The double-byte key
// used below, 95 5C 8E A6, has no byte in that range and passes through unchanged.
std::string UpperAscii(std::string s)
{
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

TEST(SettingsPathTest, ExtensionOfTheExecutableIsReplacedBySys)
{
    const struct {
        const char* name;
        const char* exe;
        const char* settings;
    } cases[] = {
        {"no extension", "/usr/local/bin/blinkcheck", "/usr/local/bin/blinkcheck.sys"},
        {"windows style", "/opt/tools/viewer.exe", "/opt/tools/viewer.sys"},
        {"only the last extension", "/opt/a.b.c", "/opt/a.b.sys"},
        {"dot in a folder name is no extension", "/opt/v1.2/blinkcheck",
         "/opt/v1.2/blinkcheck.sys"},
        {"leading dot is no extension", "/opt/.hidden", "/opt/.hidden.sys"},
        {"trailing dot", "/opt/odd.", "/opt/odd.sys"},
    };
    // The extension starts at the last dot of the file name, provided that dot is not the name's
    // first character. So "/opt/a.b.c" loses ".c" and gives "/opt/a.b.sys", while
    // "/opt/v1.2/blinkcheck" has its dot before the last slash and just gains ".sys".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SettingsPathForExecutable(c.exe), c.settings);
    }
}

TEST(SettingsPathTest, FileOfThisProgramIsBesideItsExecutable)
{
    // Drops any path set earlier, so that SettingsFileName below has to work out the default one.
    ResetSettings();
    std::string exe(4096, '\0');
    // readlink adds no terminating zero and returns the byte count, so the buffer is cut to that
    // length before it is used as a path.
    const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size());
    ASSERT_GT(n, 0);
    exe.resize(static_cast<std::size_t>(n));
#ifdef BLINKCHECK_SETTINGS_PER_USER
    // the packaged build keeps it per user even beside a writable executable
    EXPECT_EQ(SettingsFileName(), SettingsConfigFolder() + exe.substr(exe.rfind('/')) + ".sys");
#else
    // Beside a folder that cannot be written the store may choose the config folder instead, so
    // the expectation below would not apply.
    if (::access(exe.substr(0, exe.rfind('/')).c_str(), W_OK) != 0)
        GTEST_SKIP() << "build folder not writable";
    // Appending ".sys" matches the replacement rule as long as the test executable's own name has
    // no extension.
    EXPECT_EQ(SettingsFileName(), exe + ".sys");
#endif
    ResetSettings();
}

TEST(SettingsPathTest, ConfigFolderFollowsXdgConfigHomeThenHome)
{
    const struct {
        const char* name;
        const char* xdg;
        const char* home;
        const char* folder;
    } cases[] = {
        {"XDG_CONFIG_HOME set", "/x/cfg", "/h", "/x/cfg/blinkcheck"},
        {"XDG_CONFIG_HOME unset", nullptr, "/h", "/h/.config/blinkcheck"},
        {"XDG_CONFIG_HOME empty", "", "/h", "/h/.config/blinkcheck"},
        {"relative XDG_CONFIG_HOME is ignored", "cfg", "/h", "/h/.config/blinkcheck"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables are set inside the loop body, so they are restored before the next row
        // and a row cannot inherit values from the one before it.
        const ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        const ScopedEnv home("HOME", c.home);
        EXPECT_EQ(SettingsConfigFolder(), c.folder);
    }
}

TEST(SettingsPathTest, ConfigFolderIsUsedPerUserOrWhenTheExecutablesFolderCannotTakeTheFile)
{
    TempFolder dir;
    ::mkdir((dir / "open").c_str(), 0700);
    ::mkdir((dir / "locked").c_str(), 0500);
    ::mkdir((dir / "shipped").c_str(), 0700);
    // The file has to be created before the folder loses its write bit; afterwards an ordinary
    // user could not add it.
    WriteBytes(dir / "shipped/blinkcheck.sys", "");
    ::chmod((dir / "shipped").c_str(), 0500);
    // This folder is never created here: choosing a path does not require the config folder to
    // exist, since saving creates it later.
    const std::string config = dir / "cfg";
    const struct {
        const char* name;
        std::string beside;
        std::string configFolder;
        std::string expected;
        bool needsPermissions;
        // Rows that leave this out get false, the choice that prefers the place beside the
        // executable.
        bool perUser = false;
    } cases[] = {
        {"writable folder", dir / "open/blinkcheck.sys", config, dir / "open/blinkcheck.sys",
         false},
        {"missing folder", dir / "gone/blinkcheck.sys", config, config + "/blinkcheck.sys", false},
        {"no home folder known", dir / "gone/blinkcheck.sys", "", dir / "gone/blinkcheck.sys",
         false},
        {"read-only folder", dir / "locked/blinkcheck.sys", config, config + "/blinkcheck.sys",
         true},
        {"read-only folder holding a settings file", dir / "shipped/blinkcheck.sys", config,
         dir / "shipped/blinkcheck.sys", true},
        {"per user beside a writable folder", dir / "open/blinkcheck.sys", config,
         config + "/blinkcheck.sys", false, true},
        {"per user beside a shipped settings file", dir / "shipped/blinkcheck.sys", config,
         config + "/blinkcheck.sys", false, true},
        {"per user with no home folder known", dir / "open/blinkcheck.sys", "", "blinkcheck.sys",
         false, true},
    };
    // Per-user mode wins over both a writable folder and a shipped file. With no config folder
    // known, it falls back to the bare name "blinkcheck.sys", a relative path, whereas the other
    // mode falls back to the path beside the executable.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsPermissions && PermissionsIgnored()) continue;  // root may write anywhere
        EXPECT_EQ(ChooseSettingsFile(c.beside, c.configFolder, c.perUser), c.expected);
    }
}

TEST_F(SettingsTest, MissingFileReadsEmptyAndIsCreatedWhenASettingIsSaved)
{
    const std::string path = UseFile("b.sys");
    EXPECT_EQ(SettingsList(), nullptr) << "nothing is loaded before first use";
    // The first read triggers the load. A missing file then leaves an empty list rather than a
    // null one, which is how the next checks tell "loaded, no entries" from "not loaded".
    EXPECT_EQ(ReadSetting("SaveFileName"), "");
    ASSERT_NE(SettingsList(), nullptr);
    EXPECT_TRUE(SettingsList()->empty());
    // False reports that no file could be read; the store stays usable, as the write further down
    // shows.
    EXPECT_FALSE(LoadSettings());
    EXPECT_TRUE(SaveSettings());
    EXPECT_FALSE(FileExists(path)) << "nothing changed, nothing written";

    WriteSetting("SaveFileName", "C:\\p\\a.txt");
    EXPECT_TRUE(SettingsDirty());
    EXPECT_EQ(ReadSetting("SaveFileName"), "C:\\p\\a.txt");
    EXPECT_TRUE(SaveSettings());
    EXPECT_FALSE(SettingsDirty());
    // Backslashes are doubled on disk: the value C:\p\a.txt is stored as C:\\p\\a.txt, and the
    // line ends in CR LF even though the program runs on Linux.
    EXPECT_EQ(ReadBytes(path), "SaveFileName=C:\\\\p\\\\a.txt\r\n");
}

TEST_F(SettingsTest, AnyNameAndValueComeBackAfterASaveWithKeysInOtherCase)
{
    std::string allBytes;
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end. The result includes zero, CR, LF, '=' and the backslash, the bytes that need escaping
    // most.
    for (int b = 0; b < 256; ++b) allBytes.push_back(static_cast<char>(b));
    const struct {
        const char* name;
        std::string key;
        std::string value;
    } cases[] = {
        {"windows path", "SaveFileName", "C:\\p\\a.txt"},
        {"linux path with japanese", "path", "/home/u/\x95\x5C.txt"},
        {"equals signs", "eq", "a=b=c"},
        {"CR LF", "crlf", "x\r\ny"},
        {"lone LF and lone CR", "breaks", "a\nb\rc\n"},
        {"TAB, comma and quotes", "punct", "t\tc,\"q\"'a'"},
        {"zero byte", "zero", std::string("a\0b", 3)},
        {"trailing backslash", "dir", "C:\\dir\\"},
        {"every byte", "all", allBytes},
        {"name with equals sign and break", "na=me\r\n", "v"},
        {"double-byte name", "\x95\x5C\x8E\xA6", "shown"},
    };
    const std::string path = UseFile("b.sys");
    // The rows share one store and one save, so their keys must differ even when letter case is
    // ignored; otherwise a later row would overwrite an earlier one.
    for (const auto& c : cases) WriteSetting(c.key, c.value);
    ASSERT_TRUE(SaveSettings());
    // The list holds entries in escaped form, so a raw break or zero byte inside one would split
    // or end it when the file is read again. The search set has an explicit length of 3 because
    // its last character is a zero.
    for (const std::string& line : *SettingsList()) {
        EXPECT_EQ(line.find_first_of(std::string("\r\n\0", 3)), std::string::npos) << line;
    }

    // Forgets the list in memory; without this the reads below would be answered from there and
    // prove nothing about the file.
    UseSettingsFile(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadSetting(UpperAscii(c.key)), c.value);
    }
}

TEST_F(SettingsTest, FileLinesAreFoundAsWritten)
{
    const struct {
        const char* name;
        // Rows with a zero byte pass an explicit length, as construction from a plain literal
        // would stop at it. One literal is split after \0 because a following digit 2 would be
        // taken into the same octal escape.
        std::string file;
        std::string key;
        // For the escaped row the file text is k=C:\\p\x3Dq. The doubled backslash becomes one and
        // \x3D becomes '=', giving C:\p=q.
        std::string value;
    } cases[] = {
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseFile("b.sys", c.file);
        // A missing key and an empty value both read as "". Letter case is ignored for single-byte
        // letters only: 83 61 and 83 41 differ just in what would be 'a' and 'A', yet they are
        // different keys because that byte belongs to a double-byte character.
        EXPECT_EQ(ReadSetting(c.key), c.value);
    }
}

TEST_F(SettingsTest, WritingChangesOnlyTheEntryAndKeepsOtherLinesInPlace)
{
    const struct {
        const char* name;
        std::string file;
        std::string key;
        std::string value;
        // The complete expected file, byte for byte. Kept lines also gain CR LF, so "a=1\r\nb=2"
        // with c=3 added becomes three terminated lines.
        std::string saved;
    } cases[] = {
        {"replaced in place with the new key's case", "# note\r\nsavefilename=old\r\nother=1\r\n",
         "SaveFileName", "new", "# note\r\nSaveFileName=new\r\nother=1\r\n"},
        {"added at the end", "a=1\r\nb=2", "c", "3", "a=1\r\nb=2\r\nc=3\r\n"},
        {"empty value removes the entry", "a=1\r\nb=2\r\n", "A", "", "b=2\r\n"},
        {"lone breaks become CR LF", "a=1\rb=2\n", "b", "3", "a=1\r\nb=3\r\n"},
        {"lines without equals sign stay", "plain\r\n\r\n", "k", "v", "plain\r\n\r\nk=v\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = UseFile("b.sys", c.file);
        // An empty value acts as a delete: writing "" to "A" removes the line "a=1" and leaves no
        // "A=" behind.
        WriteSetting(c.key, c.value);
        EXPECT_TRUE(SettingsDirty());
        EXPECT_TRUE(SaveSettings());
        EXPECT_EQ(ReadBytes(path), c.saved);
    }
}

TEST_F(SettingsTest, WritingTheStoredValueAgainWritesNothing)
{
    const std::string path = UseFile("b.sys", "SaveFileName=C:\\\\p\\\\a.txt\r\n");
    // The comparison is made on the unescaped value and ignores the key's case, so a different
    // spelling of the key alone does not count as a change.
    WriteSetting("savefilename", "C:\\p\\a.txt");
    EXPECT_FALSE(SettingsDirty());
    WriteSetting("absent", "");
    EXPECT_FALSE(SettingsDirty()) << "removing what is not there changes nothing";
    ::unlink(path.c_str());
    // The file was removed just before, so any write by this call would show up as a file that
    // exists again.
    FinalizeSettings();
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(SettingsList(), nullptr);

    // an unchanged write after a change keeps the store dirty
    UseFile("c.sys");
    WriteSetting("k", "v");
    WriteSetting("k", "v");
    EXPECT_TRUE(SettingsDirty());
}

TEST_F(SettingsTest, FileIsReadOnceOnFirstUse)
{
    const std::string path = UseFile("b.sys", "k=first\r\n");
    // Replaces the content after the store was pointed at the file but before anything was read,
    // which shows that naming a file does not load it.
    WriteBytes(path, "k=second\r\n");
    EXPECT_EQ(ReadSetting("k"), "second") << "not read before first use";
    WriteBytes(path, "k=third\r\n");
    EXPECT_EQ(ReadSetting("k"), "second");
}

TEST_F(SettingsTest, FinalizeSavesAChangedStoreAndFreesTheList)
{
    const std::string path = UseFile("b.sys", "a=1\r\n");
    WriteSetting("b", "2");
    FinalizeSettings();
    EXPECT_EQ(SettingsList(), nullptr);
    EXPECT_FALSE(SettingsDirty());
    EXPECT_EQ(ReadBytes(path), "a=1\r\nb=2\r\n");

    // The exit hook may run after the window's own finalization: it writes nothing.
    WriteBytes(path, "changed=elsewhere\r\n");
    // The list is already freed and the store is no longer dirty, so this second call must leave
    // the newer content alone.
    FinalizeSettings();
    EXPECT_EQ(ReadBytes(path), "changed=elsewhere\r\n");
}

TEST_F(SettingsTest, SaveCreatesAMissingConfigFolderPrivateToTheUser)
{
    // Neither "cfg" nor "cfg/blinkcheck" exists yet, so the save has to create two levels of
    // folders.
    const std::string path = UseFile("cfg/blinkcheck/blinkcheck.sys");
    WriteSetting("k", "v");
    EXPECT_TRUE(SaveSettings());
    EXPECT_EQ(ReadBytes(path), "k=v\r\n");
    EXPECT_EQ(FileMode(dir_ / "cfg/blinkcheck"), 0700u);
}

TEST_F(SettingsTest, SaveKeepsTheFilesPermissionBits)
{
    const std::string path = UseFile("b.sys", "k=v\r\n");
    ::chmod(path.c_str(), 0600);
    WriteSetting("k", "w");
    EXPECT_TRUE(SaveSettings());
    // A newly created file would take its mode from the creation default and the umask; finding
    // 0600 shows the old file's bits were carried over.
    EXPECT_EQ(FileMode(path), 0600u);
    // The folder listing also proves that no temporary file stays behind after a successful save.
    EXPECT_EQ(dir_.Names(), std::set<std::string>{"b.sys"});
}

TEST_F(SettingsTest, ReadOnlyFileIsNeitherReadNorReplaced)
{
    // Without write bits the file is read-only for everyone, root included.
    const std::string old = "SaveFileName=x\r\n";
    ::mkdir((dir_ / "locked").c_str(), 0700);
    for (const char* name : {"b.sys", "locked/b.sys", "target.sys"}) {
        WriteBytes(dir_ / name, old);
        ::chmod((dir_ / name).c_str(), 0444);
    }
    // The link text is relative and is resolved from the link's own folder, so it reaches the
    // target.sys created above.
    ASSERT_EQ(::symlink("target.sys", (dir_ / "link.sys").c_str()), 0);
    ::chmod((dir_ / "locked").c_str(), 0500);
    const struct {
        const char* name;
        const char* file;
        // The file whose bytes and mode must survive. It differs from the opened name for the link
        // row, where the target is what a save could damage.
        const char* replaced;
    } cases[] = {
        {"read-only file", "b.sys", "b.sys"},
        {"read-only file in a locked folder is not rewritten in place", "locked/b.sys",
         "locked/b.sys"},
        {"link to a read-only file", "link.sys", "target.sys"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseFile(c.file);
        EXPECT_FALSE(SettingsUsable());
        // The file does hold a value for this key, so an empty answer shows it was not read.
        EXPECT_EQ(ReadSetting("SaveFileName"), "");
        EXPECT_FALSE(LoadSettings());
        WriteSetting("SaveFileName", "y");
        EXPECT_FALSE(SaveSettings());
        EXPECT_TRUE(SettingsDirty());
        EXPECT_EQ(ReadBytes(dir_ / c.replaced), old);
        EXPECT_EQ(FileMode(dir_ / c.replaced), 0444u);
    }
    ::chmod((dir_ / "locked").c_str(), 0700);
    EXPECT_EQ(dir_.Names(), (std::set<std::string>{"b.sys", "locked", "target.sys", "link.sys"}));
    // Counts the entries in the locked folder: one means its b.sys is still there and nothing was
    // added beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "locked"),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(SettingsTest, UnreadableFileIsSkippedAndReplacedByTheNewEntries)
{
    if (PermissionsIgnored()) GTEST_SKIP() << "root may read any file";
    const std::string path = UseFile("b.sys", "a=1\r\n");
    ::chmod(path.c_str(), 0200);
    // Mode 0200 allows writing but not reading, so the old entry is invisible to the store. The
    // save below therefore cannot merge it, and "a=1" is gone from the result.
    EXPECT_EQ(ReadSetting("a"), "");
    WriteSetting("b", "2");
    EXPECT_TRUE(SaveSettings());
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(ReadBytes(path), "b=2\r\n");
}

TEST_F(SettingsTest, WritableFileInALockedFolderIsRewrittenInPlace)
{
    if (PermissionsIgnored()) GTEST_SKIP() << "root may write any folder";
    ::mkdir((dir_ / "locked").c_str(), 0700);
    // The file is created while the folder is still writable. Once locked, the folder accepts no
    // new file, so the save cannot go through a temporary one, but the existing file can still be
    // opened for writing.
    const std::string path = UseFile("locked/b.sys", "a=1\r\n");
    ::chmod((dir_ / "locked").c_str(), 0500);
    WriteSetting("a", "2");
    EXPECT_TRUE(SaveSettings());
    EXPECT_EQ(ReadBytes(path), "a=2\r\n");
}

TEST_F(SettingsTest, FailedSaveReturnsFalseKeepsTheStoreDirtyAndTheOldFileWhole)
{
    WriteBytes(dir_ / "plain", "x");
    ::mkdir((dir_ / "folder.sys").c_str(), 0700);
    ::mkdir((dir_ / "locked").c_str(), 0500);
    const struct {
        const char* name;
        std::string file;
        bool needsPermissions;
        bool perUser = false;
    } cases[] = {
        {"folder is a regular file", "plain/b.sys", false},
        {"settings path is a folder", "folder.sys", false},
        {"folder cannot be written", "locked/b.sys", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsPermissions && PermissionsIgnored()) continue;  // root may write anywhere
        // Starts each row with a clean store; the row before it ended with a save that failed.
        UseFile(c.file);
        EXPECT_FALSE(LoadSettings());
        WriteSetting("SaveFileName", "/home/u/p.txt");
        EXPECT_FALSE(SaveSettings());
        EXPECT_TRUE(SettingsDirty());
        EXPECT_EQ(ReadSetting("SaveFileName"), "/home/u/p.txt")
            << "the store keeps working in memory";
        FinalizeSettings();  // fails silently
    }
    ::chmod((dir_ / "locked").c_str(), 0700);
    // Failed saves must leave neither temporary files nor new folders behind.
    EXPECT_EQ(dir_.Names(), (std::set<std::string>{"plain", "folder.sys", "locked"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "locked"));
}

TEST_F(SettingsTest, DiskFullDuringSaveLeavesTheOldFileWhole)
{
    // A file size limit makes the write fail partway, as a full disk would, even for root.
    const std::string old = "SaveFileName=/old.txt\r\n";
    const std::string path = UseFile("b.sys", old);
    // With the old 23-byte line and the new "big" entry the file would be 10029 bytes, well past
    // the 4096-byte limit set below.
    WriteSetting("big", std::string(10000, 'v'));
    bool saved1 = true;
    {
        // The limit lives in its own block so that it is lifted before the checks and the second
        // save, which needs the full size.
        const testing::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Active());
        saved1 = SaveSettings();
    }
    EXPECT_FALSE(saved1);
    EXPECT_TRUE(SettingsDirty());
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(dir_.Names(), std::set<std::string>{"b.sys"});

    // This works without another WriteSetting because the failed save left the entries in memory
    // and the store dirty.
    EXPECT_TRUE(SaveSettings()) << "a later save can still succeed";
    UseSettingsFile(path);
    EXPECT_EQ(ReadSetting("big"), std::string(10000, 'v'));
}

TEST_F(SettingsTest, SettingsFileThatIsNoRegularFileIsNotUsableAndStaysAsItIs)
{
    // e.g. "ln -s /dev/null blinkcheck.sys" to keep the program from remembering
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0666), 0);
    ASSERT_EQ(::symlink("pipe", (dir_ / "link.sys").c_str()), 0);
    // Device 1,3 is the null device on Linux. Creating it usually needs root, so the outcome is
    // remembered rather than asserted.
    const bool haveDevice = ::mknod((dir_ / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    ASSERT_EQ(::symlink("null", (dir_ / "devlink.sys").c_str()), 0);
    const struct {
        const char* name;
        const char* file;
        bool needsDevice;
    } cases[] = {
        {"named pipe", "pipe", false},
        {"link to a named pipe", "link.sys", false},
        {"character device", "null", true},
        {"link to a character device", "devlink.sys", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsDevice && !haveDevice) {
            // A note is printed instead of using GTEST_SKIP, which would end the whole test and
            // drop the remaining rows.
            std::cout << "[  SKIPPED ] " << c.name << ": mknod needs root" << std::endl;
            continue;
        }
        UseFile(c.file);
        struct stat before {};
        // stat follows links, so for the link rows the inode and mode compared are those of the
        // pipe or device itself.
        ASSERT_EQ(::stat((dir_ / c.file).c_str(), &before), 0);
        EXPECT_FALSE(SettingsUsable());
        // A plain blocking open of a named pipe for reading waits until a writer appears, so the
        // load has to refuse the file without getting stuck here.
        EXPECT_FALSE(LoadSettings());
        WriteSetting("SaveFileName", "/home/u/p.txt");
        EXPECT_FALSE(SaveSettings());
        EXPECT_EQ(ReadSetting("SaveFileName"), "/home/u/p.txt") << "the program runs on";
        FinalizeSettings();
        struct stat after {};
        ASSERT_EQ(::stat((dir_ / c.file).c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
    // The pipe and the two links make three names. devlink.sys exists even when the device could
    // not be made, and "null" is the fourth when it could.
    EXPECT_EQ(dir_.Names().size(), haveDevice ? 4u : 3u) << "no file left beside them";
}

TEST_F(SettingsTest, TwoProgramsSavingInPlaceAtOnceLeaveOneWholeVersion)
{
    // A second hard link makes every save a rewrite in place.
    const std::string path = UseFile("b.sys", "k=start\r\n");
    ASSERT_EQ(::link(path.c_str(), (dir_ / "other.sys").c_str()), 0);
    // Replacing the file by a rename would detach it from its second name. The test is meaningless
    // with any other save method, so it stops here if one is chosen.
    ASSERT_EQ(ChooseSaveMethod(path), SaveMethod::InPlace);
    constexpr int kRounds = 300;
    // Each program writes its own letter in lengths that differ from round to round, so
    // a longer version cut short, or two versions mixed, shows.
    const auto version = [](char letter, int round) {
        // Lengths lie between 40 and 939. Round 24 gives 40 + 888 = 928 and round 25 gives 40 + 25
        // = 65, so a long version is followed by a much shorter one.
        return std::string(40 + (round * 37) % 900, letter);
    };
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        children[i] = ::fork();
        // The child leaves through _exit, which skips the fixture's TearDown and destructors; the
        // parent still needs the shared folder.
        if (children[i] == 0) {
            int failed = 0;
            for (int round = 0; round < kRounds; ++round) {
                // Makes the child load the file afresh in each round, so reading as well as
                // writing competes with the other process.
                UseSettingsFile(path);
                WriteSetting("k", version(static_cast<char>('a' + i), round));
                if (!SaveSettings()) ++failed;
            }
            ::_exit(failed == 0 ? 0 : 1);
        }
        ASSERT_GT(children[i], 0);
    }
    // Accepts the starting content or one line whose value is a single repeated letter, 'a' or
    // 'b'. The size check comes first because the later subtractions would wrap around on very
    // short input and value[0] needs a character.
    const auto whole = [](const std::string& bytes) {
        if (bytes == "k=start\r\n") return true;
        if (bytes.size() < 6 || bytes.compare(0, 2, "k=") != 0 ||
            bytes.compare(bytes.size() - 2, 2, "\r\n") != 0)
            return false;
        const std::string value = bytes.substr(2, bytes.size() - 4);
        return value.find_first_not_of(value[0]) == std::string::npos &&
               (value[0] == 'a' || value[0] == 'b');
    };
    int reads = 0;
    int torn = 0;
    int running = 2;
    while (running > 0) {
        // Reads while the children are saving, so a cut or mixed version would be caught here;
        // ReadBytes is used only once both have ended.
        const std::string bytes = ReadFileBytes(path, 1 << 20);
        ++reads;
        if (!whole(bytes)) ++torn;
        for (pid_t& child : children) {
            int status = 0;
            // WNOHANG keeps the loop reading instead of waiting. A finished child is set to 0, and
            // the test for > 0 then matters because waitpid with 0 would wait for any child in the
            // process group.
            if (child > 0 && ::waitpid(child, &status, WNOHANG) == child) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
                child = 0;
                --running;
            }
        }
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_TRUE(whole(ReadBytes(path)));
    // Both names still lead to the same content, so no save swapped the file for a new one.
    EXPECT_EQ(ReadBytes(dir_ / "other.sys"), ReadBytes(path));
    EXPECT_EQ(dir_.Names(), (std::set<std::string>{"b.sys", "other.sys"}));
}

}  // namespace
}  // namespace blinkcheck
