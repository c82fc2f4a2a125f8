#pragma once

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace quorvel {

// A key of two words, compared as one number: `high` first.
struct WideKey
{
    quint64 high;
    quint64 low;
};

// Sorts `items` by the WideKey that keyOf(item) gives, keeping items of equal keys in the order
// they came (as std::stable_sort does), a byte of the key at a time from the lowest: a pass over
// the items for each byte that differs among them, none for the bytes they all share. `spare`
// is room of the items' size for the passes, kept to spare its allocation.
template<typename Item, typename KeyOf>
void radixSortByKey(std::vector<Item> &items, std::vector<Item> &spare, KeyOf keyOf)
{
    constexpr int Bytes = 16;
    constexpr int Buckets = 256;
    constexpr int BitsPerByte = 8;
    const auto byteOf = [&](const Item &item, int byte) {
        const WideKey key = keyOf(item);
        const quint64 word = byte < Bytes / 2 ? key.low : key.high;
        return size_t(word >> (byte % (Bytes / 2) * BitsPerByte) & (Buckets - 1));
    };
    std::vector<std::array<size_t, Buckets>> counts(Bytes);
    for (const Item &item : items) {
        for (int byte = 0; byte < Bytes; ++byte)
            ++counts[size_t(byte)][byteOf(item, byte)];
    }
    spare.resize(items.size());
    for (int byte = 0; byte < Bytes; ++byte) {
        std::array<size_t, Buckets> &count = counts[size_t(byte)];
        if (items.empty() || count[byteOf(items.front(), byte)] == items.size())
            continue; // every item has this byte
        size_t at = 0;
        for (size_t &bucket : count)
            at += std::exchange(bucket, at);
        for (Item &item : items)
            spare[count[byteOf(item, byte)]++] = std::move(item);
        items.swap(spare);
    }
}

} // namespace quorvel
