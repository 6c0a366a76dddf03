#include "Messages.h"

#include <QFile>
#include <QLocale>
#include <cerrno>
#include <cstring>

namespace blinkcheck {

namespace {

// Longest line text quoted in full, in characters.
constexpr qsizetype kQuoteLength = 60;

QString Utf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString FileName(const ErrorInfo& Info)
{
    return QStringLiteral("「%1」").arg(QFile::decodeName(QByteArray::fromStdString(Info.File)));
}

QString Grouped(std::int64_t value)
{
    return QLocale(QLocale::Japanese, QLocale::Japan).toString(static_cast<qlonglong>(value));
}

// What is wrong where, the line itself quoted below it, then what to do about it.
QString AboutLine(const QString& problem, const ErrorInfo& Info, const QString& remedy)
{
    QString text = problem;
    if (!Info.LineText.empty()) text += QStringLiteral("\n") + QuotedLine(Info.LineText);
    return text + QStringLiteral("\n\n") + remedy;
}

// The first word of a processed line, as the compiler reads it ("LOOP" in "  loop 3").
bool IsLoopLine(const std::string& text)
{
    return Utf8(text).trimmed().startsWith(QStringLiteral("LOOP"), Qt::CaseInsensitive);
}

}  // namespace

QString LinePlace(int Line, int WrapRow)
{
    if (Line < 0) return QStringLiteral("パターン中");
    QString place = QStringLiteral("%1 行目").arg(Line + 1);
    if (WrapRow > 0) place += QStringLiteral("（折り返し %1 段目）").arg(WrapRow + 1);
    return place;
}

QString QuotedLine(const std::string& Utf8Text)
{
    QString text = Utf8(Utf8Text).trimmed();
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
    }
    // Counted in characters, so a surrogate pair is never cut in two.
    qsizetype characters = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isLowSurrogate()) continue;
        if (++characters > kQuoteLength) {
            text.truncate(i);
            text += QStringLiteral("…");
            break;
        }
    }
    return QStringLiteral("「%1」").arg(text);
}

QString DurationText(std::int64_t Milliseconds)
{
    const std::int64_t seconds = Milliseconds / 1000;
    if (seconds >= 120) {
        const std::int64_t rest = seconds % 60;
        return rest == 0 ? QStringLiteral("%1 分").arg(seconds / 60)
                         : QStringLiteral("%1 分 %2 秒").arg(seconds / 60).arg(rest);
    }
    if (Milliseconds % 1000 == 0) return QStringLiteral("%1 秒").arg(seconds);
    return QStringLiteral("%1 秒").arg(static_cast<double>(Milliseconds) / 1000.0, 0, 'f', 1);
}

QString SystemErrorText(int Errno)
{
    switch (Errno) {
        case ENOENT:
            return QStringLiteral("ファイルまたはフォルダーが見つかりません。");
        case EACCES:
            return QStringLiteral("アクセスする権限がありません。");
        case EPERM:
            return QStringLiteral("この操作は許可されていません。");
        case EROFS:
            return QStringLiteral(
                "読み取り専用のファイルシステムです（この場所には書き込めません）。");
        case ENOSPC:
            return QStringLiteral("ディスクの空き容量が足りません。");
        case EDQUOT:
            return QStringLiteral("ディスクの使用量が上限（クォータ）に達しています。");
        case EISDIR:
            return QStringLiteral("これはフォルダーです。ファイルを選んでください。");
        case ENOTDIR:
            return QStringLiteral("パスの途中に、フォルダーではないものがあります。");
        case EFBIG:
            return QStringLiteral("ファイルが大きすぎます。");
        case ENAMETOOLONG:
            return QStringLiteral("ファイル名が長すぎます。");
        case ELOOP:
            return QStringLiteral("シンボリックリンクが多すぎるか、循環しています。");
        case EEXIST:
            return QStringLiteral("同じ名前のファイルがすでにあります。");
        case EIO:
            return QStringLiteral(
                "読み書きの途中でエラーが起きました（ディスクや記録媒体の故障のおそれがあります）"
                "。");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("開いているファイルが多すぎます。");
        case EBUSY:
        case ETXTBSY:
            return QStringLiteral("ファイルが使用中です。");
        case ENOMEM:
            return QStringLiteral("メモリが足りません。");
        case EINVAL:
            return QStringLiteral("ファイル名か操作が正しくありません。");
        case ENXIO:
        case ENODEV:
            return QStringLiteral("装置が見つかりません。");
        default:
            return QStringLiteral("システムのエラー: %1（エラー番号 %2）")
                .arg(QString::fromLocal8Bit(std::strerror(Errno)))
                .arg(Errno);
    }
}

QString FileProblemText(const ErrorInfo& Info)
{
    switch (Info.Problem) {
        case FileProblem::System:
            return SystemErrorText(Info.Errno);
        case FileProblem::Directory:
            return QStringLiteral("これはフォルダーです。ファイルを選んでください。");
        case FileProblem::CharDevice:
            return QStringLiteral("これはファイルではなく、文字デバイス（装置）です。");
        case FileProblem::BlockDevice:
            return QStringLiteral("これはファイルではなく、ブロックデバイス（ディスク装置）です。");
        case FileProblem::NamedPipe:
            return QStringLiteral("これはファイルではなく、名前付きパイプ（FIFO）です。");
        case FileProblem::Socket:
            return QStringLiteral("これはファイルではなく、ソケットです。");
        case FileProblem::NotRegular:
            return QStringLiteral("これは普通のファイルではありません。");
        case FileProblem::TooLarge: {
            const std::int64_t MiB = 1024 * 1024;
            const QString limit = Info.Limit >= MiB && Info.Limit % MiB == 0
                                      ? QStringLiteral("%1 MiB").arg(Info.Limit / MiB)
                                      : QStringLiteral("%1 バイト").arg(Grouped(Info.Limit));
            return QStringLiteral("ファイルが大きすぎます（扱えるのは %1 までです）。").arg(limit);
        }
        case FileProblem::ReadOnly:
            return QStringLiteral("このファイルは読み取り専用に設定されています。");
        case FileProblem::ForeignLink:
            return QStringLiteral(
                "これは共有フォルダーにある、ほかのユーザーのシンボリックリンクです。"
                "安全のため、リンク先には書き込みません。");
        case FileProblem::ForeignFile:
            return QStringLiteral(
                "これは共有フォルダーにある、ほかのユーザーのファイルです。"
                "安全のため、書き込みません。");
        case FileProblem::Link:
            return QStringLiteral(
                "これはシンボリックリンクです。ここではリンク先に書き込みません。");
        case FileProblem::Locked:
            return QStringLiteral(
                "ほかのプログラムがこのファイルを使用中（ロック中）です。"
                "しばらくしてからもう一度お試しください。");
    }
    return SystemErrorText(Info.Errno);
}

QString LampDigitMessage(const ErrorInfo& Info, int WrapRow)
{
    return AboutLine(
        QStringLiteral("%1のタイトルに灯数がありません。").arg(LinePlace(Info.Line, WrapRow)), Info,
        QStringLiteral("「*」のすぐ後に、回路の数を数字 1 桁で書いてください。\n"
                       "例: *4ミヅレカ標準"));
}

QString NumberTooLargeMessage(const ErrorInfo& Info, int WrapRow)
{
    return AboutLine(QStringLiteral("%1の数値「%2」が大きすぎます。")
                         .arg(LinePlace(Info.Line, WrapRow), Utf8(Info.Text)),
                     Info, QStringLiteral("使える数値は 32 ビット（16 進数で 8 桁）までです。"));
}

QString TooManyStepsMessage(const ErrorInfo& Info, int WrapRow)
{
    const QString place = LinePlace(Info.Line, WrapRow);
    const QString limit = Grouped(Info.Limit);
    if (IsLoopLine(Info.LineText)) {
        return AboutLine(
            QStringLiteral("%1の LOOP を繰り返すと、ステップ数が上限の %2 を超えます。")
                .arg(place, limit),
            Info, QStringLiteral("繰り返し回数を減らしてください。"));
    }
    return AboutLine(
        QStringLiteral("%1で、パターンのステップ数が上限の %2 を超えます。").arg(place, limit),
        Info, QStringLiteral("パターンを短くしてください。"));
}

QString UnstorableMessage(const ErrorInfo& Info, int WrapRow)
{
    const auto code = static_cast<char32_t>(Info.Value);
    const QString character = QString::fromUcs4(&code, 1);
    QString problem;
    if (!Info.File.empty()) {
        problem = QStringLiteral("ファイル%1に保存できませんでした。\n").arg(FileName(Info));
    }
    problem += QStringLiteral("%1の文字「%2」（%3）は Shift-JIS のファイルに保存できません。")
                   .arg(LinePlace(Info.Line, WrapRow), character,
                        QStringLiteral("U+%1")
                            .arg(static_cast<qulonglong>(Info.Value), 4, 16, QLatin1Char('0'))
                            .toUpper());
    return AboutLine(problem, Info,
                     QStringLiteral("この文字を消すか、別の文字に置き換えてください。"));
}

QString FileReadMessage(const ErrorInfo& Info)
{
    return QStringLiteral("ファイル%1を読み込めませんでした。\n%2")
        .arg(FileName(Info), FileProblemText(Info));
}

QString FileWriteMessage(const ErrorInfo& Info)
{
    return QStringLiteral("ファイル%1に保存できませんでした。\n%2")
        .arg(FileName(Info), FileProblemText(Info));
}

QString ExportEmptyMessage(const ErrorInfo& /*Info*/)
{
    return QStringLiteral("このパターンにはステップが 1 つもないため、書き出せません。");
}

QString ExportNoLampsMessage(const ErrorInfo& /*Info*/)
{
    return QStringLiteral(
        "灯数が 0 のパターンは書き出せません。\n"
        "タイトルの「*」のすぐ後の数字を 1 以上にしてください。");
}

QString ExportTooLongMessage(const ErrorInfo& Info)
{
    return QStringLiteral(
               "パターンの 1 周に %1かかり、書き出せる長さの上限（%2）を超えます。\n"
               "パターンを短くするか、速度のつまみを左に寄せて（ステップを速くして）ください。")
        .arg(DurationText(Info.Value), DurationText(Info.Limit));
}

QString ExportFailedMessage(const ErrorInfo& Info)
{
    return QStringLiteral("書き出しに失敗しました。\n%1").arg(Utf8(Info.Text));
}

QString ZeroByteMessage(const ErrorInfo& Info, int WrapRow)
{
    return QStringLiteral(
               "%1にゼロバイト（NUL）があります。文章はそこで終わるものとして扱われ、"
               "後ろの行は読まれません。")
        .arg(LinePlace(Info.Line, WrapRow));
}

QString ErrorMessage(const ErrorInfo& Info, int WrapRow)
{
    switch (Info.Kind) {
        case ErrorKind::LampDigit:
            return LampDigitMessage(Info, WrapRow);
        case ErrorKind::NumberTooLarge:
            return NumberTooLargeMessage(Info, WrapRow);
        case ErrorKind::TooManySteps:
            return TooManyStepsMessage(Info, WrapRow);
        case ErrorKind::Unstorable:
            return UnstorableMessage(Info, WrapRow);
        case ErrorKind::FileRead:
            return FileReadMessage(Info);
        case ErrorKind::FileWrite:
            return FileWriteMessage(Info);
        case ErrorKind::ExportEmpty:
            return ExportEmptyMessage(Info);
        case ErrorKind::ExportNoLamps:
            return ExportNoLampsMessage(Info);
        case ErrorKind::ExportTooLong:
            return ExportTooLongMessage(Info);
        case ErrorKind::ExportFailed:
            return ExportFailedMessage(Info);
        case ErrorKind::ZeroByte:
            return ZeroByteMessage(Info, WrapRow);
    }
    return Utf8(DescribeError(Info));
}

}  // namespace blinkcheck
