/*
 * Builds frames one byte at a time: an address byte is held, the byte after it must be a known
 * head byte that sets the length, and the frame goes out with its last byte.
 */
#include "frameassembler.h"

#include "terminalprotocol.h"

namespace termsim {

FrameAssembler::Step FrameAssembler::feed(quint8 byte)
{
    Step step;
    if (!address) {
        address = byte;
        return step;
    }
    if (frame.isEmpty()) {
        const std::optional<int> length = protocol::frameLengthForHead(byte);
        if (!length) {
            step.droppedByte = *address;
            address = byte;
            return step;
        }
        expectedLength = *length;
    }
    frame.append(char(byte));
    if (frame.size() == expectedLength) {
        step.frame = AssembledFrame{*address, frame};
        address.reset();
        frame.clear();
    }
    return step;
}

} // namespace termsim
