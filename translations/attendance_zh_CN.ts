<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CommandLine</name>
    <message>
        <source>Show this help and end.</source>
        <translation>显示本帮助并退出。</translation>
    </message>
    <message>
        <source>Show the version and end.</source>
        <translation>显示版本并退出。</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>多余的参数“%1”。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no file that can be opened.</source>
        <translation>“%1”不是可以打开的文件。</translation>
    </message>
    <message>
        <source>%1: %2 Try --help.
</source>
        <translation>%1：%2 请看 --help。
</translation>
    </message>
</context>
<context>
    <name>ExtractorFailure</name>
    <message>
        <source>、</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>结果已照常保存。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取已停止，原有的输出文件保持不变。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>源文件 %1 没有结束记录（:00000001FF），可能不完整：传送也许中途停止了。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>源文件 %1 第 %2 行的结束记录之后还有内容（直到第 %3 行），文件可能不止一份存储器转储，或已损坏。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>源文件 %1 中没有找到记录：类别选对了吗？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取已停止。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有写出记录文件。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>原有的记录文件 %1 保持不变。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>环境变量 %1 的值“%2”不可用：本处理器可用的有 %3（不设则自动选用最快的）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 和 %2 都会写入 %3；未写入任何内容</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>。请用 -o 分别处理每个文件夹，或给出 --prefix-folder，让每个文件名以其转储的文件夹开头（%1、%2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>另一个运行（%1）正在写入 %2；未写入任何内容。请在它结束后重试</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法打开源文件 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法打开源文件 %1：它不是普通文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>源文件 %1 与输出文件同名，不能读取</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取源文件 %1 时出错：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>源文件 %1 在读取期间被改动了，读取已停止，原有的输出文件保持不变。请等文件不再变化后重新读取。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>源文件 %1 中没有数据：它是空的，或只有结束记录，不是一份存储器转储。读取已停止，原有的输出文件保持不变。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 行的第 2、3 个字符不是两位十六进制数字，读取已停止：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法创建文件 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写入文件 %1 时出错：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法删除中间文件 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法删除中间文件 %1：它不是普通文件（是设备或管道），已保留原样</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取已中止，原有的输出文件保持不变。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有指定存放输出文件的文件夹。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>结果超过 %1 行，无法列出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-o %1：没有这个文件夹；未写入任何内容</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 会被 %2 的输出覆盖；未写入任何内容</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1，%3 上的进程 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>进程未知</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：%2；未写入任何内容</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法读取人员名单 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这不是普通文件，而是文件夹、设备或管道</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件至少有 %1 字节，人员名单最多 %2 字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本既不是 UTF-8 也不是 GB18030</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本不是 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 行：引号括起的字段没有结束</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第一行应当列出各列：工号、姓名和其余各列</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 1 行像是数据，不是标题行：id,name,…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 行：有 %2 个字段，但第一行只列出 %3 列</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 行：工号“%2”不是数字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 行：工号 %2 在第 %3 行已经有了</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 行：day_start“%2”不是 HH:MM 形式的时刻</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 行：工号 %2 没有姓名</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>按 %1 读出的姓名有 %2 个不像中文（第一个在第 %3 行）：名单若是别的编码（如 Big5），请另存为 UTF-8 或 GB18030</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 行放不进一张工作表，标题行下最多 %2 行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单元格 %1 有 %2 个字符，一个单元格最多 %3 个</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件会达到 4 GiB，超出这种工作簿格式的容量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法压缩（%1）；未写入任何内容</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”不能作工作表的名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：%2 个单元格（%3）中有工作簿容纳不了的字符，已换成 U+FFFD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>它已不再是可以替换的文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%2 个转储中有 %1 个无法读取</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>源文件 %1 中有 %n 行的校验和或字节数不对（第 %2 行），这些行的数据可能已损坏。</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>其中 %n 行的数据含有不是十六进制数字的字符，已损坏（第 %1 行；第 %2 行为：%3）。</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>，</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法创建 %1：%2；未写入任何内容</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>它是文件夹或字符设备以外的设备，不是文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>内存不足，原有的输出文件保持不变。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写入文件 %1 时出错：磁盘空间不足（%2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法创建文件 %1：已有同名的文件夹、设备或管道，它不是普通文件，不能替换</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Outcome</name>
    <message>
        <source>设置成功！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通讯成功！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通讯失败！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通讯中断！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下载完成！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>已中断</translation>
    </message>
</context>
<context>
    <name>ProgramIdentity</name>
    <message>
        <source>Attendance terminal configurator: sends a terminal its settings, a new machine number, its serial number and a boot logo over a serial port.</source>
        <translation>考勤机设置：通过串口向考勤机发送工作设置、新机号、序列号和开机LOGO。</translation>
    </message>
    <message>
        <source>Attendance record extractor: reads a terminal&apos;s Intel HEX memory dump, writes every line&apos;s data and rebuilds, checks and writes K340/K560 punch records.</source>
        <translation>考勤记录提取：读取考勤机的Intel HEX内存转储，保存每行的数据，并重建、检查和保存K340/K560打卡记录。</translation>
    </message>
    <message>
        <source>Opens with this hex file as the source, as if chosen with …; nothing is read yet.</source>
        <translation>打开窗口并以该Hex文件为数据来源，如同用“…”选择；尚不读取。</translation>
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
        <translation>%1 (%2) %3
版权所有 (C) %4 %5。
许可证：MIT &lt;https://opensource.org/licenses/MIT&gt;。
本软件是自由软件：您可以自由修改和重新发布它。
在法律允许的范围内，本软件不提供任何担保。
</translation>
    </message>
</context>
<context>
    <name>QuorvelCli</name>
    <message>
        <source>--machine goes in front of records: use --kind k340 or k560</source>
        <translation>--machine 放在记录前面：请用 --kind k340 或 k560</translation>
    </message>
    <message>
        <source>Output kind: standard, k340 or k560 (default k340).</source>
        <translation>输出种类：standard、k340 或 k560（默认 k340）。</translation>
    </message>
    <message>
        <source>Folder for the output files.</source>
        <translation>输出文件所在的文件夹。</translation>
    </message>
    <message>
        <source>Print one JSON object per dump instead of the summary lines.</source>
        <translation>每个转储打印一个 JSON 对象，而不是汇总行。</translation>
    </message>
    <message>
        <source>Write the bad records to &lt;file&gt; (- for standard output), one per line as DUMP:LINE: RECORD.</source>
        <translation>把错误记录写入 &lt;file&gt;（- 表示标准输出），每行一条，格式为 DUMP:LINE: RECORD。</translation>
    </message>
    <message>
        <source>Write the good records to &lt;file&gt; (- for standard output) as CSV (UTF-8, CR LF): dump, line, machine prefix, identifying digits, ISO 8601 date and time, and date_exists (no for a date the calendar lacks, such as 31 February).</source>
        <translation>把正确记录以 CSV（UTF-8，CR LF）写入 &lt;file&gt;（- 表示标准输出）：转储、行号、机号前缀、识别数字、ISO 8601 日期时间，以及 date_exists（日历上没有的日期如 2 月 31 日为 no）。</translation>
    </message>
    <message>
        <source>Century of the two-digit years in the CSV (default 20: 06 is 2006).</source>
        <translation>CSV 中两位年份的世纪（默认 20：06 即 2006）。</translation>
    </message>
    <message>
        <source>Refuse a dump with lines whose checksum or byte count is wrong, or without its end record, or with lines after it, or with data in which no record is found, keeping the earlier outputs, instead of warning about them.</source>
        <translation>有校验和或字节数错误的行、缺少结束记录、结束记录之后还有行，或有数据却找不到任何记录的转储一律拒绝，保留先前的输出，而不是只发出警告。</translation>
    </message>
    <message>
        <source>Begin the --csv file with a UTF-8 byte-order mark, which some spreadsheet programs need to show Chinese text.</source>
        <translation>在 --csv 文件开头写入 UTF-8 字节顺序标记，某些电子表格程序需要它才能显示中文。</translation>
    </message>
    <message>
        <source>Take the good records of all dumps as one set for --csv, --rejects and --daily, each record as often as the dump holding it most often has it.</source>
        <translation>把所有转储的正确记录当作一个集合，用于 --csv、--rejects 和 --daily；每条记录的次数取其出现最多的那个转储中的次数。</translation>
    </message>
    <message>
        <source>First day of the period (inclusive).</source>
        <translation>周期的第一天（含）。</translation>
    </message>
    <message>
        <source>Last day of the period (inclusive).</source>
        <translation>周期的最后一天（含）。</translation>
    </message>
    <message>
        <source>Write the daily attendance sheet to &lt;file&gt; (.csv: UTF-8 with a byte-order mark; .xlsx: a workbook): date, id, name, first, last, span, punches, times, flags, and the staff list&apos;s further columns.</source>
        <translation>把每日考勤表写入 &lt;file&gt;（.csv：带字节顺序标记的 UTF-8；.xlsx：工作簿）：日期、工号、姓名、首次、末次、间隔、打卡次数、时刻、标记，以及人员名单的其他列。</translation>
    </message>
    <message>
        <source>Staff list for --daily: CSV with a heading row, id and name first (UTF-8 or GB18030); ids are compared without leading zeros.</source>
        <translation>--daily 用的人员名单：带标题行的 CSV，前两列为工号和姓名（UTF-8 或 GB18030）；比较工号时忽略前导零。</translation>
    </message>
    <message>
        <source>Flag two punches less than this many minutes apart as a repeat (0 to 1440, default 2).</source>
        <translation>两次打卡相隔不到这么多分钟时标记为重复（0 到 1440，默认 2）。</translation>
    </message>
    <message>
        <source>Dump files (.hex).</source>
        <translation>转储文件（.hex）。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a negative number: --machine and --century are whole numbers from 0 up</source>
        <translation>“%1”是负数：--machine 和 --century 是从 0 起的整数</translation>
    </message>
    <message>
        <source>--kind is standard, k340 or k560, not &quot;%1&quot;</source>
        <translation>--kind 是 standard、k340 或 k560，不能是“%1”</translation>
    </message>
    <message>
        <source>--century is a whole number from 0 to %1, not &quot;%2&quot;</source>
        <translation>--century 是 0 到 %1 的整数，不能是“%2”</translation>
    </message>
    <message>
        <source>--%1 is a date that exists, as YYYY-MM-DD, not &quot;%2&quot;</source>
        <translation>--%1 是一个存在的日期，格式为 YYYY-MM-DD，不能是“%2”</translation>
    </message>
    <message>
        <source>--from %1 is after --to %2</source>
        <translation>--from %1 在 --to %2 之后</translation>
    </message>
    <message>
        <source>--repeat-minutes is a whole number from 0 to %1, not &quot;%2&quot;</source>
        <translation>--repeat-minutes 是 0 到 %1 的整数，不能是“%2”</translation>
    </message>
    <message>
        <source>--%1 needs a file name</source>
        <translation>--%1 需要一个文件名</translation>
    </message>
    <message>
        <source>only one of --rejects, --csv and --daily can go to standard output</source>
        <translation>--rejects、--csv 和 --daily 中只能有一个写到标准输出</translation>
    </message>
    <message>
        <source>no dump given</source>
        <translation>没有给出转储</translation>
    </message>
    <message>
        <source>--rejects, --csv, --merge, --from, --to and --daily need records: use --kind k340 or k560</source>
        <translation>--rejects、--csv、--merge、--from、--to 和 --daily 需要记录：请用 --kind k340 或 k560</translation>
    </message>
    <message>
        <source>--daily is a file ending in .csv or .xlsx, not &quot;%1&quot;</source>
        <translation>--daily 是以 .csv 或 .xlsx 结尾的文件，不能是“%1”</translation>
    </message>
    <message>
        <source>--staff and --repeat-minutes go with --daily</source>
        <translation>--staff 和 --repeat-minutes 要与 --daily 一起用</translation>
    </message>
    <message>
        <source>--bom goes with a --csv file that is no .xlsx</source>
        <translation>--bom 要与不是 .xlsx 的 --csv 文件一起用</translation>
    </message>
    <message>
        <source>%1 lines, %2 good records, %3 bad records</source>
        <translation>%1 行，%2 条正确记录，%3 条错误记录</translation>
    </message>
    <message>
        <source>%1 lines</source>
        <translation>%1 行</translation>
    </message>
    <message>
        <source>, %1 in range</source>
        <translation>，其中 %1 条在范围内</translation>
    </message>
    <message>
        <source>%1 good records</source>
        <translation>%1 条正确记录</translation>
    </message>
    <message>
        <source>%1 in range</source>
        <translation>%1 条在范围内</translation>
    </message>
    <message>
        <source>%1 on dates that do not exist: %2</source>
        <translation>%1 条的日期不存在：%2</translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation> 等另外 %1 条</translation>
    </message>
    <message>
        <source>%1 daily rows -&gt; %2</source>
        <translation>%1 行每日记录 -&gt; %2</translation>
    </message>
    <message>
        <source>period: </source>
        <translation>周期：</translation>
    </message>
    <message>
        <source>quorvel-cli: %1 (see quorvel-cli --help)</source>
        <translation>quorvel-cli：%1（请看 quorvel-cli --help）</translation>
    </message>
    <message>
        <source>Seconds to wait for another quorvel-cli run that writes into one of the same folders, 0 to %1 (default 10); then exit 1.</source>
        <translation>等待另一个写入同一文件夹的 quorvel-cli 运行结束的秒数，0 到 %1（默认 10）；超时则以 1 退出。</translation>
    </message>
    <message>
        <source>Start each output&apos;s name with its dump&apos;s folder and name (b1/t18.hex gives b1_t18_K340Hex_End.txt), so that dumps of one name from several folders can share an output folder.</source>
        <translation>每个输出文件名以其转储的文件夹和名字开头（b1/t18.hex 得到 b1_t18_K340Hex_End.txt），使不同文件夹中同名的转储可以共用一个输出文件夹。</translation>
    </message>
    <message>
        <source>--lock-wait is a whole number of seconds from 0 to %1, not &quot;%2&quot;</source>
        <translation>--lock-wait 是 0 到 %1 之间的整秒数，而不是“%2”</translation>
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
        <translation>像 Quorvel 窗口一样提取考勤机的内存转储（Intel HEX），一次可处理一个或多个转储。

种类：“standard”把每行的数据写入以时刻命名的文本文件（hhmmss.txt）；“k340”和“k560”
重建并检查打卡记录，把正确的记录写入 K340Hex_End.txt 或 K560Hex_End.txt。机号是该种类
前缀能容纳的整数：k340 为 0 到 255，k560 为 0 到 999（18 对应 K340 前缀 12 和 K560 前缀
018）。多台考勤机的转储各给一个机号，顺序与转储相同：--machine 12,13,14 a.hex b.hex c.hex。
每个值都按原样精确读取，每个选项至多给一次。

输出文件放在各转储旁边，或放入 -o 给出的文件夹。只有一个转储时文件名与窗口相同；有多个时，
每个文件名以其转储的名字和下划线开头（march.hex 得到 march_K340Hex_End.txt）；--prefix-folder
再把转储所在的文件夹放在前面（b1/t18.hex 得到 b1_t18_K340Hex_End.txt）。文件名冲突，
或输出会覆盖某个转储时，在写入任何内容之前停止运行。

每个转储打印一行：读取的行数、正确和错误的记录数、写入的文件（每个转储各有机号时还有该转储
的机号）。

工资周期：--merge 把所有转储的正确记录当作一个集合，后一个转储重复的记录只取一次（一条记录
在一个转储中出现 k1 次、在另一个中出现 k2 次……则保留 max(k1, k2, ...) 次）；--from 和 --to
为 --csv、--daily 和汇总只保留这些日期的记录；--daily 为每人每天写一行，含首次和末次打卡、
间隔、每次打卡和标记（single、repeat、unknown-id）。以 .xlsx 结尾的文件写成工作簿。记录文件
照常完整写出。两台考勤机的记录因机号前缀而不同，绝不会合并为一条；多台考勤机的每日考勤表
在 id 之后有 machine 列。最后一行汇总整个周期，并指出日期不存在的记录。

退出状态：每个转储都提取成功时为 0；有转储被拒绝或失败时为 1（原因见标准错误输出；其他转储
照常处理）；用法错误时为 2。</translation>
    </message>
    <message>
        <source>--machine for %1 is a whole number from 0 to %2, or a list of one per dump separated by commas alone such as 12,13,14, not &quot;%3&quot;</source>
        <translation>%1 的 --machine 是 0 到 %2 的整数，或每个转储一个、只用逗号分隔的列表（如 12,13,14），不能是“%3”</translation>
    </message>
    <message>
        <source> (number %1 is &quot;%2&quot;)</source>
        <translation>（第 %1 个是“%2”）</translation>
    </message>
    <message>
        <source>--machine is given %1 times (&quot;%2&quot;); give it once, with one number for every dump or a list of one per dump such as %3</source>
        <translation>--machine 给了 %1 次（&quot;%2&quot;）；只给一次：一个机号用于所有转储，或每个转储一个机号的列表，如 %3</translation>
    </message>
    <message>
        <source>Machine number: 0-255 for k340, 0-999 for k560 (default 18); or one per dump, in their order, separated by commas (12,13,14).</source>
        <translation>机号：k340 为 0-255，k560 为 0-999（默认 18）；或每个转储一个，顺序与转储相同，以逗号分隔（12,13,14）。</translation>
    </message>
    <message>
        <source>--machine &quot;%1&quot; has %2 numbers, but a list has one per dump, in their order (dumps given: %3); or give one number for every dump</source>
        <translation>--machine“%1”有 %2 个机号，但列表应按转储的顺序每个转储一个（给出的转储：%3 个）；或者给一个机号用于所有转储</translation>
    </message>
    <message>
        <source>, machine %1 (prefix %2)</source>
        <translation>，机号 %1（前缀 %2）</translation>
    </message>
    <message>
        <source>Read the staff list as utf-8 or gb18030 instead of telling its encoding from the file.</source>
        <translation>按 utf-8 或 gb18030 读人员名单，而不是从文件判断其编码。</translation>
    </message>
    <message>
        <source>When the working day begins, HH:MM (default 00:00), for everyone whose day_start the staff list leaves empty: a punch before it belongs to the working day before, as a night shift&apos;s last punches do.</source>
        <translation>工作日的起点，HH:MM（默认 00:00），用于人员名单中 day_start 为空的每个人：早于它的打卡属于前一个工作日，如夜班最后几次打卡。</translation>
    </message>
    <message>
        <source>Language of the daily sheet&apos;s headings and flags: en (default) or zh.</source>
        <translation>每日考勤表标题和标记的语言：en（默认）或 zh。</translation>
    </message>
    <message>
        <source>--staff-encoding is utf-8 or gb18030, not &quot;%1&quot;</source>
        <translation>--staff-encoding 是 utf-8 或 gb18030，不能是“%1”</translation>
    </message>
    <message>
        <source>--day-start is a time of day as HH:MM from 00:00 to 23:59, not &quot;%1&quot;</source>
        <translation>--day-start 是 00:00 到 23:59 之间 HH:MM 形式的时刻，不能是“%1”</translation>
    </message>
    <message>
        <source>--headings is en or zh, not &quot;%1&quot;</source>
        <translation>--headings 是 en 或 zh，不能是“%1”</translation>
    </message>
    <message>
        <source>--day-start and --headings go with --daily</source>
        <translation>--day-start 和 --headings 要与 --daily 一起用</translation>
    </message>
    <message>
        <source>--staff-encoding goes with --staff</source>
        <translation>--staff-encoding 要与 --staff 一起用</translation>
    </message>
    <message>
        <source>staff list %1 read as %2</source>
        <translation>人员名单 %1 按 %2 读取</translation>
    </message>
    <message>
        <source>%1: %2, no file written</source>
        <translation>%1：%2，未写入文件</translation>
    </message>
    <message>
        <source>%1 of %2 dumps</source>
        <translation>%2 个转储中的 %1 个</translation>
    </message>
    <message>
        <source>%1; the period&apos;s outputs are not written: %2</source>
        <translation>%1；周期的输出文件均未写入：%2</translation>
    </message>
    <message>
        <source>%1 given nothing</source>
        <translation>%1 未收到任何内容</translation>
    </message>
    <message>
        <source>%1 kept as it was</source>
        <translation>%1 保持不变</translation>
    </message>
    <message>
        <source>%1 not made</source>
        <translation>%1 未创建</translation>
    </message>
    <message>
        <source>%1 replaced all the same, its earlier text kept as %2</source>
        <translation>%1 仍被替换了，原有的内容保存在 %2</translation>
    </message>
    <message>
        <source>%1 made all the same</source>
        <translation>%1 仍被创建了</translation>
    </message>
    <message>
        <source> merged from %1, %2 repeats left out</source>
        <translation>，由 %1合并，略去 %2 条重复</translation>
    </message>
    <message>
        <source>%1 dumps</source>
        <translation>%1 个转储</translation>
    </message>
    <message>
        <source> from %1</source>
        <translation>，来自 %1</translation>
    </message>
    <message>
        <source>%1 daily rows, not written</source>
        <translation>%1 行每日记录，未写入</translation>
    </message>
    <message>
        <source>, </source>
        <translation>，</translation>
    </message>
    <message>
        <source>%1 given part of its text already</source>
        <translation>%1 已收到部分内容</translation>
    </message>
</context>
<context>
    <name>RecordFault</name>
    <message>
        <source>月份</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>小时</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分钟</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>空格</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这种机器类型没有记录格式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>去掉首尾空格后长 %1 个字符，应为 %2 个</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 个字符 %2 不是数字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2 不在 %3–%4 之间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>结束标记 %1 不是 AA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 行：%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StatusMessages</name>
    <message>
        <source>命名管道</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>特殊文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 帧%2，下载停止，未完成。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法打开LOGO文件“%1”：%2。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>点一下“串口”框或在框中按 ↓ 键，可从本机的串口中选择。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vardeck-cli list-ports 列出本机的串口。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请点击“打开文件”另选LOGO文件。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请另给一个LOGO文件。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口号 1 表示第一个串口；也可以填设备名，如 ttyUSB0 或 /dev/ttyUSB0。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在 1 秒内没有应答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>的应答与机号不符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网络端口写作 tcp://主机:端口 或 rfc2217://主机:端口，如 tcp://192.168.1.20:4001、rfc2217://[fe80::1]:2217。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请检查地址和端口号，以及设备服务器（如 ser2net）是否在运行。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>若服务器是原始 TCP 方式，请改用 tcp://。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请检查串口线或USB转串口线是否插好。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOGO文件须有 %1 行，每行是 %2 个字节的十六进制数字。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请在“串口”框中填写串口号或设备名。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>须给出串口号或设备名，不能为空。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口号从 1 开始：1 表示第一个串口。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>找不到串口 %1，本机没有串口。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打不开串口 %1：没有这个设备，本机也没有找到任何串口。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打不开串口 %1：没有这个设备。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本机的串口有：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>找不到 %1，请点串口框选择。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>找不到串口 %1。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有权限打开串口 %1。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打不开串口 %1：没有权限。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请把当前用户加入 dialout 组，重新登录后再试：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 正被其他程序占用。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打不开串口 %1：它正被其他程序占用。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请先关闭那个程序，再试一次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打不开串口 %1。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打不开串口 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>只认 tcp:// 和 rfc2217://：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”不是本机串口，也不是可用的网络端口。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网络端口写法不对：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”中的主机不是名字、IPv4 地址或方括号中的 IPv6 地址。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>缺少端口号：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”的主机后面缺少“:端口号”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IPv6 地址要加方括号：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”中的 IPv6 地址须写在方括号中。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端口号须是 1 到 65535：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”的端口号不是 1 到 65535 之间的整数。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>找不到主机：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连不上 %1：主机名无法解析。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请检查主机名的拼写，以及本机的网络和域名设置。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连接被拒绝：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连不上 %1：主机拒绝连接，这个端口上没有服务。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主机没有应答：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连不上 %1：主机在 %2 秒内没有应答。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请检查地址、网络连接和防火墙。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连接失败：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连不上 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务器断开了连接：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 接受连接后又断开了，命令没有发送。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口可能正被另一个连接使用；请稍后再试。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务器不接受串口设置：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 拒绝了 RFC 2217 串口控制或 9600,n,8,1 的设置，命令没有发送。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务器不接受二进制传输：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 拒绝了 telnet 的二进制传输（BINARY 选项）；以文本方式传来的字节会被改动，命令没有发送。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务器未确认串口设置：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 在 %2 秒内没有确认 9600,n,8,1 的设置，命令没有发送。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端口 %1 上数据不停，未发送。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端口 %1 上一直有数据到达，3 秒内没有停下来，命令没有发送。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>终端可能还在回应之前的命令，或线上另有设备在发送；请稍后再试。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>操作已取消。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1必须是 0 到 255 之间的整数。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>机号不是 0 到 255 的整数，下载中止。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>机号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下载在第 %1 帧停止，未完成；改正机号后请重新下载。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请检查串口线、“串口”框，以及“机号”是否是这台终端的机号。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请检查串口线、--port，以及 --machine 是否是这台终端的机号。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请检查串口线、“串口”框，以及终端是否通电。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请检查串口线、--port，以及终端是否通电。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通讯中串口断开了。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通讯中与 %1 的连接断开了。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送时串口断开了</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送时与 %1 的连接断开了</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未选择LOGO文件，请点“打开文件”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未给出LOGO文件。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未选择LOGO文件，请先点击“打开文件”选择。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未给出LOGO文件：logo 命令须给出LOGO文件的路径。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOGO文件不存在，点打开文件：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOGO文件不存在：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请检查LOGO文件的路径。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOGO文件是个文件夹：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这是一个文件夹，不是文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有权限读LOGO文件：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有读取权限</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOGO文件是%1：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这是%1，不是普通文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打不开LOGO文件：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOGO文件只有%1行，须%2行，下载未完成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOGO文件“%1”只有%2行，缺少第%3行，下载未完成。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOGO文件第%1行超过 %2 KB，下载未完成。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOGO文件“%1”的第%2行超过 %3 KB，这不是LOGO文件，下载未完成。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读LOGO文件第%1行出错，下载未完成。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取LOGO文件“%1”的第%2行时出错：%3，下载未完成。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>操作记录“%1”无法写入：%2。操作照常进行，但没有记录下来。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>终端%1。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>终端%1，这条命令没有被确认。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备服务器报告：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 没有转来考勤机的应答，而是发来了它自己的信息：“%2”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请检查服务器一侧的串口设备和 ser2net 的设置。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>程序被要求停止，下载在第 %1 帧之前停止；终端里的LOGO不完整，请重新下载。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法创建文件夹“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这是一个文件夹，不是普通文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这是一个命名管道，不是普通文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这是一个设备，不是普通文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这是一个特殊文件，不是普通文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这是一个符号链接，操作记录不经符号链接写入；真实的文件是“%1”，请直接指定它</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>只传回了这帧命令的回声：是 RS-485 转换器，线上没有终端应答？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>有应答来得比线路送完这帧命令还早，不是终端的应答；之后 1 秒内没有应答。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 秒内只收到了应答的一部分。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>只收到了之前的命令留在线路上的字节，1 秒内没有这帧命令的应答。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>只传回了这帧的回声（是 RS-485 转换器，线上没有终端应答？）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>的应答来得比线路送完这帧还早，之后 1 秒内没有应答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在 1 秒内只收到了应答的一部分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>只收到了之前的帧留在线路上的字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待 %1 上的线路安静下来：之前有一帧命令没有得到应答，迟到的应答可能还在路上。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%2 字节中只写入了 %1 字节</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TerminalSim</name>
    <message>
        <source>--%1 wants a whole number from %2 to %3, not &quot;%4&quot;</source>
        <translation>--%1 须为 %2 到 %3 的整数，不能是“%4”</translation>
    </message>
    <message>
        <source>A simulated attendance terminal on a pseudo-terminal.
Prints &quot;PORT &lt;device&gt;&quot; first, then every frame it receives as hex:
the address byte, the command frame and the reply sent back.
Runs until interrupted (Ctrl-C) or terminated.</source>
        <translation>在伪终端上模拟的考勤机。
先打印“PORT &lt;设备&gt;”，然后以十六进制打印收到的每一帧：
地址字节、命令帧和发回的应答。
一直运行，直到被中断（Ctrl-C）或终止。</translation>
    </message>
    <message>
        <source>Show the version and end.</source>
        <translation>显示版本并退出。</translation>
    </message>
    <message>
        <source>Machine number the terminal answers to (default 18).</source>
        <translation>考勤机应答的机号（默认 18）。</translation>
    </message>
    <message>
        <source>Never reply.</source>
        <translation>从不应答。</translation>
    </message>
    <message>
        <source>Reply with byte X instead of the address byte (decimal or 0x..).</source>
        <translation>用字节 X 代替地址字节应答（十进制或 0x..）。</translation>
    </message>
    <message>
        <source>Wait MS milliseconds between a complete frame and the reply.</source>
        <translation>在收到完整帧之后等待 MS 毫秒再应答。</translation>
    </message>
    <message>
        <source>Send N further copies of the reply byte after every reply.</source>
        <translation>每次应答之后再发送 N 个应答字节的副本。</translation>
    </message>
    <message>
        <source>Give frame K (counted from 1 since the start) the --fault reply.</source>
        <translation>给第 K 帧（从启动起从 1 数）--fault 的应答。</translation>
    </message>
    <message>
        <source>Close the line after handling frame K, as if the device was pulled.</source>
        <translation>处理完第 K 帧后关闭线路，如同设备被拔出。</translation>
    </message>
    <message>
        <source>Take and send bytes no faster than a 9600-baud line (1.04 ms each). Without it, bytes come and go at once, but no reply starts before its frame could have arrived at 9600 baud.</source>
        <translation>收发字节不快于 9600 波特的线路（每字节 1.04 毫秒）。不加此项时字节立即收发，但任何应答都不会早于其帧在 9600 波特下可能到达的时刻。</translation>
    </message>
    <message>
        <source>Serial number as six hexadecimal digits (default 000000).</source>
        <translation>序列号，六位十六进制数字（默认 000000）。</translation>
    </message>
    <message>
        <source>Several terminals on one line instead of one: each N=HEX6 gives one its machine number and serial number (e.g. 1=000001,3=000003).</source>
        <translation>一条线路上有多台考勤机而不是一台：每个 N=HEX6 给出其中一台的机号和序列号（如 1=000001,3=000003）。</translation>
    </message>
    <message>
        <source>Make a symbolic link PATH to the device; removed on exit.</source>
        <translation>创建指向设备的符号链接 PATH；退出时删除。</translation>
    </message>
    <message>
        <source>Serve raw TCP on 127.0.0.1:PORT instead of a pseudo-terminal, one connection at a time (the port box takes tcp://127.0.0.1:PORT).</source>
        <translation>在 127.0.0.1:PORT 上提供原始 TCP 服务而不是伪终端，每次一个连接（串口框填 tcp://127.0.0.1:PORT）。</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>多余的参数“%1”</translation>
    </message>
    <message>
        <source>--silent and --wrong-byte exclude each other</source>
        <translation>--silent 和 --wrong-byte 不能同时使用</translation>
    </message>
    <message>
        <source>--fault needs --fault-at</source>
        <translation>--fault 需要 --fault-at</translation>
    </message>
    <message>
        <source>--serial wants six hexadecimal digits, not &quot;%1&quot;</source>
        <translation>--serial 须为六位十六进制数字，不能是“%1”</translation>
    </message>
    <message>
        <source>--bus gives the machine and serial numbers; leave out --machine and --serial</source>
        <translation>--bus 已给出机号和序列号；请去掉 --machine 和 --serial</translation>
    </message>
    <message>
        <source>--bus wants N=HEX6 pairs, comma-separated, N from 0 to 255, not &quot;%1&quot;</source>
        <translation>--bus 须为逗号分隔的 N=HEX6，N 为 0 到 255，不能是“%1”</translation>
    </message>
    <message>
        <source>--link and --listen exclude each other</source>
        <translation>--link 和 --listen 不能同时使用</translation>
    </message>
    <message>
        <source>%1: %2 (see --help)
</source>
        <translation>%1：%2（请看 --help）
</translation>
    </message>
    <message>
        <source>Reply of the --fault-at frame: silent, wrong (the --wrong-byte value, default 0x00), or early (the acknowledgement alone, 3 ms after the frame began to arrive, before it is complete). Default: wrong.</source>
        <translation>--fault-at 那一帧的应答：silent（不应答）、wrong（--wrong-byte 的值，默认 0x00）或 early（帧开始到达 3 毫秒后、尚未收全时只发确认字节）。默认：wrong。</translation>
    </message>
    <message>
        <source>Reply as soon as the frame is in, without waiting for its time on a 9600-baud line (a terminal on a USB virtual port).</source>
        <translation>帧一收全就立即应答，不等它在 9600 波特线路上所需的时间（如 USB 虚拟串口上的考勤机）。</translation>
    </message>
    <message>
        <source>Give every byte received back MS milliseconds later, before any reply, as a two-wire RS-485 adapter does (0: at once; paced with --pace).</source>
        <translation>把收到的每个字节在 MS 毫秒后送回，先于任何应答，如同两线 RS-485 转换器（0：立即；加 --pace 时按线路速度）。</translation>
    </message>
    <message>
        <source>Hand bytes over only on an MS-millisecond beat, as a USB adapter&apos;s latency timer does.</source>
        <translation>只按每 MS 毫秒一拍交出字节，如同 USB 转换器的延迟定时器。</translation>
    </message>
    <message>
        <source>--fault is silent, wrong or early, not &quot;%1&quot;</source>
        <translation>--fault 是 silent、wrong 或 early，不能是“%1”</translation>
    </message>
    <message>
        <source>--at-once and --pace exclude each other</source>
        <translation>--at-once 和 --pace 不能同时使用</translation>
    </message>
</context>
<context>
    <name>VardeckCli</name>
    <message>
        <source>--%1 is a whole number from 0 to 255, not &quot;%2&quot;</source>
        <translation>--%1 是 0 到 255 的整数，不能是“%2”</translation>
    </message>
    <message>
        <source>--wait is a whole number of ms from 1 to %1, not &quot;%2&quot;</source>
        <translation>--wait 是 1 到 %1 毫秒的整数，不能是“%2”</translation>
    </message>
    <message>
        <source>--since takes a date such as 2026-03-01 or a time such as 2026-03-01T08:00, not &quot;%1&quot;</source>
        <translation>--since 取日期如 2026-03-01 或时刻如 2026-03-01T08:00，不能是“%1”</translation>
    </message>
    <message>
        <source>Serial port, as the window&apos;s port box reads it: 1 is the first serial port, a device name or path such as ttyUSB0, or a serial device server as tcp://HOST:PORT or rfc2217://HOST:PORT. log: the ports that contain this text.</source>
        <translation>串口，与窗口的串口框读法相同：1 是第一个串口；也可以是设备名或路径如 ttyUSB0，或写作 tcp://主机:端口 或 rfc2217://主机:端口 的串口设备服务器。log：包含此文字的端口。</translation>
    </message>
    <message>
        <source>Machine number, or a list with ranges such as 1-40,45 (default 18; scan: 0-255).</source>
        <translation>机号，或带范围的列表如 1-40,45（默认 18；scan：0-255）。</translation>
    </message>
    <message>
        <source>Print one JSON object per line instead.</source>
        <translation>改为每行打印一个 JSON 对象。</translation>
    </message>
    <message>
        <source>settings: attendance with door access.</source>
        <translation>settings：考勤门禁模式。</translation>
    </message>
    <message>
        <source>settings: show the boot picture.</source>
        <translation>settings：显示开机图片。</translation>
    </message>
    <message>
        <source>settings: punch delay, 0-255 (bell).</source>
        <translation>settings：打卡延时，0-255（响铃）。</translation>
    </message>
    <message>
        <source>settings: unlock delay, 0-255 (door).</source>
        <translation>settings：开锁延时，0-255（门禁）。</translation>
    </message>
    <message>
        <source>settings: traditional characters.</source>
        <translation>settings：繁体字。</translation>
    </message>
    <message>
        <source>scan: wait per machine number in ms, 1-1000.</source>
        <translation>scan：每个机号的等待时间，毫秒，1-1000。</translation>
    </message>
    <message>
        <source>log: only operations from this date or time on.</source>
        <translation>log：只列出从此日期或时刻起的操作。</translation>
    </message>
    <message>
        <source>log: each terminal&apos;s last settings and serial number.</source>
        <translation>log：每台考勤机最后的设置和序列号。</translation>
    </message>
    <message>
        <source>A roster of ports and machine numbers to work on, instead of --port and --machine.</source>
        <translation>要处理的端口和机号名单，代替 --port 和 --machine。</translation>
    </message>
    <message>
        <source>--roster: only the rows whose name contains TEXT.</source>
        <translation>--roster：只取名称包含 TEXT 的行。</translation>
    </message>
    <message>
        <source> and </source>
        <translation> 和 </translation>
    </message>
    <message>
        <source>--port takes no blanks around the port, not &quot;%1&quot;</source>
        <translation>--port 的端口前后不能有空格，不能是“%1”</translation>
    </message>
    <message>
        <source>--port: a port number is a whole number from 1 to %1, not &quot;%2&quot;</source>
        <translation>--port：端口号是 1 到 %1 的整数，不能是“%2”</translation>
    </message>
    <message>
        <source>--port: %1</source>
        <translation>--port：%1</translation>
    </message>
    <message>
        <source>--machine is a machine number from 0 to 255 or a list such as 1-40,45, in digits, commas and hyphens alone, not &quot;%1&quot;</source>
        <translation>--machine 是 0 到 255 的机号或如 1-40,45 的列表，只能由数字、逗号和连字符组成，不能是“%1”</translation>
    </message>
    <message>
        <source>--machine: %1</source>
        <translation>--machine：%1</translation>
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
        <translation>像 Vardeck 窗口一样设置串口线上的考勤机，线路上的字节完全相同，一次一台或整条总线。

命令：
  settings [--door] [--picture] [--punch-delay N] [--unlock-delay N] [--traditional]
        发送工作设置（未给出时为响铃模式、简体字、延时 0）。门禁模式发送开锁延时，
        响铃模式发送打卡延时。
  renumber NEW
        给考勤机一个新机号。它以地址 99 发出，每台考勤机都会接受：线路上的每一台
        考勤机都会采用新机号，所以只在连接一台考勤机时运行。不接受列表。
  serial-read      读取每台考勤机的序列号。
  serial-write HEX6
        写入序列号：正好六位十六进制数字，每字节两位。
  logo FILE        从LOGO文本文件下载 512 字节的开机LOGO。
  scan [--wait MS] 找出有应答的机号（--machine，默认 0-255），方法是读序列号，不改变
        考勤机的任何设置；MS 是每个机号的等待时间（默认 1000，与窗口相同）。
  list-ports       列出本机的串口。
  log [--machine LIST] [--port TEXT] [--since DATE] [--last]
        打印操作日志，最新的在最后：窗口和 vardeck-cli 发给考勤机的每次操作。--port
        只保留包含 TEXT 的端口，--since 取 2026-03-01 或 2026-03-01T08:00（未给时区
        偏移时为本地时间）。--last：每个设备和机号一行，含解码后的最后一次设置帧和
        已知的最后序列号；同一端口的各种写法（链接、localhost、tcp:// 或 rfc2217://）
        是同一个设备。--port 也保留 TEXT 所指设备的记录。日志为 $VARDECK_LOG（若已设置），否则为
        $XDG_STATE_HOME/attendance-tools/operations.jsonl（~/.local/state/...）。

每个值都按原样精确读取：整数只由数字组成（无符号、无空格、无小数），每个选项至多给一次；
其他写法都是用法错误。

--machine 取一个机号或带范围的列表，如 1-40,45：settings、序列号命令和 logo 依次在每台
考勤机上运行，每台一行（机号、结果、用时），最后一行汇总。

--roster FILE 处理名单中列出的考勤机，代替 --port 和 --machine：名单是 CSV 文件，标题行
给出 port、machine（一个机号或列表）和可选的 name（楼宇或地点）各列；# 开头的行是注释。
同一端口的考勤机依次处理，不同端口同时进行；--only TEXT 只保留名称包含 TEXT 的行。
settings、序列号命令和 logo 接受它。

每个发出的帧都连同端口和设备记入日志。日志无法写入时（不是普通文件、是链接、磁盘已满），
每次运行都会警告；给了 --require-log 时则什么都不发送。SIGINT 或 SIGTERM 让运行在线路上的
那一帧之后停止：已发出的内容记为 interrupted，并打印到此为止的汇总。

退出状态：每台考勤机都有应答时为 0（scan：任何一台有应答时）；有一台没有应答、端口出错或
--require-log 找不到可写的日志时为 1；用法错误时为 2；被 SIGINT 或 SIGTERM 停止时为 130 或 143。</translation>
    </message>
    <message>
        <source>--roster names the ports and machine numbers: no --port or --machine with it</source>
        <translation>--roster 已给出端口和机号：不能再用 --port 或 --machine</translation>
    </message>
    <message>
        <source>--roster %1: %2</source>
        <translation>--roster %1：%2</translation>
    </message>
    <message>
        <source>--only chooses rows of a --roster</source>
        <translation>--only 从 --roster 中选行</translation>
    </message>
    <message>
        <source>--port is needed: the serial port of the line</source>
        <translation>需要 --port：线路所在的串口</translation>
    </message>
    <message>
        <source>--punch-delay is not sent: door access sends the unlock-delay</source>
        <translation>--punch-delay 不会发送：门禁模式发送开锁延时 --unlock-delay</translation>
    </message>
    <message>
        <source>--unlock-delay is not sent: the bell mode sends the punch-delay</source>
        <translation>--unlock-delay 不会发送：响铃模式发送打卡延时 --punch-delay</translation>
    </message>
    <message>
        <source>renumber takes no --machine list: every terminal on the line takes the new number</source>
        <translation>renumber 不接受 --machine 列表：线路上的每台考勤机都会采用新机号</translation>
    </message>
    <message>
        <source>renumber NEW: one whole number from 0 to 255, not &quot;%1&quot;; every terminal on the line takes it</source>
        <translation>renumber NEW：0 到 255 的一个整数，不能是“%1”；线路上的每台考勤机都会采用它</translation>
    </message>
    <message>
        <source>serial-write HEX6: exactly %1 hexadecimal digits (0-9, A-F), two per byte, not &quot;%2&quot;</source>
        <translation>serial-write HEX6：正好 %1 位十六进制数字（0-9、A-F），每字节两位，不能是“%2”</translation>
    </message>
    <message>
        <source>settings, renumber, serial-read, serial-write, logo, scan, list-ports or log.</source>
        <translation>settings、renumber、serial-read、serial-write、logo、scan、list-ports 或 log。</translation>
    </message>
    <message>
        <source>COMMAND [ARGUMENT]</source>
        <translation>命令 [参数]</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a negative number: machine numbers, delays and renumber NEW are whole numbers from 0 to 255</source>
        <translation>“%1”是负数：机号、延时和 renumber NEW 是 0 到 255 的整数</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>没有给出命令</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>未知命令“%1”</translation>
    </message>
    <message>
        <source>%1 takes %2 argument(s)</source>
        <translation>%1 需要 %2 个参数</translation>
    </message>
    <message>
        <source>--%1 belongs to %2, not to %3</source>
        <translation>--%1 属于 %2，不属于 %3</translation>
    </message>
    <message>
        <source>settings </source>
        <translation>设置 </translation>
    </message>
    <message>
        <source> = %1, %2, %3 delay %4, %5</source>
        <translation> = %1，%2，%3延时 %4，%5</translation>
    </message>
    <message>
        <source>door access</source>
        <translation>考勤门禁</translation>
    </message>
    <message>
        <source>boot picture</source>
        <translation>开机图片</translation>
    </message>
    <message>
        <source>no boot picture</source>
        <translation>无开机图片</translation>
    </message>
    <message>
        <source> (not a settings frame the configurator sends)</source>
        <translation>（不是设置工具发送的设置帧）</translation>
    </message>
    <message>
        <source>no settings sent</source>
        <translation>未发送过设置</translation>
    </message>
    <message>
        <source>serial %1 (%2)</source>
        <translation>序列号 %1（%2）</translation>
    </message>
    <message>
        <source>serial not known</source>
        <translation>序列号未知</translation>
    </message>
    <message>
        <source>vardeck-cli: %1 (see vardeck-cli --help)</source>
        <translation>vardeck-cli：%1（请看 vardeck-cli --help）</translation>
    </message>
    <message>
        <source>%1: line %2 does not begin with %3 hexadecimal digits; no terminal was written</source>
        <translation>%1：第 %2 行不是以 %3 位十六进制数字开头；未写入任何考勤机</translation>
    </message>
    <message>
        <source>%1: %2 lines of the %3 a logo needs; no terminal was written</source>
        <translation>%1：只有 %2 行，LOGO需要 %3 行；未写入任何考勤机</translation>
    </message>
    <message>
        <source>%1: frame %2/%3</source>
        <translation>%1：第 %2/%3 帧</translation>
    </message>
    <message>
        <source>%1 of %2 machine numbers answered</source>
        <translation>%2 个机号中有 %1 个应答</translation>
    </message>
    <message>
        <source>; %1 not tried: %2</source>
        <translation>；%1 台未尝试：%2</translation>
    </message>
    <message>
        <source>in all (1 line): %1 answered, %2 not answered</source>
        <translation>合计（1 条线路）：%1 台应答，%2 台未应答</translation>
    </message>
    <message>
        <source>in all (%1 lines): %2 answered, %3 not answered</source>
        <translation>合计（%1 条线路）：%2 台应答，%3 台未应答</translation>
    </message>
    <message>
        <source>, %1 not tried</source>
        <translation>，%1 台未尝试</translation>
    </message>
    <message>
        <source>%1 answered, %2 not answered</source>
        <translation>%1 台应答，%2 台未应答</translation>
    </message>
    <message>
        <source>: %1</source>
        <translation>：%1</translation>
    </message>
    <message>
        <source>the line failed; the remaining %1 machine number(s) were not tried</source>
        <translation>线路出错，其余 %1 个机号未尝试</translation>
    </message>
    <message>
        <source> %1 frames acknowledged</source>
        <translation> 确认了 %1 帧</translation>
    </message>
    <message>
        <source>bell</source>
        <translation>响铃</translation>
    </message>
    <message>
        <source>unlock</source>
        <translation>开锁</translation>
    </message>
    <message>
        <source>punch</source>
        <translation>打卡</translation>
    </message>
    <message>
        <source>traditional</source>
        <translation>繁体</translation>
    </message>
    <message>
        <source>simplified</source>
        <translation>简体</translation>
    </message>
    <message>
        <source>%1 line %2 is no operation record (%3); skipped</source>
        <translation>%1 第 %2 行不是操作记录（%3），已跳过</translation>
    </message>
    <message>
        <source>nothing logged yet (%1)</source>
        <translation>尚未记录任何操作（%1）</translation>
    </message>
    <message>
        <source>cannot read the operation log %1: %2</source>
        <translation>无法读取操作日志 %1：%2</translation>
    </message>
    <message>
        <source>Send nothing when the operation log cannot be written (exit status 1), for sites that audit.</source>
        <translation>操作日志无法写入时什么都不发送（退出状态 1），供需要审计的场所使用。</translation>
    </message>
    <message>
        <source>--%1 is given %2 times; each option is taken at most once</source>
        <translation>--%1 给了 %2 次；每个选项至多给一次</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a negative number: serial-write HEX6 is a serial number of exactly %2 hexadecimal digits (0-9, A-F), two per byte</source>
        <translation>“%1”是负数：serial-write HEX6 是正好 %2 位十六进制数字（0-9、A-F）的序列号，每字节两位</translation>
    </message>
    <message>
        <source>roster line %1 (%2) and line %3 (%4) name one device, %5: their terminals are worked as one line, one after another</source>
        <translation>名单第 %1 行（%2）和第 %3 行（%4）指同一个设备 %5：它们的考勤机作为一条线路依次处理</translation>
    </message>
    <message>
        <source>the operation log %1 cannot be written: %2; nothing was sent, since --require-log asks for a record of every operation</source>
        <translation>操作日志 %1 无法写入：%2；由于 --require-log 要求记录每次操作，什么都没有发送</translation>
    </message>
    <message>
        <source>the operation log %1 cannot be written: %2; the terminals are worked on without a record of what they are sent</source>
        <translation>操作日志 %1 无法写入：%2；考勤机照常处理，但发给它们的内容不会被记录</translation>
    </message>
    <message>
        <source>%1 line %2 is a record cut short (the disk was full, or the program stopped while writing it); skipped</source>
        <translation>%1 第 %2 行是一条不完整的记录（磁盘已满，或程序在写入时停止），已跳过</translation>
    </message>
    <message>
        <source>the port did not open; its %1 machine number(s) were not tried</source>
        <translation>端口打不开；它的 %1 个机号都没有尝试</translation>
    </message>
    <message>
        <source>stopped by %1 after the frame on the line; %2 machine number(s) were not tried</source>
        <translation>因 %1 在线路上的那一帧之后停止；%2 个机号没有尝试</translation>
    </message>
</context>
</TS>
