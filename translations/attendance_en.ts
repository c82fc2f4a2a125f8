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
    <name>ExtractorFailure</name>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>结果已照常保存。</source>
        <translation>The results were saved all the same.</translation>
    </message>
    <message>
        <source>读取已停止，原有的输出文件保持不变。</source>
        <translation>Reading stopped; the earlier output files are kept as they were.</translation>
    </message>
    <message>
        <source>源文件 %1 没有结束记录（:00000001FF），可能不完整：传送也许中途停止了。</source>
        <translation>The source file %1 has no end record (:00000001FF) and may be incomplete: the transfer may have stopped part way. </translation>
    </message>
    <message>
        <source>源文件 %1 第 %2 行的结束记录之后还有内容（直到第 %3 行），文件可能不止一份存储器转储，或已损坏。</source>
        <translation>The source file %1 goes on after its end record on line %2 (up to line %3): it may hold more than one memory dump, or be damaged. </translation>
    </message>
    <message>
        <source>源文件 %1 中没有找到记录：类别选对了吗？</source>
        <translation>No records were found in the source file %1: was the right kind chosen? </translation>
    </message>
    <message>
        <source>读取已停止。</source>
        <translation>Reading stopped. </translation>
    </message>
    <message>
        <source>没有写出记录文件。</source>
        <translation>No record file was written.</translation>
    </message>
    <message>
        <source>原有的记录文件 %1 保持不变。</source>
        <translation>The earlier record file %1 is kept as it was.</translation>
    </message>
    <message>
        <source>环境变量 %1 的值“%2”不可用：本处理器可用的有 %3（不设则自动选用最快的）。</source>
        <translation>The value &quot;%2&quot; of the environment variable %1 cannot be used: this processor runs %3 (left unset, the fastest is chosen).</translation>
    </message>
    <message>
        <source>%1 和 %2 都会写入 %3；未写入任何内容</source>
        <translation>%1 and %2 would both write %3; nothing written</translation>
    </message>
    <message>
        <source>。请用 -o 分别处理每个文件夹，或给出 --prefix-folder，让每个文件名以其转储的文件夹开头（%1、%2）</source>
        <translation>. Run each folder on its own with -o, or give --prefix-folder to start each name with its dump&apos;s folder (%1, %2)</translation>
    </message>
    <message>
        <source>另一个运行（%1）正在写入 %2；未写入任何内容。请在它结束后重试</source>
        <translation>another run (%1) is writing into %2; nothing written. Try again when it has ended</translation>
    </message>
    <message>
        <source>无法打开源文件 %1：%2</source>
        <translation>Cannot open the source file %1: %2</translation>
    </message>
    <message>
        <source>无法打开源文件 %1：它不是普通文件</source>
        <translation>Cannot open the source file %1: it is not a regular file</translation>
    </message>
    <message>
        <source>源文件 %1 与输出文件同名，不能读取</source>
        <translation>The source file %1 is also an output file of this run, so it cannot be read</translation>
    </message>
    <message>
        <source>读取源文件 %1 时出错：%2</source>
        <translation>Error reading the source file %1: %2</translation>
    </message>
    <message>
        <source>源文件 %1 在读取期间被改动了，读取已停止，原有的输出文件保持不变。请等文件不再变化后重新读取。</source>
        <translation>The source file %1 was changed while it was read: reading stopped, and the earlier output files are kept as they were. Read it again once it no longer changes.</translation>
    </message>
    <message>
        <source>源文件 %1 中没有数据：它是空的，或只有结束记录，不是一份存储器转储。读取已停止，原有的输出文件保持不变。</source>
        <translation>The source file %1 holds no data: it is empty or has only an end record, so it is no memory dump. Reading stopped; the earlier output files are kept as they were.</translation>
    </message>
    <message>
        <source>第 %1 行的第 2、3 个字符不是两位十六进制数字，读取已停止：%2</source>
        <translation>Characters 2 and 3 of line %1 are not two hexadecimal digits; reading stopped: %2</translation>
    </message>
    <message>
        <source>无法创建文件 %1：%2</source>
        <translation>Cannot create the file %1: %2</translation>
    </message>
    <message>
        <source>写入文件 %1 时出错：%2</source>
        <translation>Error writing the file %1: %2</translation>
    </message>
    <message>
        <source>无法删除中间文件 %1：%2</source>
        <translation>Cannot delete the intermediate file %1: %2</translation>
    </message>
    <message>
        <source>无法删除中间文件 %1：它不是普通文件（是设备或管道），已保留原样</source>
        <translation>Cannot delete the intermediate file %1: it is not a regular file (but a device or a pipe) and was left as it is</translation>
    </message>
    <message>
        <source>读取已中止，原有的输出文件保持不变。</source>
        <translation>Reading was stopped; the earlier output files are kept as they were.</translation>
    </message>
    <message>
        <source>没有指定存放输出文件的文件夹。</source>
        <translation>No folder was given for the output files.</translation>
    </message>
    <message>
        <source>结果超过 %1 行，无法列出</source>
        <translation>The result has more than %1 lines and cannot be listed</translation>
    </message>
    <message>
        <source>-o %1：没有这个文件夹；未写入任何内容</source>
        <translation>-o %1: no such folder; nothing written</translation>
    </message>
    <message>
        <source>%1 会被 %2 的输出覆盖；未写入任何内容</source>
        <translation>%1 would be replaced by an output of %2; nothing written</translation>
    </message>
    <message>
        <source>%1，%3 上的进程 %2</source>
        <translation>%1, process %2 on %3</translation>
    </message>
    <message>
        <source>进程未知</source>
        <translation>its process unknown</translation>
    </message>
    <message>
        <source>%1：%2；未写入任何内容</source>
        <translation>%1: %2; nothing written</translation>
    </message>
    <message>
        <source>无法读取人员名单 %1：%2</source>
        <translation>cannot read the staff list %1: %2</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>cannot write %1: %2</translation>
    </message>
    <message>
        <source>这不是普通文件，而是文件夹、设备或管道</source>
        <translation>it is no regular file but a folder, a device or a pipe</translation>
    </message>
    <message>
        <source>文件至少有 %1 字节，人员名单最多 %2 字节</source>
        <translation>the file holds %1 bytes or more; a staff list holds at most %2</translation>
    </message>
    <message>
        <source>文本既不是 UTF-8 也不是 GB18030</source>
        <translation>the text is neither UTF-8 nor GB18030</translation>
    </message>
    <message>
        <source>文本不是 %1</source>
        <translation>the text is not %1</translation>
    </message>
    <message>
        <source>第 %1 行：引号括起的字段没有结束</source>
        <translation>line %1: a quoted field is not closed</translation>
    </message>
    <message>
        <source>第一行应当列出各列：工号、姓名和其余各列</source>
        <translation>the first row must name the columns: id, name and any more</translation>
    </message>
    <message>
        <source>第 1 行像是数据，不是标题行：id,name,…</source>
        <translation>line 1 looks like data, not a heading: id,name,…</translation>
    </message>
    <message>
        <source>第 %1 行：有 %2 个字段，但第一行只列出 %3 列</source>
        <translation>line %1: %2 fields, but the first row names %3 columns</translation>
    </message>
    <message>
        <source>第 %1 行：工号“%2”不是数字</source>
        <translation>line %1: the id &quot;%2&quot; is not digits</translation>
    </message>
    <message>
        <source>第 %1 行：工号 %2 在第 %3 行已经有了</source>
        <translation>line %1: the id %2 is on line %3 already</translation>
    </message>
    <message>
        <source>第 %1 行：day_start“%2”不是 HH:MM 形式的时刻</source>
        <translation>line %1: the day_start &quot;%2&quot; is no time of day as HH:MM</translation>
    </message>
    <message>
        <source>第 %1 行：工号 %2 没有姓名</source>
        <translation>line %1: id %2 has no name</translation>
    </message>
    <message>
        <source>按 %1 读出的姓名有 %2 个不像中文（第一个在第 %3 行）：名单若是别的编码（如 Big5），请另存为 UTF-8 或 GB18030</source>
        <translation>names that do not look like Chinese text when read as %1: %2 (the first on line %3); if the list is in another encoding (such as Big5), save it as UTF-8 or GB18030</translation>
    </message>
    <message>
        <source>%1 行放不进一张工作表，标题行下最多 %2 行</source>
        <translation>%1 rows do not fit into one sheet, which holds %2 below its heading</translation>
    </message>
    <message>
        <source>单元格 %1 有 %2 个字符，一个单元格最多 %3 个</source>
        <translation>cell %1 holds %2 characters; a cell holds at most %3</translation>
    </message>
    <message>
        <source>文件会达到 4 GiB，超出这种工作簿格式的容量</source>
        <translation>it would reach 4 GiB, more than this workbook format holds</translation>
    </message>
    <message>
        <source>无法压缩（%1）；未写入任何内容</source>
        <translation>it could not be compressed (%1); nothing written</translation>
    </message>
    <message>
        <source>“%1”不能作工作表的名称</source>
        <translation>&quot;%1&quot; cannot name a sheet</translation>
    </message>
    <message>
        <source>%1：%2 个单元格（%3）中有工作簿容纳不了的字符，已换成 U+FFFD</source>
        <translation>%1: %2 cells (%3) held characters a workbook cannot hold; they are written as U+FFFD</translation>
    </message>
    <message>
        <source>它已不再是可以替换的文件</source>
        <translation>it is no longer a file that can be replaced</translation>
    </message>
    <message>
        <source>%2 个转储中有 %1 个无法读取</source>
        <translation>%1 of %2 dumps could not be read</translation>
    </message>
    <message numerus="yes">
        <source>源文件 %1 中有 %n 行的校验和或字节数不对（第 %2 行），这些行的数据可能已损坏。</source>
        <translation>
            <numerusform>The source file %1 has a wrong checksum or byte count on %n of its lines (line %2); its data may be damaged. </numerusform>
            <numerusform>The source file %1 has a wrong checksum or byte count on %n of its lines (lines: %2); their data may be damaged. </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>其中 %n 行的数据含有不是十六进制数字的字符，已损坏（第 %1 行；第 %2 行为：%3）。</source>
        <translation>
            <numerusform>The data of %n of them holds characters that are no hexadecimal digits and is damaged (line %1; line %2 reads: %3). </numerusform>
            <numerusform>The data of %n of them holds characters that are no hexadecimal digits and is damaged (lines: %1; line %2 reads: %3). </numerusform>
        </translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>无法创建 %1：%2；未写入任何内容</source>
        <translation>cannot create %1: %2; nothing written</translation>
    </message>
    <message>
        <source>它是文件夹或字符设备以外的设备，不是文件</source>
        <translation>it is a folder or a device other than a character device, not a file</translation>
    </message>
    <message>
        <source>内存不足，原有的输出文件保持不变。</source>
        <translation>Out of memory; the earlier output files are kept as they were.</translation>
    </message>
    <message>
        <source>写入文件 %1 时出错：磁盘空间不足（%2）</source>
        <translation>Error writing the file %1: the disk is full (%2)</translation>
    </message>
    <message>
        <source>无法创建文件 %1：已有同名的文件夹、设备或管道，它不是普通文件，不能替换</source>
        <translation>Cannot create the file %1: a folder, a device or a pipe has this name; it is no regular file and is not replaced</translation>
    </message>
</context>
<context>
    <name>Outcome</name>
    <message>
        <source>设置成功！</source>
        <translation>Set successfully!</translation>
    </message>
    <message>
        <source>通讯成功！</source>
        <translation>Communication succeeded!</translation>
    </message>
    <message>
        <source>通讯失败！</source>
        <translation>Communication failed!</translation>
    </message>
    <message>
        <source>通讯中断！</source>
        <translation>Communication interrupted!</translation>
    </message>
    <message>
        <source>下载完成！</source>
        <translation>Download complete!</translation>
    </message>
    <message>
        <source>interrupted</source>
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
        <source>--machine goes in front of records: use --kind k340 or k560</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output kind: standard, k340 or k560 (default k340).</source>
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
        <source>Refuse a dump with lines whose checksum or byte count is wrong, or without its end record, or with lines after it, or with data in which no record is found, keeping the earlier outputs, instead of warning about them.</source>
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
        <source>%1 good records</source>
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
    <message>
        <source>Seconds to wait for another quorvel-cli run that writes into one of the same folders, 0 to %1 (default 10); then exit 1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start each output&apos;s name with its dump&apos;s folder and name (b1/t18.hex gives b1_t18_K340Hex_End.txt), so that dumps of one name from several folders can share an output folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--lock-wait is a whole number of seconds from 0 to %1, not &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extracts attendance terminal memory dumps (Intel HEX) as the Quorvel window does, for one
or many dumps at a time.

Kinds: &apos;standard&apos; writes every line&apos;s data to a text file named after the time of day
(hhmmss.txt); &apos;k340&apos; and &apos;k560&apos; rebuild and check the punch records and write the good ones
to K340Hex_End.txt or K560Hex_End.txt. The machine number is a whole number the kind&apos;s
prefix holds: 0 to 255 for k340, 0 to 999 for k560 (18 gives the K340 prefix 12 and the
K560 prefix 018). Dumps of several terminals take one number each, in their order:
--machine 12,13,14 a.hex b.hex c.hex. Every value is taken exactly as written, each
option at most once.

Outputs go beside each dump, or into the folder given with -o. With one dump the files get
the window&apos;s names; with several, each name starts with its dump&apos;s name and an underscore
(march.hex gives march_K340Hex_End.txt); --prefix-folder puts the dump&apos;s folder in front
too (b1/t18.hex gives b1_t18_K340Hex_End.txt). A name clash, or an output that would
replace a dump, stops the run before anything is written.

Prints one line per dump: lines read, good and bad records, the file written (and the
dump&apos;s machine number where each dump has its own).

A payroll period: --merge takes the good records of all dumps as one set, a record that
a later dump repeats taken once (a record held k1 times by one dump, k2 by another, ... is
kept max(k1, k2, ...) times); --from and --to keep the records of those days for --csv,
--daily and the summary; --daily writes one row per identifier per day with the first
and last punch, their span, every punch and flags (single, repeat, unknown-id). A file
ending in .xlsx is written as a workbook. The record files are written whole all the same.
The records of two machines differ by their prefix and are never merged as one; the
daily sheet of several machines has a machine column after the id.
A last summary line then covers the period, naming records on dates that do not exist.

Exit status: 0 when every dump was extracted, 1 when a dump was refused or failed (the
reason on standard error; the other dumps are still done), 2 for a usage error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--machine for %1 is a whole number from 0 to %2, or a list of one per dump separated by commas alone such as 12,13,14, not &quot;%3&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (number %1 is &quot;%2&quot;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--machine is given %1 times (&quot;%2&quot;); give it once, with one number for every dump or a list of one per dump such as %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Machine number: 0-255 for k340, 0-999 for k560 (default 18); or one per dump, in their order, separated by commas (12,13,14).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--machine &quot;%1&quot; has %2 numbers, but a list has one per dump, in their order (dumps given: %3); or give one number for every dump</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, machine %1 (prefix %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read the staff list as utf-8 or gb18030 instead of telling its encoding from the file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When the working day begins, HH:MM (default 00:00), for everyone whose day_start the staff list leaves empty: a punch before it belongs to the working day before, as a night shift&apos;s last punches do.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language of the daily sheet&apos;s headings and flags: en (default) or zh.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--staff-encoding is utf-8 or gb18030, not &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--day-start is a time of day as HH:MM from 00:00 to 23:59, not &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--headings is en or zh, not &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--day-start and --headings go with --daily</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--staff-encoding goes with --staff</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>staff list %1 read as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2, no file written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 dumps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1; the period&apos;s outputs are not written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 given nothing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 kept as it was</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 not made</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 replaced all the same, its earlier text kept as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 made all the same</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> merged from %1, %2 repeats left out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 dumps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 daily rows, not written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 given part of its text already</source>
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
    <name>StatusMessages</name>
    <message>
        <source>命名管道</source>
        <translation>named pipe</translation>
    </message>
    <message>
        <source>设备</source>
        <translation>device</translation>
    </message>
    <message>
        <source>特殊文件</source>
        <translation>special file</translation>
    </message>
    <message>
        <source>第 %1 帧%2，下载停止，未完成。</source>
        <translation>Frame %1: %2; the download stopped unfinished.</translation>
    </message>
    <message>
        <source>无法打开LOGO文件“%1”：%2。</source>
        <translation>Cannot open the logo file &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>点一下“串口”框或在框中按 ↓ 键，可从本机的串口中选择。</source>
        <translation>Click the 串口 box or press ↓ in it to choose from this machine&apos;s serial ports.</translation>
    </message>
    <message>
        <source>vardeck-cli list-ports 列出本机的串口。</source>
        <translation>vardeck-cli list-ports lists this machine&apos;s serial ports.</translation>
    </message>
    <message>
        <source>请点击“打开文件”另选LOGO文件。</source>
        <translation>Click 打开文件 to choose another logo file.</translation>
    </message>
    <message>
        <source>请另给一个LOGO文件。</source>
        <translation>Give another logo file.</translation>
    </message>
    <message>
        <source>串口号 1 表示第一个串口；也可以填设备名，如 ttyUSB0 或 /dev/ttyUSB0。</source>
        <translation>Port number 1 is the first serial port; a device name such as ttyUSB0 or /dev/ttyUSB0 is taken too.</translation>
    </message>
    <message>
        <source>在 1 秒内没有应答</source>
        <translation>no answer within 1 second</translation>
    </message>
    <message>
        <source>的应答与机号不符</source>
        <translation>the answer does not match the machine number</translation>
    </message>
    <message>
        <source>网络端口写作 tcp://主机:端口 或 rfc2217://主机:端口，如 tcp://192.168.1.20:4001、rfc2217://[fe80::1]:2217。</source>
        <translation>A network port is written tcp://HOST:PORT or rfc2217://HOST:PORT, such as tcp://192.168.1.20:4001 or rfc2217://[fe80::1]:2217.</translation>
    </message>
    <message>
        <source>请检查地址和端口号，以及设备服务器（如 ser2net）是否在运行。</source>
        <translation>Check the address and the port number, and that the device server (such as ser2net) is running.</translation>
    </message>
    <message>
        <source>若服务器是原始 TCP 方式，请改用 tcp://。</source>
        <translation>If the server passes raw TCP, use tcp:// instead.</translation>
    </message>
    <message>
        <source>请检查串口线或USB转串口线是否插好。</source>
        <translation>Check that the serial cable or the USB serial adapter is plugged in.</translation>
    </message>
    <message>
        <source>LOGO文件须有 %1 行，每行是 %2 个字节的十六进制数字。</source>
        <translation>A logo file has %1 lines, each with %2 bytes in hexadecimal digits.</translation>
    </message>
    <message>
        <source>请在“串口”框中填写串口号或设备名。</source>
        <translation>Fill in a port number or a device name in the 串口 box.</translation>
    </message>
    <message>
        <source>须给出串口号或设备名，不能为空。</source>
        <translation>A port number or a device name is needed; it cannot be empty.</translation>
    </message>
    <message>
        <source>串口号从 1 开始：1 表示第一个串口。</source>
        <translation>Port numbers begin at 1: 1 is the first serial port.</translation>
    </message>
    <message>
        <source>找不到串口 %1，本机没有串口。</source>
        <translation>Serial port %1 not found; this machine has no serial port.</translation>
    </message>
    <message>
        <source>打不开串口 %1：没有这个设备，本机也没有找到任何串口。</source>
        <translation>Cannot open serial port %1: there is no such device, and no serial port was found on this machine.</translation>
    </message>
    <message>
        <source>打不开串口 %1：没有这个设备。</source>
        <translation>Cannot open serial port %1: there is no such device.</translation>
    </message>
    <message>
        <source>本机的串口有：</source>
        <translation>The serial ports of this machine:</translation>
    </message>
    <message>
        <source>找不到 %1，请点串口框选择。</source>
        <translation>%1 not found; click the 串口 box to choose.</translation>
    </message>
    <message>
        <source>找不到串口 %1。</source>
        <translation>Serial port %1 not found.</translation>
    </message>
    <message>
        <source>没有权限打开串口 %1。</source>
        <translation>No permission to open serial port %1.</translation>
    </message>
    <message>
        <source>打不开串口 %1：没有权限。</source>
        <translation>Cannot open serial port %1: permission denied.</translation>
    </message>
    <message>
        <source>请把当前用户加入 dialout 组，重新登录后再试：</source>
        <translation>Add the current user to the dialout group, log in again and retry:</translation>
    </message>
    <message>
        <source>串口 %1 正被其他程序占用。</source>
        <translation>Serial port %1 is in use by another program.</translation>
    </message>
    <message>
        <source>打不开串口 %1：它正被其他程序占用。</source>
        <translation>Cannot open serial port %1: another program is using it.</translation>
    </message>
    <message>
        <source>请先关闭那个程序，再试一次。</source>
        <translation>Close that program first, then try again.</translation>
    </message>
    <message>
        <source>打不开串口 %1。</source>
        <translation>Cannot open serial port %1.</translation>
    </message>
    <message>
        <source>打不开串口 %1：%2</source>
        <translation>Cannot open serial port %1: %2</translation>
    </message>
    <message>
        <source>只认 tcp:// 和 rfc2217://：%1</source>
        <translation>Only tcp:// and rfc2217:// are known: %1</translation>
    </message>
    <message>
        <source>“%1”不是本机串口，也不是可用的网络端口。</source>
        <translation>&quot;%1&quot; is neither a serial port of this machine nor a usable network port.</translation>
    </message>
    <message>
        <source>网络端口写法不对：%1</source>
        <translation>Network port written wrongly: %1</translation>
    </message>
    <message>
        <source>“%1”中的主机不是名字、IPv4 地址或方括号中的 IPv6 地址。</source>
        <translation>The host in &quot;%1&quot; is no name, IPv4 address or IPv6 address in square brackets.</translation>
    </message>
    <message>
        <source>缺少端口号：%1</source>
        <translation>Port number missing: %1</translation>
    </message>
    <message>
        <source>“%1”的主机后面缺少“:端口号”。</source>
        <translation>&quot;%1&quot; lacks &quot;:PORT&quot; after the host.</translation>
    </message>
    <message>
        <source>IPv6 地址要加方括号：%1</source>
        <translation>An IPv6 address needs square brackets: %1</translation>
    </message>
    <message>
        <source>“%1”中的 IPv6 地址须写在方括号中。</source>
        <translation>The IPv6 address in &quot;%1&quot; must be written in square brackets.</translation>
    </message>
    <message>
        <source>端口号须是 1 到 65535：%1</source>
        <translation>The port number must be 1 to 65535: %1</translation>
    </message>
    <message>
        <source>“%1”的端口号不是 1 到 65535 之间的整数。</source>
        <translation>The port number of &quot;%1&quot; is no whole number from 1 to 65535.</translation>
    </message>
    <message>
        <source>找不到主机：%1</source>
        <translation>Host not found: %1</translation>
    </message>
    <message>
        <source>连不上 %1：主机名无法解析。</source>
        <translation>Cannot connect to %1: the host name cannot be resolved.</translation>
    </message>
    <message>
        <source>请检查主机名的拼写，以及本机的网络和域名设置。</source>
        <translation>Check the spelling of the host name, and this machine&apos;s network and name settings.</translation>
    </message>
    <message>
        <source>连接被拒绝：%1</source>
        <translation>Connection refused: %1</translation>
    </message>
    <message>
        <source>连不上 %1：主机拒绝连接，这个端口上没有服务。</source>
        <translation>Cannot connect to %1: the host refused the connection; no service listens on this port.</translation>
    </message>
    <message>
        <source>主机没有应答：%1</source>
        <translation>Host does not answer: %1</translation>
    </message>
    <message>
        <source>连不上 %1：主机在 %2 秒内没有应答。</source>
        <translation>Cannot connect to %1: the host did not answer within %2 seconds.</translation>
    </message>
    <message>
        <source>请检查地址、网络连接和防火墙。</source>
        <translation>Check the address, the network connection and the firewall.</translation>
    </message>
    <message>
        <source>连接失败：%1</source>
        <translation>Connection failed: %1</translation>
    </message>
    <message>
        <source>连不上 %1：%2</source>
        <translation>Cannot connect to %1: %2</translation>
    </message>
    <message>
        <source>服务器断开了连接：%1</source>
        <translation>The server closed the connection: %1</translation>
    </message>
    <message>
        <source>%1 接受连接后又断开了，命令没有发送。</source>
        <translation>%1 took the connection and then closed it; the command was not sent.</translation>
    </message>
    <message>
        <source>串口可能正被另一个连接使用；请稍后再试。</source>
        <translation>The serial port may be in use by another connection; try again later.</translation>
    </message>
    <message>
        <source>服务器不接受串口设置：%1</source>
        <translation>The server refuses the line settings: %1</translation>
    </message>
    <message>
        <source>%1 拒绝了 RFC 2217 串口控制或 9600,n,8,1 的设置，命令没有发送。</source>
        <translation>%1 refused RFC 2217 port control or the settings 9600,n,8,1; the command was not sent.</translation>
    </message>
    <message>
        <source>服务器不接受二进制传输：%1</source>
        <translation>The server refuses binary transfer: %1</translation>
    </message>
    <message>
        <source>%1 拒绝了 telnet 的二进制传输（BINARY 选项）；以文本方式传来的字节会被改动，命令没有发送。</source>
        <translation>%1 refused telnet binary transfer (the BINARY option); bytes passed as text would be altered, so the command was not sent.</translation>
    </message>
    <message>
        <source>服务器未确认串口设置：%1</source>
        <translation>The server did not confirm the line settings: %1</translation>
    </message>
    <message>
        <source>%1 在 %2 秒内没有确认 9600,n,8,1 的设置，命令没有发送。</source>
        <translation>%1 did not confirm the settings 9600,n,8,1 within %2 seconds; the command was not sent.</translation>
    </message>
    <message>
        <source>端口 %1 上数据不停，未发送。</source>
        <translation>Data keeps arriving on port %1; nothing sent.</translation>
    </message>
    <message>
        <source>端口 %1 上一直有数据到达，3 秒内没有停下来，命令没有发送。</source>
        <translation>Data kept arriving on port %1 and did not stop within 3 seconds; the command was not sent.</translation>
    </message>
    <message>
        <source>终端可能还在回应之前的命令，或线上另有设备在发送；请稍后再试。</source>
        <translation>A terminal may still be answering an earlier command, or another device on the line is sending; try again later.</translation>
    </message>
    <message>
        <source>操作已取消。</source>
        <translation>Operation cancelled.</translation>
    </message>
    <message>
        <source>%1必须是 0 到 255 之间的整数。</source>
        <translation>%1: a whole number from 0 to 255 is needed.</translation>
    </message>
    <message>
        <source>机号不是 0 到 255 的整数，下载中止。</source>
        <translation>The machine number is no whole number from 0 to 255; download stopped.</translation>
    </message>
    <message>
        <source>机号</source>
        <translation>Machine number</translation>
    </message>
    <message>
        <source>下载在第 %1 帧停止，未完成；改正机号后请重新下载。</source>
        <translation>The download stopped at frame %1, unfinished; correct the machine number and download again.</translation>
    </message>
    <message>
        <source>请检查串口线、“串口”框，以及“机号”是否是这台终端的机号。</source>
        <translation>Check the serial cable, the 串口 box, and that 机号 is this terminal&apos;s machine number.</translation>
    </message>
    <message>
        <source>请检查串口线、--port，以及 --machine 是否是这台终端的机号。</source>
        <translation>Check the serial cable, --port, and that --machine is this terminal&apos;s machine number.</translation>
    </message>
    <message>
        <source>请检查串口线、“串口”框，以及终端是否通电。</source>
        <translation>Check the serial cable, the 串口 box, and that the terminal is powered.</translation>
    </message>
    <message>
        <source>请检查串口线、--port，以及终端是否通电。</source>
        <translation>Check the serial cable, --port, and that the terminal is powered.</translation>
    </message>
    <message>
        <source>通讯中串口断开了。</source>
        <translation>The serial port went away during the exchange.</translation>
    </message>
    <message>
        <source>通讯中与 %1 的连接断开了。</source>
        <translation>The connection to %1 dropped during the exchange.</translation>
    </message>
    <message>
        <source>发送时串口断开了</source>
        <translation>the serial port went away while sending</translation>
    </message>
    <message>
        <source>发送时与 %1 的连接断开了</source>
        <translation>the connection to %1 dropped while sending</translation>
    </message>
    <message>
        <source>未选择LOGO文件，请点“打开文件”。</source>
        <translation>No logo file chosen; click 打开文件.</translation>
    </message>
    <message>
        <source>未给出LOGO文件。</source>
        <translation>No logo file given.</translation>
    </message>
    <message>
        <source>未选择LOGO文件，请先点击“打开文件”选择。</source>
        <translation>No logo file chosen; click 打开文件 to choose one first.</translation>
    </message>
    <message>
        <source>未给出LOGO文件：logo 命令须给出LOGO文件的路径。</source>
        <translation>No logo file given: the logo command needs the path of a logo file.</translation>
    </message>
    <message>
        <source>LOGO文件不存在，点打开文件：%1</source>
        <translation>Logo file missing, click 打开文件: %1</translation>
    </message>
    <message>
        <source>LOGO文件不存在：%1</source>
        <translation>Logo file missing: %1</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>请检查LOGO文件的路径。</source>
        <translation>Check the path of the logo file.</translation>
    </message>
    <message>
        <source>LOGO文件是个文件夹：%1</source>
        <translation>The logo file is a folder: %1</translation>
    </message>
    <message>
        <source>这是一个文件夹，不是文件</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>没有权限读LOGO文件：%1</source>
        <translation>No permission to read the logo file: %1</translation>
    </message>
    <message>
        <source>没有读取权限</source>
        <translation>no permission to read it</translation>
    </message>
    <message>
        <source>LOGO文件是%1：</source>
        <translation>The logo file is a %1: </translation>
    </message>
    <message>
        <source>这是%1，不是普通文件</source>
        <translation>it is a %1, not a regular file</translation>
    </message>
    <message>
        <source>打不开LOGO文件：%1</source>
        <translation>Cannot open the logo file: %1</translation>
    </message>
    <message>
        <source>LOGO文件只有%1行，须%2行，下载未完成</source>
        <translation>The logo file has only %1 lines of %2; download unfinished</translation>
    </message>
    <message>
        <source>LOGO文件“%1”只有%2行，缺少第%3行，下载未完成。</source>
        <translation>The logo file &quot;%1&quot; has only %2 lines, line %3 is missing; the download is unfinished.</translation>
    </message>
    <message>
        <source>LOGO文件第%1行超过 %2 KB，下载未完成。</source>
        <translation>Line %1 of the logo file is over %2 KB; download unfinished.</translation>
    </message>
    <message>
        <source>LOGO文件“%1”的第%2行超过 %3 KB，这不是LOGO文件，下载未完成。</source>
        <translation>Line %2 of the logo file &quot;%1&quot; is over %3 KB: this is no logo file; the download is unfinished.</translation>
    </message>
    <message>
        <source>读LOGO文件第%1行出错，下载未完成。</source>
        <translation>Reading line %1 of the logo file failed; download unfinished.</translation>
    </message>
    <message>
        <source>读取LOGO文件“%1”的第%2行时出错：%3，下载未完成。</source>
        <translation>Reading line %2 of the logo file &quot;%1&quot; failed: %3; the download is unfinished.</translation>
    </message>
    <message>
        <source>操作记录“%1”无法写入：%2。操作照常进行，但没有记录下来。</source>
        <translation>The operation log &quot;%1&quot; cannot be written: %2. The operation went on, but it was not recorded.</translation>
    </message>
    <message>
        <source>终端%1。</source>
        <translation>Terminal: %1.</translation>
    </message>
    <message>
        <source>终端%1，这条命令没有被确认。</source>
        <translation>Terminal: %1; the command was not acknowledged.</translation>
    </message>
    <message>
        <source>设备服务器报告：%1</source>
        <translation>The device server reports: %1</translation>
    </message>
    <message>
        <source>%1 没有转来考勤机的应答，而是发来了它自己的信息：“%2”。</source>
        <translation>%1 passed on no reply from the terminal but sent a message of its own: &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>请检查服务器一侧的串口设备和 ser2net 的设置。</source>
        <translation>Check the serial device on the server&apos;s side and the settings of ser2net.</translation>
    </message>
    <message>
        <source>程序被要求停止，下载在第 %1 帧之前停止；终端里的LOGO不完整，请重新下载。</source>
        <translation>The program was asked to stop: the download stopped before frame %1, and the logo in the terminal is incomplete. Please download it again.</translation>
    </message>
    <message>
        <source>无法创建文件夹“%1”</source>
        <translation>the folder &quot;%1&quot; cannot be made</translation>
    </message>
    <message>
        <source>这是一个文件夹，不是普通文件</source>
        <translation>it is a folder, not a regular file</translation>
    </message>
    <message>
        <source>这是一个命名管道，不是普通文件</source>
        <translation>it is a named pipe, not a regular file</translation>
    </message>
    <message>
        <source>这是一个设备，不是普通文件</source>
        <translation>it is a device, not a regular file</translation>
    </message>
    <message>
        <source>这是一个特殊文件，不是普通文件</source>
        <translation>it is a special file, not a regular file</translation>
    </message>
    <message>
        <source>这是一个符号链接，操作记录不经符号链接写入；真实的文件是“%1”，请直接指定它</source>
        <translation>it is a symbolic link, and the log is not written through a link; the real file is &quot;%1&quot;, name that one instead</translation>
    </message>
    <message>
        <source>只传回了这帧命令的回声：是 RS-485 转换器，线上没有终端应答？</source>
        <translation>Only the echo of the frame came back: an RS-485 adapter with no terminal answering?</translation>
    </message>
    <message>
        <source>有应答来得比线路送完这帧命令还早，不是终端的应答；之后 1 秒内没有应答。</source>
        <translation>An answer came sooner than the line could carry the frame, so it was not the terminal&apos;s; no reply followed within 1 second.</translation>
    </message>
    <message>
        <source>1 秒内只收到了应答的一部分。</source>
        <translation>Only part of a reply came within 1 second.</translation>
    </message>
    <message>
        <source>只收到了之前的命令留在线路上的字节，1 秒内没有这帧命令的应答。</source>
        <translation>Only bytes left on the line by an earlier frame came; no reply to this frame within 1 second.</translation>
    </message>
    <message>
        <source>只传回了这帧的回声（是 RS-485 转换器，线上没有终端应答？）</source>
        <translation>only the echo of the frame came back (an RS-485 adapter with no terminal answering?)</translation>
    </message>
    <message>
        <source>的应答来得比线路送完这帧还早，之后 1 秒内没有应答</source>
        <translation>an answer came sooner than the line could carry the frame, and no reply followed within 1 second</translation>
    </message>
    <message>
        <source>在 1 秒内只收到了应答的一部分</source>
        <translation>only part of a reply came within 1 second</translation>
    </message>
    <message>
        <source>只收到了之前的帧留在线路上的字节</source>
        <translation>only bytes left on the line by an earlier frame came</translation>
    </message>
    <message>
        <source>等待 %1 上的线路安静下来：之前有一帧命令没有得到应答，迟到的应答可能还在路上。</source>
        <translation>waiting for the line on %1 to settle: an earlier frame went unanswered, and a late reply may still be on its way</translation>
    </message>
    <message>
        <source>%2 字节中只写入了 %1 字节</source>
        <translation>only %1 of %2 bytes were written</translation>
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
    <message>
        <source>Reply of the --fault-at frame: silent, wrong (the --wrong-byte value, default 0x00), or early (the acknowledgement alone, 3 ms after the frame began to arrive, before it is complete). Default: wrong.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply as soon as the frame is in, without waiting for its time on a 9600-baud line (a terminal on a USB virtual port).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Give every byte received back MS milliseconds later, before any reply, as a two-wire RS-485 adapter does (0: at once; paced with --pace).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hand bytes over only on an MS-millisecond beat, as a USB adapter&apos;s latency timer does.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--fault is silent, wrong or early, not &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--at-once and --pace exclude each other</source>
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
        --last: one line per device and machine number, with the last settings frame
        sent decoded and the last serial number known; every spelling of one port
        (a link, localhost, tcp:// or rfc2217://) is one device. --port also keeps the
        records of the device that TEXT names. The log is $VARDECK_LOG if set, else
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

Every frame sent is logged with its port and its device. A log that cannot be written
(no regular file, a link, a full disk) is warned of at every run; with --require-log
nothing is sent then. SIGINT or SIGTERM stops a run after the frame on the line: what
went out is logged as interrupted and the summary so far is printed.

Exit status: 0 when every terminal answered (scan: when any did), 1 when one did not,
the port failed or --require-log found no log, 2 for a usage error, 130 or 143 when
stopped by SIGINT or SIGTERM.</source>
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
    <message>
        <source>%1: frame %2/%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 machine numbers answered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; %1 not tried: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in all (1 line): %1 answered, %2 not answered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in all (%1 lines): %2 answered, %3 not answered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, %1 not tried</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 answered, %2 not answered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the line failed; the remaining %1 machine number(s) were not tried</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> %1 frames acknowledged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unlock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>punch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>traditional</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>simplified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 line %2 is no operation record (%3); skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nothing logged yet (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read the operation log %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send nothing when the operation log cannot be written (exit status 1), for sites that audit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 is given %2 times; each option is taken at most once</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a negative number: serial-write HEX6 is a serial number of exactly %2 hexadecimal digits (0-9, A-F), two per byte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>roster line %1 (%2) and line %3 (%4) name one device, %5: their terminals are worked as one line, one after another</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the operation log %1 cannot be written: %2; nothing was sent, since --require-log asks for a record of every operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the operation log %1 cannot be written: %2; the terminals are worked on without a record of what they are sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 line %2 is a record cut short (the disk was full, or the program stopped while writing it); skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the port did not open; its %1 machine number(s) were not tried</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stopped by %1 after the frame on the line; %2 machine number(s) were not tried</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
