#include "platform/StyledTextArchive.h"

#include <QDataStream>
#include <QIODevice>

namespace platform::StyledTextArchive {

namespace {

constexpr quint32 kMark = 0x51535458; // "QSTX"
constexpr quint16 kVersion = 1;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

} // namespace

QByteArray archive(const StyledText &text)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << kMark << kVersion << text.text();
    const auto runs = text.runs();
    out << quint32(runs.size());
    for (const auto &[length, attributes] : runs)
        out << qint64(length) << attributes;
    return bytes;
}

std::optional<StyledText> unarchive(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    quint32 mark = 0;
    quint16 version = 0;
    in >> mark >> version;
    if (in.status() != QDataStream::Ok || mark != kMark || version != kVersion)
        return std::nullopt;
    QString text;
    quint32 count = 0;
    in >> text >> count;
    if (in.status() != QDataStream::Ok || count > quint32(text.size()) + 1)
        return std::nullopt;
    QList<QPair<qsizetype, StyledText::Attributes>> runs;
    runs.reserve(count);
    qint64 covered = 0;
    for (quint32 i = 0; i < count; ++i) {
        qint64 length = 0;
        StyledText::Attributes attributes;
        in >> length >> attributes;
        if (in.status() != QDataStream::Ok || length <= 0 || length > text.size() - covered)
            return std::nullopt;
        covered += length;
        runs.append(qMakePair(qsizetype(length), attributes));
    }
    // Every character has its run, and nothing follows the last one.
    if (covered != text.size() || !in.atEnd())
        return std::nullopt;
    return StyledText::fromRuns(text, runs);
}

} // namespace platform::StyledTextArchive
