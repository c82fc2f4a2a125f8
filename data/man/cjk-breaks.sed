# Run with LC_ALL=C on a Chinese manual page. groff breaks lines only at blanks, which Chinese
# text has none of: a zero-width break point (\:) after each CJK character and full-width sign
# lets it break anywhere. Everything up to the synopsis (the title and the name line, which
# whatis reads) and the headings stay plain.
1,/^\.SH 概要/b
/^\.S[HS] /b
s/\([\xe3-\xe9][\x80-\xbf][\x80-\xbf]\)/\1\\:/g
s/\(\xef[\xbc-\xbd][\x80-\xbf]\)/\1\\:/g
