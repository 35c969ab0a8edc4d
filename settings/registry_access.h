#pragma once

// How the settings code reads and writes the registry: one key opened for one
// access, and a value that cannot be read or written shown in the exception box
// rather than ending the program's start.

#include <string>

#include "platform/dialogs.h"
#include "platform/registry_file.h"

namespace corvane {

// Reads one value when it exists. A value that cannot be read is shown, and
// whatever `read` fills keeps what it held, so one bad value costs no other.
// True when the value was read.
template <typename Read>
bool ReadValue(const Registry& registry, const std::string& name, Read read) {
    if (!registry.ValueExists(name))
        return false;
    try {
        read();
        return true;
    } catch (const RegistryError& error) {
        ShowException(error.what());
        return false;
    }
}

// Opens `key` (created when missing), runs `access` on it and closes it again.
// An error `access` throws is shown in the exception box and ends the access;
// false then, or when the key cannot be opened.
template <typename Access>
bool WithRegistryKey(const std::string& registryPath, const std::string& key, Access access) {
    Registry registry(registryPath);
    if (!registry.OpenKey(key, true))
        return false;
    bool done = true;
    try {
        access(registry);
    } catch (const RegistryError& error) {
        ShowException(error.what());
        done = false;
    }
    registry.CloseKey();
    return done;
}

}  // namespace corvane
