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
constexpr std::size_t MaxSettingsFileSize = 16u * 1024u * 1024u;

std::unique_ptr<std::vector<std::string>> List;
bool Dirty = false;
std::string FileName;
bool FileNameKnown = false;

std::string ExecutablePath()
{
    std::string Buf(4096, '\0');
    const ssize_t N = ::readlink("/proc/self/exe", Buf.data(), Buf.size());
    if (N <= 0 || static_cast<std::size_t>(N) >= Buf.size()) return {};
    Buf.resize(static_cast<std::size_t>(N));
    return Buf;
}

bool Exists(const std::string& Path)
{
    struct stat St {};
    return ::stat(Path.c_str(), &St) == 0;
}

// Creates Folder and its missing parents, private to the user as configuration
// folders should be. True when it exists afterwards.
bool MakeFolders(const std::string& Folder)
{
    for (std::size_t Slash = Folder.find('/', 1);; Slash = Folder.find('/', Slash + 1)) {
        const std::string Part = Folder.substr(0, Slash);
        if (::mkdir(Part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (Slash == std::string::npos) break;
    }
    return true;
}

// CP932 lead bytes: the byte after one belongs to the same character.
bool IsLeadByte(unsigned char B)
{
    return (B >= 0x81 && B <= 0x9F) || (B >= 0xE0 && B <= 0xFC);
}

unsigned char FoldAscii(unsigned char B)
{
    return B >= 'a' && B <= 'z' ? static_cast<unsigned char>(B - 'a' + 'A') : B;
}

// Key comparison ignores the case of ASCII letters only (names are ASCII in
// practice); both bytes of a double-byte character must match exactly, so a
// second byte that looks like a letter never makes two different kanji equal.
bool SameKey(std::string_view A, std::string_view B)
{
    if (A.size() != B.size()) return false;
    for (std::size_t I = 0; I < A.size(); ++I) {
        const auto Ca = static_cast<unsigned char>(A[I]);
        const auto Cb = static_cast<unsigned char>(B[I]);
        if (IsLeadByte(Ca) && I + 1 < A.size()) {
            if (Ca != Cb || A[I + 1] != B[I + 1]) return false;
            ++I;
        } else if (FoldAscii(Ca) != FoldAscii(Cb)) {
            return false;
        }
    }
    return true;
}

// Index of the first name=value line whose name is Key; lines without "=" never match.
std::size_t FindLine(std::string_view Key)
{
    for (std::size_t I = 0; I < List->size(); ++I) {
        const std::string& Line = (*List)[I];
        const auto Eq = Line.find('=');
        if (Eq != std::string::npos && SameKey(std::string_view(Line).substr(0, Eq), Key)) return I;
    }
    return std::string::npos;
}

void EnsureLoaded()
{
    if (!List) LoadSettings();
}

}  // namespace

std::string SettingsConfigFolder()
{
    const char* Xdg = std::getenv("XDG_CONFIG_HOME");
    if (Xdg != nullptr && Xdg[0] == '/') return std::string(Xdg) + "/blinkcheck";
    std::string Home;
    if (const char* H = std::getenv("HOME"); H != nullptr && H[0] == '/') {
        Home = H;
    } else if (const passwd* Pw = ::getpwuid(::getuid()); Pw != nullptr && Pw->pw_dir != nullptr) {
        Home = Pw->pw_dir;
    }
    if (Home.empty()) return {};
    return Home + "/.config/blinkcheck";
}

std::string SettingsPathForExecutable(std::string_view ExePath)
{
    const auto Slash = ExePath.rfind('/');
    const std::size_t NameStart = Slash == std::string_view::npos ? 0 : Slash + 1;
    const auto Dot = ExePath.rfind('.');
    // a leading dot marks a hidden file, not an extension
    if (Dot == std::string_view::npos || Dot <= NameStart) return std::string(ExePath) + ".sys";
    return std::string(ExePath.substr(0, Dot)) + ".sys";
}

std::string ChooseSettingsFile(const std::string& BesidePath, const std::string& ConfigFolder,
                               bool PerUser)
{
    const auto Slash = BesidePath.rfind('/');
    const std::string Name = Slash == std::string::npos ? BesidePath : BesidePath.substr(Slash + 1);
    if (PerUser) return ConfigFolder.empty() ? Name : ConfigFolder + "/" + Name;
    if (ConfigFolder.empty() || Exists(BesidePath) ||
        ::access(FolderOf(BesidePath).c_str(), W_OK) == 0)
        return BesidePath;
    return ConfigFolder + "/" + Name;
}

const std::string& SettingsFileName()
{
    if (!FileNameKnown) {
        const std::string Exe = ExecutablePath();
        const std::string Config = SettingsConfigFolder();
        if (Exe.empty()) {
            FileName = Config.empty() ? std::string("blinkcheck.sys") : Config + "/blinkcheck.sys";
        } else {
#ifdef BLINKCHECK_SETTINGS_PER_USER
            constexpr bool PerUser = true;
#else
            constexpr bool PerUser = false;
#endif
            FileName = ChooseSettingsFile(SettingsPathForExecutable(Exe), Config, PerUser);
        }
        FileNameKnown = true;
    }
    return FileName;
}

bool SettingsUsable()
{
    const std::string& Path = SettingsFileName();
    struct stat St {};
    return ::stat(Path.c_str(), &St) == 0 && S_ISREG(St.st_mode) && !IsMarkedReadOnly(Path);
}

bool LoadSettings()
{
    if (!List) List = std::make_unique<std::vector<std::string>>();
    try {
        if (!SettingsUsable()) return false;
        *List = SplitLines(ReadFileBytes(SettingsFileName(), MaxSettingsFileSize));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string ReadSetting(std::string_view Name)
{
    EnsureLoaded();
    const auto I = FindLine(EscapeText(Name));
    if (I == std::string::npos) return {};
    const std::string& Line = (*List)[I];
    return UnescapeText(std::string_view(Line).substr(Line.find('=') + 1));
}

void WriteSetting(std::string_view Name, std::string_view Value)
{
    EnsureLoaded();
    const std::string NewValue = EscapeText(Value);
    const std::string Key = EscapeText(Name);
    const auto I = FindLine(Key);
    const std::string_view Old =
        I == std::string::npos ? std::string_view()
                               : std::string_view((*List)[I]).substr((*List)[I].find('=') + 1);
    if (Old == NewValue) return;
    Dirty = true;
    if (NewValue.empty()) {
        List->erase(List->begin() + static_cast<std::ptrdiff_t>(I));
    } else if (I != std::string::npos) {
        (*List)[I] = Key + "=" + NewValue;
    } else {
        List->push_back(Key + "=" + NewValue);
    }
}

bool SaveSettings()
{
    if (!Dirty || !List) return true;
    try {
        const std::string& Path = SettingsFileName();
        std::string Text;
        for (const std::string& Line : *List) {
            Text += Line;
            Text += "\r\n";
        }
        // the configuration folder may not exist yet
        if (!Exists(FolderOf(Path)) && !MakeFolders(FolderOf(Path))) return false;
        SaveFile(Path, Text);
        Dirty = false;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

const std::vector<std::string>* SettingsList()
{
    return List.get();
}

bool SettingsDirty()
{
    return Dirty;
}

void FinalizeSettings()
{
    if (Dirty) SaveSettings();
    // A failed save is not tried again: the store's life is over.
    Dirty = false;
    List.reset();
}

void UseSettingsFile(const std::string& Path)
{
    FileName = Path;
    FileNameKnown = true;
    List.reset();
    Dirty = false;
}

void ResetSettings()
{
    FileName.clear();
    FileNameKnown = false;
    List.reset();
    Dirty = false;
}

}  // namespace blinkcheck
