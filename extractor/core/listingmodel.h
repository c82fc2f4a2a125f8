#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace quorvel {

// The listing lines of one run ("NNNNN  text"), held compactly so that millions of them fit:
// the texts side by side in one Latin-1 byte array, and per row its line number and where its
// text starts, in 32 bits each. The displayed text is formed only when a view asks for it.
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

    explicit ListingModel(QObject *parent = nullptr);

    // Line numbers never decrease between two clears.
    void append(qint64 lineNumber, QByteArrayView text);
    // Removes every row, including those of an open batch, and releases their memory.
    void clear();
    // Room for this many bytes of text and rows, so that a long run grows its storage seldom.
    void reserve(qsizetype textBytes, qsizetype rows);
    void reserveBytes(qsizetype textBytes) { reserve(textBytes, 0); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The listing line of a shown row: five-digit number, two spaces, text.
    QString lineAt(int row) const;
    qint64 lineNumberAt(int row) const;
    QByteArrayView textAt(int row) const;

private:
    // A non-decreasing 64-bit sequence stored as its low 32 bits, plus the rows where the high
    // part steps up (almost always none).
    class MonotonicColumn
    {
    public:
        void push(qint64 value);
        qint64 at(qsizetype row) const;
        qsizetype size() const { return qsizetype(m_low.size()); }
        void reserve(qsizetype rows) { m_low.reserve(size_t(rows)); }
        void release();

    private:
        std::vector<quint32> m_low;
        std::vector<qsizetype> m_highSteps;
        qint64 m_last = 0;
    };

    void beginBatch();
    void endBatch();
    qsizetype storedRows() const { return m_lines.size(); }

    QByteArray m_text;
    MonotonicColumn m_lines;
    MonotonicColumn m_offsets;
    int m_shownRows = 0;
    int m_openBatches = 0;
};

} // namespace quorvel
