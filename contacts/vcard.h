#pragma once

// Contacts from vCard files, versions 2.1, 3.0 and 4.0, as phones and address
// books write them: folded lines, quoted-printable values with their CHARSET
// (2.1), escaped "\," "\;" "\n", several cards to a file, property groups
// ("item1.TEL") and whatever properties a program adds of its own.
//
// Of each card: the name is FN, else the parts of N put together (given,
// additional, family), else the first part of ORG; the number is the TEL marked
// a mobile one (CELL, or a label of its group saying "mobile") and PREF, the
// lowest PREF first, else the first mobile one, else the first TEL; the
// CATEGORIES are the card's groups.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

#include "contacts/imported_contact.h"

namespace corvane {

class VCardReader {
  public:
    // `fromWindows1252`: the text was decoded from Windows-1252, one character
    // per byte, so a value marked CHARSET=UTF-8 is decoded again from its bytes.
    explicit VCardReader(bool fromWindows1252 = false);

    // Appends every card the text completes.
    void Feed(QStringView text, std::vector<ImportedContact>& contacts);
    // Ends the text: a card without its END line counts too.
    void Finish(std::vector<ImportedContact>& contacts);

  private:
    struct Tel {
        QString value;
        QString group;
        bool mobile = false;
        int pref = 0;  // 0: not preferred; else 1 is the most preferred
    };
    struct Card {
        QString formattedName;
        QString structuredName;
        QString organisation;
        std::vector<Tel> tels;
        QStringList categories;
        std::vector<std::pair<QString, QString>> labels;  // group, label
    };

    void AppendToPhysical(QStringView text);
    void PhysicalLine(QStringView line, std::vector<ImportedContact>& contacts);
    void Property(std::vector<ImportedContact>& contacts);
    void EmitCard(std::vector<ImportedContact>& contacts);
    QString DecodeValue(QStringView value, const QString& encoding, const QString& charset) const;

    bool fromWindows1252_;
    QString physical_;  // the line being read, up to its line end
    bool afterCr_ = false;
    QString logical_;  // the property line, its folded parts joined
    bool haveLogical_ = false;
    bool quotedPrintable_ = false;
    bool softBreak_ = false;  // a quoted-printable line ending in "=" goes on
    int depth_ = 0;           // cards open: a card inside a card (AGENT) is passed over
    Card card_;
};

// The unescaped text of a vCard value: "\n" and "\N" a line break, "\," "\;"
// "\:" and "\\" the character itself; any other backslash stays.
QString UnescapeVCardText(QStringView text);

}  // namespace corvane
