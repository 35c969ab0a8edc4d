#pragma once

// Where three windows were and how large, and the log grid's column widths, kept
// in the registry under a subkey of the program's key named by a window key
// ("WINDOW", "WINLOG", "WINADDBOOK"): integer values "Top", "Left", "Width",
// "Height" and "COL0", "COL1", ... Each call opens the key with creation allowed,
// so the key exists after the first call even when nothing is stored. A value of
// another type is told as the exception box's text; the other values are still
// taken. Each call returns what the window shows, in order.

#include <string>
#include <utility>
#include <vector>

#include "platform/notice.h"
#include "platform/window_geometry.h"

namespace corvane {

// Sets the fields of `geometry` whose values are stored; the others stay.
[[nodiscard]] Notices RestoreWindowLayout(const std::string& registryPath,
                                          const std::string& windowKey, WindowGeometry& geometry);
// Stores "Top", "Left", "Width", "Height", in that order.
[[nodiscard]] Notices SaveWindowLayout(const std::string& registryPath,
                                       const std::string& windowKey,
                                       const WindowGeometry& geometry);

// Sets each width of `widths` (one per grid column) whose "COL<i>" value is
// stored; values for columns beyond the count are not read.
[[nodiscard]] Notices RestoreGridColumns(const std::string& registryPath,
                                         const std::string& windowKey, std::vector<int>& widths);
// Stores "COL<i>" for each column.
[[nodiscard]] Notices SaveGridColumns(const std::string& registryPath, const std::string& windowKey,
                                      const std::vector<int>& widths);

// Where the windows keep their layouts: the registry file of the user's settings.
// A window that keeps its layout is handed one and needs nothing else of the
// settings for it.
class LayoutStore {
  public:
    explicit LayoutStore(std::string registryPath = {}) : registryPath_(std::move(registryPath)) {}

    const std::string& RegistryPath() const { return registryPath_; }

    [[nodiscard]] Notices RestoreWindow(const std::string& windowKey,
                                        WindowGeometry& geometry) const {
        return RestoreWindowLayout(registryPath_, windowKey, geometry);
    }
    [[nodiscard]] Notices SaveWindow(const std::string& windowKey,
                                     const WindowGeometry& geometry) const {
        return SaveWindowLayout(registryPath_, windowKey, geometry);
    }
    [[nodiscard]] Notices RestoreColumns(const std::string& windowKey,
                                         std::vector<int>& widths) const {
        return RestoreGridColumns(registryPath_, windowKey, widths);
    }
    [[nodiscard]] Notices SaveColumns(const std::string& windowKey,
                                      const std::vector<int>& widths) const {
        return SaveGridColumns(registryPath_, windowKey, widths);
    }

  private:
    std::string registryPath_;
};

}  // namespace corvane
