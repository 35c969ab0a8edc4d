/*
 * Builds a queued message's log line as comma text: its id, its queue time as "dd Mon yyyy
 * HH:mm:ss", the status QUEUED, an empty field, the recipient and the already escaped message
 * text.
 */
#include "storage/log_entry.h"

#include <QLocale>

#include "platform/win1252.h"
#include "storage/comma_text.h"

namespace corvane {

std::string FormatLogTime(const QDateTime& time) {
    const QDate date = time.date();
    // QLocale() is the default locale, so the short month name follows it rather than being fixed.
    const QString month = QLocale().monthName(date.month(), QLocale::ShortFormat);
    return time.toString(QStringLiteral("dd")).toStdString() + " " + FromQString(month) + " " +
           time.toString(QStringLiteral("yyyy HH:mm:ss")).toStdString();
}

std::string BuildLogEntry(long messageId, const QDateTime& queuedAt, const std::string& recipient,
                          const std::string& escapedText) {
    return JoinCommaText(
        {std::to_string(messageId), FormatLogTime(queuedAt), "QUEUED", "", recipient, escapedText});
}

}  // namespace corvane
