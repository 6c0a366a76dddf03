#include "SettingsStore.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <memory>

#include "PathNames.h"
#include "SafeFile.h"
#include "ShiftJis.h"
#include "SettingText.h"

namespace blinkcheck {

namespace {

// A settings file is a handful of short lines; anything this large is not ours.
constexpr std::size_t kMaxSettingsFileSize = 16u * 1024u * 1024u;

std::unique_ptr<std::vector<std::string>> list;
bool dirty = false;
std::string fileName;
bool fileNameKnown = false;

std::string ExecutablePath()
{
    std::string buf(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buf.size()) return {};
    buf.resize(static_cast<std::size_t>(n));
    return buf;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Creates Folder and its missing parents, private to the user as configuration
// folders should be. True when it exists afterwards.
bool MakeFolders(const std::string& folder)
{
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    return true;
}

// CP932 lead bytes: the byte after one belongs to the same character.
bool IsLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

unsigned char FoldAscii(unsigned char b)
{
    return b >= 'a' && b <= 'z' ? static_cast<unsigned char>(b - 'a' + 'A') : b;
}

// Key comparison ignores the case of ASCII letters only (names are ASCII in
// practice); both bytes of a double-byte character must match exactly, so a
// second byte that looks like a letter never makes two different kanji equal.
bool SameKey(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (IsLeadByte(ca) && i + 1 < a.size()) {
            if (ca != cb || a[i + 1] != b[i + 1]) return false;
            ++i;
        } else if (FoldAscii(ca) != FoldAscii(cb)) {
            return false;
        }
    }
    return true;
}

// Index of the first name=value line whose name is Key; lines without "=" never match.
std::size_t FindLine(std::string_view key)
{
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string& line = (*list)[i];
        const auto eq = line.find('=');
        if (eq != std::string::npos && SameKey(std::string_view(line).substr(0, eq), key)) return i;
    }
    return std::string::npos;
}

void EnsureLoaded()
{
    if (!list) LoadSettings();
}

}  // namespace

std::string SettingsConfigFolder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/blinkcheck";
    std::string home;
    if (const char* h = std::getenv("HOME"); h != nullptr && h[0] == '/') {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        home = pw->pw_dir;
    }
    if (home.empty()) return {};
    return home + "/.config/blinkcheck";
}

std::string SettingsPathForExecutable(std::string_view exePath)
{
    const auto slash = exePath.rfind('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const auto dot = exePath.rfind('.');
    // a leading dot marks a hidden file, not an extension
    if (dot == std::string_view::npos || dot <= nameStart) return std::string(exePath) + ".sys";
    return std::string(exePath.substr(0, dot)) + ".sys";
}

std::string ChooseSettingsFile(const std::string& besidePath, const std::string& configFolder,
                               bool perUser)
{
    const auto slash = besidePath.rfind('/');
    const std::string name = slash == std::string::npos ? besidePath : besidePath.substr(slash + 1);
    if (perUser) return configFolder.empty() ? name : configFolder + "/" + name;
    if (configFolder.empty() || Exists(besidePath) ||
        ::access(FolderOf(besidePath).c_str(), W_OK) == 0)
        return besidePath;
    return configFolder + "/" + name;
}

const std::string& SettingsFileName()
{
    if (!fileNameKnown) {
        const std::string exe = ExecutablePath();
        const std::string config = SettingsConfigFolder();
        if (exe.empty()) {
            fileName = config.empty() ? std::string("blinkcheck.sys") : config + "/blinkcheck.sys";
        } else {
#ifdef BLINKCHECK_SETTINGS_PER_USER
            constexpr bool kPerUser = true;
#else
            constexpr bool kPerUser = false;
#endif
            fileName = ChooseSettingsFile(SettingsPathForExecutable(exe), config, kPerUser);
        }
        fileNameKnown = true;
    }
    return fileName;
}

bool SettingsUsable()
{
    const std::string& path = SettingsFileName();
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !IsMarkedReadOnly(path);
}

bool LoadSettings()
{
    if (!list) list = std::make_unique<std::vector<std::string>>();
    try {
        if (!SettingsUsable()) return false;
        std::string bytes = ReadFileBytes(SettingsFileName(), kMaxSettingsFileSize);
        // A zero byte ends the settings' text, as it always has (a pattern file reads on).
        if (const auto zero = bytes.find('\0'); zero != std::string::npos) bytes.resize(zero);
        *list = SplitLines(bytes);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string ReadSetting(std::string_view name)
{
    EnsureLoaded();
    const auto i = FindLine(EscapeText(name));
    if (i == std::string::npos) return {};
    const std::string& line = (*list)[i];
    return UnescapeText(std::string_view(line).substr(line.find('=') + 1));
}

void WriteSetting(std::string_view name, std::string_view value)
{
    EnsureLoaded();
    const std::string newValue = EscapeText(value);
    const std::string key = EscapeText(name);
    const auto i = FindLine(key);
    const std::string_view old =
        i == std::string::npos ? std::string_view()
                               : std::string_view((*list)[i]).substr((*list)[i].find('=') + 1);
    if (old == newValue) return;
    dirty = true;
    if (newValue.empty()) {
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
    } else if (i != std::string::npos) {
        (*list)[i] = key + "=" + newValue;
    } else {
        list->push_back(key + "=" + newValue);
    }
}

bool SaveSettings()
{
    if (!dirty || !list) return true;
    try {
        const std::string& path = SettingsFileName();
        std::string text;
        for (const std::string& line : *list) {
            text += line;
            text += "\r\n";
        }
        // the configuration folder may not exist yet
        if (!Exists(FolderOf(path)) && !MakeFolders(FolderOf(path))) return false;
        SaveFile(path, text);
        dirty = false;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

const std::vector<std::string>* SettingsList()
{
    return list.get();
}

bool SettingsDirty()
{
    return dirty;
}

void FinalizeSettings()
{
    if (dirty) SaveSettings();
    // A failed save is not tried again: the store's life is over.
    dirty = false;
    list.reset();
}

void UseSettingsFile(const std::string& path)
{
    fileName = path;
    fileNameKnown = true;
    list.reset();
    dirty = false;
}

void ResetSettings()
{
    fileName.clear();
    fileNameKnown = false;
    list.reset();
    dirty = false;
}

}  // namespace blinkcheck
