#pragma once

// The property both contacts-file targets check: contacts as the address book
// keeps them, exported in either format and read back, are the same contacts.

#include <algorithm>
#include <vector>

#include "contacts/contact_export.h"
#include "contacts/contact_import.h"
#include "contacts/contact_text.h"
#include "fuzz/fuzz_check.h"
#include "platform/win1252.h"

namespace corvane::fuzz {

// A contact read from a file as the address book would keep it.
inline ContactRecord KeptRecord(const ImportedContact& contact) {
    ContactRecord record{KeptName(contact.name).text, KeptNumber(contact.number).text, {}};
    for (const QString& group : contact.groups) {
        std::string name = KeptGroupName(group).text;
        if (!name.empty() &&
            std::find(record.groups.begin(), record.groups.end(), name) == record.groups.end())
            record.groups.push_back(std::move(name));
    }
    return record;
}

inline void CheckExportReadsBack(const std::vector<ImportedContact>& contacts) {
    std::vector<ContactRecord> records;
    for (const ImportedContact& contact : contacts) {
        ContactRecord record = KeptRecord(contact);
        // A contact of nothing at all writes a row of nothing, which is no contact.
        if (!record.name.empty() || !record.number.empty() || !record.groups.empty())
            records.push_back(std::move(record));
    }
    for (const ContactFileFormat format : {ContactFileFormat::Csv, ContactFileFormat::VCard}) {
        const QByteArray bytes = ContactsFileBytes(records, format);
        const ContactsText read =
            ReadContactsText({bytes.constData(), static_cast<std::size_t>(bytes.size())});
        FUZZ_CHECK(read.format == format || records.empty());
        std::vector<ContactRecord> back;
        for (const ImportedContact& contact : read.contacts)
            back.push_back(KeptRecord(contact));
        FUZZ_CHECK(back == records);
    }
}

}  // namespace corvane::fuzz
