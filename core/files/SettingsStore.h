#pragma once
// The settings store: name=value lines in a small file beside the executable
// (<exe without extension>.sys), loaded on first use, kept in memory and written
// back by FinalizeSettings at program end when a setting changed. Names and
// values are byte strings, stored escaped (EscapeText) so any bytes survive.
// Module-level state; call from one thread only.

#include <string>
#include <string_view>
#include <vector>

namespace blinkcheck {

// The value stored under Name (letter case of ASCII letters ignored), or "" when
// there is none or the file could not be read. Loads the file on first use.
std::string ReadSetting(std::string_view name);

// Stores Value under Name in memory and marks the store dirty when it changed;
// an empty Value removes the entry. Loads the file on first use.
void WriteSetting(std::string_view name, std::string_view value);

// Creates the in-memory list if needed and replaces it with the file's lines.
// False (list unchanged) when the file is not usable or cannot be read.
bool LoadSettings();

// Writes the list to the settings file (SaveFile) if it changed, creating its
// folder when missing.
// True when nothing needed saving or the save succeeded; on failure False and the
// store stays dirty. Never throws.
bool SaveSettings();

// True when the settings file exists, is a regular file (not a device, a pipe, a
// socket or a folder) and is not marked read-only (no write permission bit, or not
// writable by us; root is held to the bits too).
bool SettingsUsable();

// The in-memory lines, or nullptr before first use and after FinalizeSettings.
const std::vector<std::string>* SettingsList();

// True when an entry changed since the last successful save.
bool SettingsDirty();

// path of the settings file, computed on first use and cached: beside the
// executable, or $XDG_CONFIG_HOME/blinkcheck/ (default ~/.config/blinkcheck/) when
// the executable's folder cannot be written and holds no settings file. A build with
// BLINKCHECK_SETTINGS_PER_USER defined (the installed package) always takes the latter.
const std::string& SettingsFileName();

// Program end: SaveSettings if dirty, then frees the list. Safe to call again (a
// signal path and the process's exit may both reach it): a second call writes
// nothing unless a setting was written since.
void FinalizeSettings();

// Points the store at path and forgets the list and the dirty mark, without
// saving. For tests and tools.
void UseSettingsFile(const std::string& path);

// Forgets the list, the dirty mark and the cached path, without saving.
void ResetSettings();

// $XDG_CONFIG_HOME/blinkcheck when that variable holds an absolute path, else
// ~/.config/blinkcheck; "" when there is no home folder.
std::string SettingsConfigFolder();

// The settings file name for an executable path: its extension replaced by
// ".sys", or ".sys" appended when the file name has none.
std::string SettingsPathForExecutable(std::string_view exePath);

// Chooses between the file beside the executable (besidePath) and the same file
// name in ConfigFolder: ConfigFolder/<name> only when besidePath's folder cannot
// be written, no file exists at besidePath, and ConfigFolder is not empty.
// perUser (an installed program, which must never write into its own folder) always
// takes ConfigFolder/<name>, or the bare name (the working folder) when ConfigFolder is empty.
std::string ChooseSettingsFile(const std::string& besidePath, const std::string& configFolder,
                               bool perUser = false);

}  // namespace blinkcheck
