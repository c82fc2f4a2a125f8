#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace quorvel {

// Appends UTF-8 text as XML character data: &, < and > as entities, and the control characters
// XML cannot hold (all below a blank but tab and line feed) as spreadsheet escapes, _x0001_, so
// that a reader gets them back.
void appendXmlText(QByteArray &xml, QByteArrayView text);

// The same for an attribute's value between double quotes.
void appendXmlAttribute(QByteArray &xml, QByteArrayView text);

} // namespace quorvel
