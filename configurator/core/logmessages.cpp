/*
 * Words a logo download stopped on request and a failed write of the operation log, which is
 * reported without stopping the operation itself.
 */
#include "statusmessagetexts.h"

// The operation log's own messages, and the stop that the log records as interrupted.
namespace vardeck::messages {

StatusMessage logoInterrupted(int frameNumber)
{
    return {
        CommInterrupted,
        {},
        lines({spokenOutcome(CommInterrupted),
               Text::tr("程序被要求停止，下载在第 %1 帧之前停止；终端里的LOGO不完整，请重新下载。")
                   .arg(frameNumber)})};
}

QString logFailureReason(const LogFailure &failure)
{
    using Kind = LogFailure::Kind;
    switch (failure.kind) {
    case Kind::FolderNotMade:
        return Text::tr("无法创建文件夹“%1”").arg(failure.path);
    case Kind::IsFolder:
        return Text::tr("这是一个文件夹，不是普通文件");
    case Kind::IsNamedPipe:
        return Text::tr("这是一个命名管道，不是普通文件");
    case Kind::IsDevice:
        return Text::tr("这是一个设备，不是普通文件");
    case Kind::IsSpecialFile:
        return Text::tr("这是一个特殊文件，不是普通文件");
    case Kind::IsLink:
        // For a link, `reason` carries the real file's path instead of an error text.
        return Text::tr(
                   "这是一个符号链接，操作记录不经符号链接写入；真实的文件是“%1”，请直接指定它")
            .arg(failure.reason);
    case Kind::OpenFailed:
    case Kind::WriteFailed:
        return failure.reason;
    case Kind::WriteCutShort:
        // arg() fills the lowest number first, so `written` goes to %1 although %2 stands earlier:
        // 10 of 80 gives “80 字节中只写入了 10 字节”.
        return Text::tr("%2 字节中只写入了 %1 字节").arg(failure.written).arg(failure.size);
    }
    return failure.reason;
}

QString operationLogNotWritten(const LogFailure &failure)
{
    // The reason lands inside the sentence, so logFailureReason() words its own texts without a
    // full stop.
    return Text::tr("操作记录“%1”无法写入：%2。操作照常进行，但没有记录下来。")
        .arg(failure.path, logFailureReason(failure));
}

} // namespace vardeck::messages
