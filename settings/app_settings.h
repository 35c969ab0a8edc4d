#pragma once

// The user's settings as the program holds them while it runs.

#include <cstdint>
#include <string>

namespace corvane {

struct AppSettings {
    std::string ServerIPAddress;    // numeric address or host name of the gateway
    std::int32_t ServerIPPort = 0;  // 0 until configured
    std::string Signature;          // appended to every message as " <Signature>"
    std::string ServerLoginName;
    std::string ServerPassword;      // at most 50 bytes; see password_store.h
    std::string SenderNumber;        // the user's verified number; stored scrambled
    std::string DefaultCountryCode;  // used by NormaliseNumber, "44" unless stored
    std::string DataFolder;          // folder of Log.dat, Addbook.dat, Groups.dat

    // Where the password is kept. False: ServerPassword is the password, kept
    // in the settings file ("ServerPassword", scrambled) when stored at all.
    // True: the desktop's keyring keeps it, the settings file holding none but
    // "PasswordInKeyring"; ServerPassword is then what the keyring last gave or
    // took.
    bool PasswordInKeyring = false;
    // Kept in the keyring, which has not given it in this run: ServerPassword is
    // empty without the password being known to be.
    bool PasswordUnread = false;
};

}  // namespace corvane
