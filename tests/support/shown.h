#pragma once

// The widget-free operations report what the user is to be told; the windows
// show it. Tests of those operations show it the same way, so that the boxes a
// user would see are recorded (BoxRecorder) as they are for the windows.

#include <string>
#include <utility>

#include "platform/ui/notices.h"
#include "session/server_channel.h"
#include "storage/data_files.h"

namespace corvane::test {

// Shows the outcome's notices and hands the outcome on.
template <typename Outcome>
Outcome Shown(Outcome outcome) {
    ShowNotices(outcome.Told);
    return outcome;
}

// ConnectServer or OpenSession as the windows use them: the notices shown,
// true when the connection is open.
inline bool ShownOpen(SessionOutcome outcome) {
    ShowNotices(outcome.Told);
    return outcome.Open();
}

// Shows what the channel gathered outside an outcome (socket errors).
inline void ShowChannelNotices(ServerChannel& channel) {
    ShowNotices(channel.TakeNotices());
}

// Saves the list into `folder` as a window saves it: its notices shown.
inline void SaveShown(DataList& list, const std::string& folder) {
    list.SetFolder(folder);
    ShowNotices(SaveDataFile(list).Told);
}

}  // namespace corvane::test
