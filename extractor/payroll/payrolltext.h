#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace quorvel {

// The words of the staff list's and the workbook's problems, for the window and quorvel-cli
// alike: written in the window's Chinese, in English where the catalogue of the terminal's
// language is loaded.
namespace payrolltext {

QString notText();
QString notInEncoding(const QString &encoding);
QString noHeading();
QString headingIsData();
QString unclosedQuote(int line);
QString tooManyFields(int line, qsizetype fields, qsizetype columns);
QString idNotDigits(int line, const QString &identifier);
QString duplicateId(int line, const QString &identifier, int firstLine);
QString badDayStart(int line, const QString &text);
QString noName(int line, const QString &identifier);
QString namesLookWrong(qsizetype count, int firstLine, const QString &encoding);
QString notARegularFile();
QString tooLarge(qint64 size, qint64 limit);
// The cells of a workbook whose texts held characters it cannot hold.
QString replacedCharacters(const QString &path, const std::vector<QByteArray> &cells);

} // namespace payrolltext

} // namespace quorvel
