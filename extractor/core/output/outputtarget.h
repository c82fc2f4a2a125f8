#pragma once

#include <QString>

namespace quorvel {

// What stands at an output's path, a symbolic link followed. Only a regular file (or nothing)
// may be replaced by a rename: a rename over a device or a pipe would turn it into a regular
// file and leave whoever reads it waiting for good.
enum class OutputTarget {
    Replaceable, // nothing there yet, or a regular file
    Stream,      // a pipe (FIFO) or a character device: written into as it stands
    Refused,     // a folder, a block device, a socket: never written
};

[[nodiscard]] OutputTarget outputTargetAt(const QString &path);

} // namespace quorvel
