#pragma once

// One contact as a contacts file (CSV or vCard) gives it, before it is made
// into what the address book holds: Unicode text, as read.

#include <QString>
#include <QStringList>

namespace corvane {

struct ImportedContact {
    QString name;
    QString number;
    QStringList groups;

    bool operator==(const ImportedContact&) const = default;
};

}  // namespace corvane
