#pragma once

#include "listingchunk.h"

#include <QAbstractListModel>
#include <QByteArrayView>

#include <limits>
#include <vector>

namespace quorvel {

// The listing lines of one run ("NNNNN  text") for List1. The rows are kept in chunks (see
// ListingChunk), so that millions of them fit, and the displayed text is formed only when a view
// asks for it.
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

    // Rows are counted in int, as views count them.
    static constexpr qsizetype MaxRows = std::numeric_limits<int>::max();

    explicit ListingModel(QObject *parent = nullptr);

    // Whether this many more rows fit below MaxRows.
    bool hasRoomFor(qsizetype rows) const { return storedRows() + rows <= MaxRows; }

    // Line numbers never decrease between two clears.
    void append(qint64 lineNumber, QByteArrayView text);
    // Takes over a chunk filled elsewhere; its rows show the chunk's line numbers plus lineBase.
    void appendChunk(ListingChunk &&chunk, qint64 lineBase = 0);
    // Removes every row, including those of an open batch, and releases their memory.
    void clear();
    // Room for this many bytes of text, so that rows appended one by one grow storage seldom.
    void reserveBytes(qsizetype textBytes);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The listing line of a shown row: five-digit number, two spaces, text.
    QString lineAt(int row) const;
    qint64 lineNumberAt(int row) const;
    QByteArrayView textAt(int row) const;

private:
    struct Part
    {
        ListingChunk chunk;
        qint64 lineBase;
        qsizetype firstRow;
        bool adopted; // filled elsewhere; rows appended one by one go to a part of their own
    };

    void beginBatch();
    void endBatch();
    qsizetype storedRows() const;
    const Part &partOf(int row) const;

    std::vector<Part> m_parts;
    int m_shownRows = 0;
    int m_openBatches = 0;
};

} // namespace quorvel
