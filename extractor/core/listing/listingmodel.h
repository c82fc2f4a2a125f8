#pragma once

#include "listing/listingrows.h"

#include <QAbstractListModel>
#include <QByteArrayView>

namespace quorvel {

// The listing lines of one run for List1 (see ListingRows); the displayed text is formed only
// when a view asks for it.
class ListingModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // While a batch is open, appended rows are stored but not yet shown; when the last open batch
    // ends they are announced to views in one insertion.
    class Batch
    {
    public:
        explicit Batch(ListingModel &model);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        ListingModel &m_model;
    };

    static constexpr qsizetype MaxRows = ListingRows::MaxRows;

    explicit ListingModel(QObject *parent = nullptr);

    // Whether this many more rows fit below MaxRows.
    bool hasRoomFor(qsizetype rows) const { return m_rows.hasRoomFor(rows); }

    // Line numbers never decrease between two clears.
    void append(qint64 lineNumber, QByteArrayView text);
    // Takes over a chunk filled elsewhere; its rows show the chunk's line numbers plus lineBase.
    void appendChunk(ListingChunk &&chunk, qint64 lineBase = 0);
    // Replaces every row with those of a listing made elsewhere, in one reset.
    void setRows(ListingRows &&rows);
    // Removes every row, including those of an open batch, and releases their memory.
    void clear();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The listing line of a shown row: five-digit number, two spaces, text.
    QString lineAt(int row) const { return m_rows.lineAt(row); }
    qint64 lineNumberAt(int row) const { return m_rows.lineNumberAt(row); }
    QByteArray textAt(int row) const { return m_rows.textAt(row); }

private:
    void beginBatch();
    void endBatch();
    void showStoredRows();

    ListingRows m_rows;
    int m_shownRows = 0;
    int m_openBatches = 0;
};

} // namespace quorvel
