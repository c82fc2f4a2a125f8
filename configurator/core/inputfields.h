#pragma once

#include <QString>

#include <array>
#include <optional>

namespace vardeck {

// A text box that must hold one byte: a whole number from 0 to 255, blanks around it allowed.
[[nodiscard]] std::optional<quint8> parseByteText(const QString &text);

// The three serial-number bytes of a serial number text, two characters per byte at fixed
// places. Each pair is read as a hexadecimal number: blanks are skipped, the number ends at the
// first character that is neither a hex digit nor a blank, and no digit at all gives 0.
[[nodiscard]] std::array<quint8, 3> serialNumberBytes(const QString &text);

// Two upper-case hex digits per byte, so a read written back sends the same bytes.
[[nodiscard]] QString serialNumberText(const std::array<quint8, 3> &bytes);

} // namespace vardeck
