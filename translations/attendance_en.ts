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
</TS>
