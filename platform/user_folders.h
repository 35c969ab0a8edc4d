#pragma once

// The folders of the desktop conventions (XDG base directories). Paths are
// file-system bytes as the environment gives them.

#include <string>
#include <vector>

namespace corvane {

// $HOME, else the home folder of the user's account entry; empty when neither is known.
std::string HomeFolder();

// $XDG_CONFIG_HOME when it holds an absolute path, else HomeFolder() + "/.config".
std::string ConfigHome();

// $XDG_DATA_HOME when it holds an absolute path, else HomeFolder() + "/.local/share";
// empty when no home folder is known.
std::string DataHome();

// Creates `folder` and every missing folder above it, each private to the user
// (mode 0700) whatever the umask; folders that exist are left as they are. True
// when the folder exists afterwards.
bool MakePrivateFolders(const std::string& folder);

// True when DataHome() is the default under the home folder, $XDG_DATA_HOME
// holding no absolute path.
bool DataHomeIsDefault();

// The system configuration folders, most important first: the absolute paths
// among the colon-separated entries of $XDG_CONFIG_DIRS, else "/etc/xdg".
std::vector<std::string> SystemConfigFolders();


}  // namespace corvane
