#pragma once

class QTextStream;

// Every serial port the system lists, with its description, maker and USB ids where known:
// one line each, or one JSON object each.
void printSerialPorts(QTextStream &out, bool json);
