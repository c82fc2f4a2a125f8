<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CommandLine</name>
    <message>
        <source>Show this help and end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the version and end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no file that can be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 Try --help.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProgramIdentity</name>
    <message>
        <source>Attendance terminal configurator: sends a terminal its settings, a new machine number, its serial number and a boot logo over a serial port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attendance record extractor: reads a terminal&apos;s Intel HEX memory dump, writes every line&apos;s data and rebuilds, checks and writes K340/K560 punch records.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens with this hex file as the source, as if chosen with …; nothing is read yet.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProgramVersion</name>
    <message>
        <source>%1 (%2) %3
Copyright (C) %4 %5.
License: MIT &lt;https://opensource.org/licenses/MIT&gt;.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QuorvelCli</name>
    <message>
        <source>Extracts attendance terminal memory dumps (Intel HEX) as the Quorvel window does, for one
or many dumps at a time.

Kinds: &apos;standard&apos; writes every line&apos;s data to a text file named after the time of day
(hhmmss.txt); &apos;k340&apos; and &apos;k560&apos; rebuild and check the punch records and write the good ones
to K340Hex_End.txt or K560Hex_End.txt. The machine number is a whole number the kind&apos;s
prefix holds: 0 to 255 for k340, 0 to 999 for k560 (18 gives the K340 prefix 12 and the
K560 prefix 018). Every value is taken exactly as written, each option at most once.

Outputs go beside each dump, or into the folder given with -o. With one dump the files get
the window&apos;s names; with several, each name starts with its dump&apos;s name and an underscore
(march.hex gives march_K340Hex_End.txt). A name clash, or an output that would replace a
dump, stops the run before anything is written.

Prints one line per dump: lines read, good and bad records, the file written.

A payroll period: --merge takes the good records of all dumps as one set, a record that
a later dump repeats taken once (a record held k1 times by one dump, k2 by another, ... is
kept max(k1, k2, ...) times); --from and --to keep the records of those days for --csv,
--daily and the summary; --daily writes one row per identifier per day with the first
and last punch, their span, every punch and flags (single, repeat, unknown-id). A file
ending in .xlsx is written as a workbook. The record files are written whole all the same.
A last summary line then covers the period, naming records on dates that do not exist.

Exit status: 0 when every dump was extracted, 1 when a dump was refused or failed (the
reason on standard error; the other dumps are still done), 2 for a usage error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--machine goes in front of records: use --kind k340 or k560</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--machine for %1 is a whole number from 0 to %2, not &quot;%3&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output kind: standard, k340 or k560 (default k340).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Machine number: 0-255 for k340, 0-999 for k560 (default 18).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder for the output files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print one JSON object per dump instead of the summary lines.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the bad records to &lt;file&gt; (- for standard output), one per line as DUMP:LINE: RECORD.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the good records to &lt;file&gt; (- for standard output) as CSV (UTF-8, CR LF): dump, line, machine prefix, identifying digits, ISO 8601 date and time, and date_exists (no for a date the calendar lacks, such as 31 February).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Century of the two-digit years in the CSV (default 20: 06 is 2006).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refuse a dump with lines whose checksum or byte count is wrong, or without its end record, or with lines after it, keeping the earlier outputs, instead of warning about them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Begin the --csv file with a UTF-8 byte-order mark, which some spreadsheet programs need to show Chinese text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take the good records of all dumps as one set for --csv, --rejects and --daily, each record as often as the dump holding it most often has it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First day of the period (inclusive).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last day of the period (inclusive).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the daily attendance sheet to &lt;file&gt; (.csv: UTF-8 with a byte-order mark; .xlsx: a workbook): date, id, name, first, last, span, punches, times, flags, and the staff list&apos;s further columns.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Staff list for --daily: CSV with a heading row, id and name first (UTF-8 or GB18030); ids are compared without leading zeros.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flag two punches less than this many minutes apart as a repeat (0 to 1440, default 2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dump files (.hex).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a negative number: --machine and --century are whole numbers from 0 up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--kind is standard, k340 or k560, not &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--century is a whole number from 0 to %1, not &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 is a date that exists, as YYYY-MM-DD, not &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--from %1 is after --to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--repeat-minutes is a whole number from 0 to %1, not &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 needs a file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>only one of --rejects, --csv and --daily can go to standard output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no dump given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--rejects, --csv, --merge, --from, --to and --daily need records: use --kind k340 or k560</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--daily is a file ending in .csv or .xlsx, not &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--staff and --repeat-minutes go with --daily</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--bom goes with a --csv file that is no .xlsx</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 would be replaced by an output of %2; nothing written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 and %2 would both write %3; nothing written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lines, %2 good records, %3 bad records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, %1 in range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a folder or a device other than a character device, not a file; nothing written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 good records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> merged from %1 dumps, %2 repeats left out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 on dates that do not exist: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 daily rows -&gt; %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>period: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quorvel-cli: %1 (see quorvel-cli --help)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordFault</name>
    <message>
        <source>月份</source>
        <translation>month</translation>
    </message>
    <message>
        <source>日</source>
        <translation>day</translation>
    </message>
    <message>
        <source>小时</source>
        <translation>hour</translation>
    </message>
    <message>
        <source>分钟</source>
        <translation>minute</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>second</translation>
    </message>
    <message>
        <source>空格</source>
        <translation>blank</translation>
    </message>
    <message>
        <source>这种机器类型没有记录格式</source>
        <translation>this machine type has no record layout</translation>
    </message>
    <message>
        <source>去掉首尾空格后长 %1 个字符，应为 %2 个</source>
        <translation>%1 characters long without leading and trailing blanks, not %2</translation>
    </message>
    <message>
        <source>第 %1 个字符 %2 不是数字</source>
        <translation>character %1, %2, is no digit</translation>
    </message>
    <message>
        <source>%1 %2 不在 %3–%4 之间</source>
        <translation>%1 %2 is not between %3 and %4</translation>
    </message>
    <message>
        <source>结束标记 %1 不是 AA</source>
        <translation>end mark %1 is not AA</translation>
    </message>
    <message>
        <source>第 %1 行：%2</source>
        <translation>line %1: %2</translation>
    </message>
</context>
<context>
    <name>TerminalSim</name>
    <message>
        <source>--%1 wants a whole number from %2 to %3, not &quot;%4&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A simulated attendance terminal on a pseudo-terminal.
Prints &quot;PORT &lt;device&gt;&quot; first, then every frame it receives as hex:
the address byte, the command frame and the reply sent back.
Runs until interrupted (Ctrl-C) or terminated.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the version and end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Machine number the terminal answers to (default 18).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Never reply.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply with byte X instead of the address byte (decimal or 0x..).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wait MS milliseconds between a complete frame and the reply.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send N further copies of the reply byte after every reply.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Give frame K (counted from 1 since the start) the --fault reply.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply of the --fault-at frame: silent, or wrong (the --wrong-byte value, default 0x00). Default: wrong.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the line after handling frame K, as if the device was pulled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take and send bytes no faster than a 9600-baud line (1.04 ms each). Without it, bytes come and go at once, but no reply starts before its frame could have arrived at 9600 baud.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial number as six hexadecimal digits (default 000000).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Several terminals on one line instead of one: each N=HEX6 gives one its machine number and serial number (e.g. 1=000001,3=000003).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make a symbolic link PATH to the device; removed on exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serve raw TCP on 127.0.0.1:PORT instead of a pseudo-terminal, one connection at a time (the port box takes tcp://127.0.0.1:PORT).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--silent and --wrong-byte exclude each other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--fault needs --fault-at</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--fault is silent or wrong, not &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--serial wants six hexadecimal digits, not &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--bus gives the machine and serial numbers; leave out --machine and --serial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--bus wants N=HEX6 pairs, comma-separated, N from 0 to 255, not &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--link and --listen exclude each other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 (see --help)
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VardeckCli</name>
    <message>
        <source>--%1 is a whole number from 0 to 255, not &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--wait is a whole number of ms from 1 to %1, not &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--since takes a date such as 2026-03-01 or a time such as 2026-03-01T08:00, not &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial port, as the window&apos;s port box reads it: 1 is the first serial port, a device name or path such as ttyUSB0, or a serial device server as tcp://HOST:PORT or rfc2217://HOST:PORT. log: the ports that contain this text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Machine number, or a list with ranges such as 1-40,45 (default 18; scan: 0-255).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print one JSON object per line instead.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>settings: attendance with door access.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>settings: show the boot picture.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>settings: punch delay, 0-255 (bell).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>settings: unlock delay, 0-255 (door).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>settings: traditional characters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scan: wait per machine number in ms, 1-1000.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>log: only operations from this date or time on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>log: each terminal&apos;s last settings and serial number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A roster of ports and machine numbers to work on, instead of --port and --machine.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--roster: only the rows whose name contains TEXT.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> and </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--port takes no blanks around the port, not &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--port: a port number is a whole number from 1 to %1, not &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--port: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--machine is a machine number from 0 to 255 or a list such as 1-40,45, in digits, commas and hyphens alone, not &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--machine: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configures attendance terminals on a serial line as the Vardeck window does, byte for
byte on the wire, one terminal or a whole bus at a time.

Commands:
  settings [--door] [--picture] [--punch-delay N] [--unlock-delay N] [--traditional]
        Send the working settings (bell mode, simplified characters and delay 0 unless
        given). Door access sends the unlock delay, the bell modes the punch delay.
  renumber NEW
        Give the terminal a new machine number. It goes out under address 99, which
        every terminal takes: EVERY terminal on the line takes the new number, so only
        run it with one terminal connected. Takes no list.
  serial-read      Read each terminal&apos;s serial number.
  serial-write HEX6
        Write a serial number: exactly six hexadecimal digits, two per byte.
  logo FILE        Download the 512-byte boot logo from a logo text file.
  scan [--wait MS] Find the machine numbers that answer (--machine, default 0-255) with
        a serial number read, which changes nothing on a terminal; MS is the wait per
        number (default 1000, as the windows).
  list-ports       List this machine&apos;s serial ports.
  log [--machine LIST] [--port TEXT] [--since DATE] [--last]
        Print the operation log, newest last: every operation sent to a terminal, by
        the window and by vardeck-cli. --port keeps the ports that contain TEXT, --since
        takes 2026-03-01 or 2026-03-01T08:00 (local time unless an offset is given).
        --last: one line per port and machine number, with the last settings frame sent
        decoded and the last serial number known. The log is $VARDECK_LOG if set, else
        $XDG_STATE_HOME/attendance-tools/operations.jsonl (~/.local/state/...).

Every value is taken exactly as written: whole numbers in digits alone (no sign, no blank,
no fraction), each option at most once; anything else is a usage error.

--machine takes one number or a list with ranges, such as 1-40,45: settings, the serial
number commands and the logo then run on each terminal in turn, one line each (machine
number, outcome, time taken), and a summary line.

--roster FILE works on the terminals a roster lists instead of --port and --machine: a
CSV file with a header row naming the columns port, machine (a number or a list) and
optionally name (a building or place); # starts a comment line. The terminals of one
port are worked one after another, the ports side by side; --only TEXT keeps the rows
whose name contains TEXT. Settings, the serial number commands and the logo take it.

Exit status: 0 when every terminal answered (scan: when any did), 1 when one did not or
the port failed, 2 for a usage error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--roster names the ports and machine numbers: no --port or --machine with it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--roster %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--only chooses rows of a --roster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--port is needed: the serial port of the line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--punch-delay is not sent: door access sends the unlock-delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--unlock-delay is not sent: the bell mode sends the punch-delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>renumber takes no --machine list: every terminal on the line takes the new number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>renumber NEW: one whole number from 0 to 255, not &quot;%1&quot;; every terminal on the line takes it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>serial-write HEX6: exactly %1 hexadecimal digits (0-9, A-F), two per byte, not &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>settings, renumber, serial-read, serial-write, logo, scan, list-ports or log.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COMMAND [ARGUMENT]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a negative number: machine numbers, delays and renumber NEW are whole numbers from 0 to 255</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no command given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 takes %2 argument(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 belongs to %2, not to %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>settings </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> = %1, %2, %3 delay %4, %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>door access</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>boot picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no boot picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (not a settings frame the configurator sends)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no settings sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>serial %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>serial not known</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vardeck-cli: %1 (see vardeck-cli --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: line %2 does not begin with %3 hexadecimal digits; no terminal was written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 lines of the %3 a logo needs; no terminal was written</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
