#pragma once

// The form of a Log.dat entry: comma text of six fields, message ID, queued
// time, status word, sent or received time, recipient, message text. Whatever
// sends a message writes its entry this way; the log window and the delivery
// states read it back by these fields.

#include <QDateTime>
#include <cstddef>
#include <string>

namespace corvane {

// Index of each field of a log entry.
enum LogField : std::size_t {
    kLogId = 0,
    kLogQueued = 1,
    kLogStatus = 2,
    kLogDelivered = 3,
    kLogRecipient = 4,
    kLogMessage = 5,
    kLogFieldCount = 6,
};

// "dd mmm yyyy hh:mm:ss" with the locale's short month name, e.g. 05 May 2008 14:03:09.
std::string FormatLogTime(const QDateTime& time);

// A fresh Log.dat entry: ID, queued time, QUEUED, empty delivery time, recipient, text.
std::string BuildLogEntry(long messageId, const QDateTime& queuedAt, const std::string& recipient,
                          const std::string& escapedText);

}  // namespace corvane
