#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace quorvel {

// Appends UTF-8 text as XML character data that every spreadsheet reader takes:
// - &, < and > as entities;
// - the control characters XML cannot hold (all below a blank but tab and line feed) as
//   spreadsheet escapes, _x0001_, which a reader turns back into the character;
// - a literal escape such as _x0041_ with its underscore escaped, _x005F_x0041_, so that a reader
//   shows it as written and not as the character it names;
// - what XML cannot hold at all (U+FFFE, U+FFFF, a surrogate, bytes that are no UTF-8) as
//   U+FFFD, the replacement character.
// Returns how many characters were replaced; the caller names the cell that held them.
qsizetype appendXmlText(QByteArray &xml, QByteArrayView text);

// The same for an attribute's value between double quotes.
qsizetype appendXmlAttribute(QByteArray &xml, QByteArrayView text);

} // namespace quorvel
