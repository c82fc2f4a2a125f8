#pragma once

#include "sheettable.h"

#include <run/failure.h>

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace quorvel {

// A block of a worksheet's rows as XML, and the widest text each column shows among them.
struct SheetRowsXml
{
    QByteArray xml;
    std::vector<double> widths;   // in character widths, one per column
    std::optional<Failure> error; // a cell the sheet cannot hold
    // Cells (such as D5) whose text held characters XML cannot hold, written as U+FFFD.
    std::vector<QByteArray> replacedCells;
};

// The XML of a worksheet that shows `table` below a bold heading row kept in view, in three
// parts so that blocks of rows can be formed on several threads side by side: the head, which
// needs the columns' widths and so is formed last, the rows, and the tail. Texts are inline, so
// that no block depends on another. Styles are numbered as `stylesXml` numbers them.
class SheetXml
{
public:
    explicit SheetXml(const SheetTable &table);

    // Rows first .. end - 1 of the table. fillRow is called on the calling thread.
    [[nodiscard]] SheetRowsXml rows(qsizetype first, qsizetype end) const;
    // Through the heading row, with columns as wide as `widths` (at least headingWidths());
    // its widths are left empty.
    [[nodiscard]] SheetRowsXml head(const std::vector<double> &widths) const;
    [[nodiscard]] QByteArray tail() const;

    // What each heading takes, a filter's button included.
    [[nodiscard]] std::vector<double> headingWidths() const;
    // The range a filter covers, such as I1:I31; empty without a filter.
    [[nodiscard]] QByteArray filterRange() const;
    // The number formats of the cell styles after the plain and the bold one, in order.
    [[nodiscard]] const std::vector<const char *> &numberFormats() const { return m_formats; }

private:
    void appendCellStart(QByteArray &xml, qsizetype column, const QByteArray &row, int style) const;
    // Notes the cell in `replacedCells` when its text held characters XML cannot hold, or
    // `replaced` says it did before it became UTF-8.
    void appendTextCell(QByteArray &xml, qsizetype column, const QByteArray &row,
                        const QByteArray &text, int style, std::vector<QByteArray> &replacedCells,
                        bool replaced = false) const;
    QByteArray lastCell() const;

    const SheetTable &m_table;
    std::vector<QByteArray> m_columnNames; // A, B, ... AA
    std::vector<int> m_styles;             // of each column's numbers; 0 for none
    std::vector<const char *> m_formats;
};

// A sheet name a spreadsheet program takes: 1 to 31 characters, none of : \ / ? * [ ], and no
// apostrophe at either end.
[[nodiscard]] bool isSheetName(const QString &name);

} // namespace quorvel
