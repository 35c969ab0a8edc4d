/*
 * Finds the user's home, configuration and data folders by the XDG base directory rules and
 * creates folders private to the user. HomeFolder comes first: ConfigHome and DataHome fall back
 * to paths under it through UnderHome, and give an empty string when no home is known.
 * MakePrivateFolders climbs to the topmost missing folder and then creates each folder on the way
 * back down.
 */
#include "platform/user_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace corvane {

namespace {

// The base directory conventions ignore unset, empty and relative values.
std::string AbsoluteEnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/')
        return {};
    return value;
}

std::string UnderHome(const char* relative) {
    const std::string home = HomeFolder();
    if (home.empty())
        return {};
    // A home of "/" gives "/.config" rather than "//.config".
    return (home == "/" ? std::string() : home) + relative;
}

}  // namespace

std::string HomeFolder() {
    // An empty $HOME counts as unset, so the account entry is asked.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return {};
}

std::string ConfigHome() {
    std::string folder = AbsoluteEnvironmentPath("XDG_CONFIG_HOME");
    return folder.empty() ? UnderHome("/.config") : folder;
}

std::string DataHome() {
    std::string folder = AbsoluteEnvironmentPath("XDG_DATA_HOME");
    return folder.empty() ? UnderHome("/.local/share") : folder;
}

bool MakePrivateFolders(const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path path(folder);
    std::error_code error;
    if (path.empty() || fs::is_directory(path, error))
        return true;
    // Recursion ends at the root, whose parent is itself, or at a relative path's empty parent,
    // which the check above accepts; "/a/b" first makes "/a".
    if (path.has_relative_path() && path.parent_path() != path &&
        !MakePrivateFolders(path.parent_path().string()))
        return false;
    // False with no error means the folder already exists, so its mode is still set below.
    if (!fs::create_directory(path, error) && error)
        return false;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, error);
    return !error;
}

bool DataHomeIsDefault() {
    return AbsoluteEnvironmentPath("XDG_DATA_HOME").empty();
}

std::vector<std::string> SystemConfigFolders() {
    std::vector<std::string> folders;
    const char* value = std::getenv("XDG_CONFIG_DIRS");
    std::string_view rest = value != nullptr ? value : "";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        // A missing colon ends the loop; empty entries, such as those in "a::b", are skipped.
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (entry.starts_with('/'))
            folders.emplace_back(entry);
    }
    if (folders.empty())
        folders.emplace_back("/etc/xdg");
    return folders;
}

}  // namespace corvane
