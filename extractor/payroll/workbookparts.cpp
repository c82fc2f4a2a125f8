/*
 * Forms the fixed and nearly fixed XML around a worksheet as byte arrays, with no state between
 * calls. The parts refer to each other by name and number: the package relations lead to the
 * workbook, the workbook's rId1 leads through its own relations to the sheet, and cells pick their
 * look by position in the style list. A path, id or order changed in one function therefore has to
 * be changed wherever it is referred to.
 */
#include "workbookparts.h"

#include "xmltext.h"

namespace quorvel {

namespace {

// Each part wraps this in a QByteArray first, since + cannot join two plain character arrays.
constexpr char Declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr int FirstCustomFormat = 164; // the ones below are the spreadsheet's own

// $I$1:$I$31 from I1:I31.
QByteArray absoluteRange(const QByteArray &range)
{
    QByteArray absolute;
    bool inLetters = false;
    for (const char c : range) {
        // A dollar goes before the first letter of a column name and the first digit after it, so
        // AA10 becomes $AA$10. The colon test matters where letters run straight into it: A:C
        // becomes $A:$C.
        const bool letter = c >= 'A' && c <= 'Z';
        if ((letter && !inLetters) || (!letter && inLetters && c != ':'))
            absolute += '$';
        inLetters = letter;
        absolute += c;
    }
    return absolute;
}

} // namespace

// A Default goes by file extension and an Override by one part's name, which starts with a slash
// here though the archive's entry names have none.
QByteArray contentTypesXml()
{
    return QByteArray(Declaration) +
           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" "
           "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
           "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
           "<Override PartName=\"/" +
           WorkbookSheetPart +
           "\" ContentType=\"application/"
           "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
           "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
           "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/></Types>";
}

QByteArray packageRelationsXml()
{
    return QByteArray(Declaration) +
           "<Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
           "2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
}

// Targets are relative to the xl folder, so the first one must keep naming the same part as
// WorkbookSheetPart.
QByteArray workbookRelationsXml()
{
    return QByteArray(Declaration) +
           "<Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
           "2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
           "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
           "2006/relationships/styles\" Target=\"styles.xml\"/></Relationships>";
}

QByteArray workbookXml(const QString &sheetName, const QByteArray &filterRange)
{
    QByteArray xml = QByteArray(Declaration) +
                     "<workbook "
                     "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                     "relationships\"><bookViews><workbookView/></bookViews>"
                     "<sheets><sheet name=\"";
    appendXmlAttribute(xml, sheetName.toUtf8());
    // r:id picks the sheet's entry in workbookRelationsXml.
    xml += "\" sheetId=\"1\" r:id=\"rId1\"/></sheets>";
    if (!filterRange.isEmpty()) {
        // The sheet's name quoted, an apostrophe in it doubled.
        QString quoted = sheetName;
        // Doubling comes before the XML escaping below: Year's end with I1:I31 gives 'Year''s
        // end'!$I$1:$I$31. localSheetId counts sheets from 0, unlike the sheetId above.
        quoted.replace(u'\'', QStringLiteral("''"));
        xml += "<definedNames><definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"0\" "
               "hidden=\"1\">";
        appendXmlText(xml, u'\'' + quoted.toUtf8() + "'!" + absoluteRange(filterRange));
        xml += "</definedName></definedNames>";
    }
    xml += "</workbook>";
    return xml;
}

// Format number k gets the id 164 + k and the cell style 2 + k. Two formats thus have the ids 164
// and 165 and the styles 2 and 3, with a cellXfs count of 4. The elements follow the fixed
// sequence of the format's schema, from numFmts to cellStyles.
QByteArray stylesXml(const std::vector<const char *> &numberFormats)
{
    QByteArray xml = QByteArray(Declaration) +
                     "<styleSheet "
                     "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    const QByteArray formatCount = QByteArray::number(qulonglong(numberFormats.size()));
    // The schema wants at least one numFmt inside numFmts, so the element is left out when there
    // is none.
    if (!numberFormats.empty()) {
        xml += "<numFmts count=\"" + formatCount + "\">";
        for (size_t index = 0; index < numberFormats.size(); ++index) {
            xml += "<numFmt numFmtId=\"" + QByteArray::number(FirstCustomFormat + int(index)) +
                   "\" formatCode=\"";
            appendXmlAttribute(xml, numberFormats[index]);
            xml += "\"/>";
        }
        xml += "</numFmts>";
    }
    // The plain font and its bold twin; the first two fills are the ones every workbook has.
    xml += "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/>"
           "</font><font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
           "</fonts><fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill>"
           "<patternFill patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border>"
           "<left/><right/><top/><bottom/><diagonal/></border></borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
           "borderId=\"0\"/></cellStyleXfs><cellXfs count=\"" +
           QByteArray::number(qulonglong(2 + numberFormats.size())) +
           "\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
           "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
           "applyFont=\"1\"/>";
    // Must run in the same order as the loop above, as a style's number is only its place in this
    // list.
    for (size_t index = 0; index < numberFormats.size(); ++index)
        xml += "<xf numFmtId=\"" + QByteArray::number(FirstCustomFormat + int(index)) +
               "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
    xml += "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
           "builtinId=\"0\"/></cellStyles></styleSheet>";
    return xml;
}

} // namespace quorvel
