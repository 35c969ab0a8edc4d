#pragma once

// How the settings code reads and writes the registry: one key opened for one
// access, and a value that cannot be read or written told as the exception box's
// text rather than ending the program's start. What there is to tell is added to
// `told`, in the order it happened; the window shows it.

#include <string>

#include "platform/notice.h"
#include "platform/registry_file.h"

namespace corvane {

// Reads one value when it exists. A value that cannot be read is told, and
// whatever `read` fills keeps what it held, so one bad value costs no other.
// True when the value was read.
template <typename Read>
bool ReadValue(const Registry& registry, const std::string& name, Read read, Notices& told) {
    if (!registry.ValueExists(name))
        return false;
    try {
        read();
        return true;
    } catch (const RegistryError& error) {
        told.push_back({Notice::Shown::Exception, error.what()});
        return false;
    }
}

// Opens `key` (created when missing), runs `access` on it and closes it again.
// An error `access` throws is told as the exception box's text and ends the
// access; false then, or when the key cannot be opened.
template <typename Access>
bool WithRegistryKey(const std::string& registryPath, const std::string& key, Access access,
                     Notices& told) {
    Registry registry(registryPath);
    if (!registry.OpenKey(key, true)) {
        AddNotices(told, registry.TakeNotices());
        return false;
    }
    bool done = true;
    try {
        access(registry);
    } catch (const RegistryError& error) {
        AddNotices(told, registry.TakeNotices());
        told.push_back({Notice::Shown::Exception, error.what()});
        done = false;
    }
    AddNotices(told, registry.TakeNotices());
    registry.CloseKey();
    return done;
}

}  // namespace corvane
