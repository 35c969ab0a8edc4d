/*
 * Reads and writes each window's position, size and grid column widths as integers under that
 * window's subkey of the program key, each call in one WithRegistryKey pass whose problems gather
 * in the returned notices. Reads go value by value through ReadValue, so one unreadable value is
 * told while the rest are still taken.
 */
#include "settings/window_layout.h"

#include <cstddef>

#include "settings/registry_access.h"
#include "settings/settings_store.h"

namespace corvane {

namespace {

std::string LayoutKey(const std::string& windowKey) {
    // kProgramKey ends in a backslash, so "WINDOW" gives the subkey ending in "\SMSClient\WINDOW".
    return std::string(kProgramKey) + windowKey;
}

std::string ColumnName(std::size_t index) {
    // Index 0 gives "COL0"; the save and the restore both name columns this way, so they agree.
    return "COL" + std::to_string(index);
}

void ReadInteger(const Registry& registry, const char* name, int& field, Notices& told) {
    // The field is assigned only after ReadInteger returns, so a read that throws leaves the
    // previous value in place.
    ReadValue(
        registry, name, [&] { field = registry.ReadInteger(name); }, told);
}

}  // namespace

Notices RestoreWindowLayout(const std::string& registryPath, const std::string& windowKey,
                            WindowGeometry& geometry) {
    Notices told;
    WithRegistryKey(
        registryPath, LayoutKey(windowKey),
        [&](const Registry& registry) {
            ReadInteger(registry, "Top", geometry.Top, told);
            ReadInteger(registry, "Left", geometry.Left, told);
            ReadInteger(registry, "Width", geometry.Width, told);
            ReadInteger(registry, "Height", geometry.Height, told);
        },
        told);
    return told;
}

Notices SaveWindowLayout(const std::string& registryPath, const std::string& windowKey,
                         const WindowGeometry& geometry) {
    Notices told;
    WithRegistryKey(
        registryPath, LayoutKey(windowKey),
        [&](Registry& registry) {
            registry.WriteInteger("Top", geometry.Top);
            registry.WriteInteger("Left", geometry.Left);
            registry.WriteInteger("Width", geometry.Width);
            registry.WriteInteger("Height", geometry.Height);
        },
        told);
    return told;
}

Notices RestoreGridColumns(const std::string& registryPath, const std::string& windowKey,
                           std::vector<int>& widths) {
    Notices told;
    WithRegistryKey(
        registryPath, LayoutKey(windowKey),
        [&](const Registry& registry) {
            // Only indices below widths.size() are read: stored widths past the grid's column
            // count are ignored, and an empty vector reads nothing.
            for (std::size_t i = 0; i < widths.size(); ++i) {
                const std::string name = ColumnName(i);
                ReadValue(
                    registry, name, [&] { widths[i] = registry.ReadInteger(name); }, told);
            }
        },
        told);
    return told;
}

Notices SaveGridColumns(const std::string& registryPath, const std::string& windowKey,
                        const std::vector<int>& widths) {
    Notices told;
    WithRegistryKey(
        registryPath, LayoutKey(windowKey),
        [&](Registry& registry) {
            for (std::size_t i = 0; i < widths.size(); ++i)
                registry.WriteInteger(ColumnName(i), widths[i]);
        },
        told);
    return told;
}

}  // namespace corvane
