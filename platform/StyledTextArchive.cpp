#include "platform/StyledTextArchive.h"

#include <QDataStream>
#include <QIODevice>

namespace platform::StyledTextArchive {

namespace {

constexpr quint32 kMark = 0x51535458; // "QSTX"
constexpr quint16 kVersion = 1;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

// The kinds of value the program keeps in attributes: fonts, colour names and tags,
// flags and numbers. A value of any other kind is damage; a list or a map among them
// would even make the stream reserve room for the count it claims (billions of values
// from a few bytes) before it reads a single one.
bool isAttributeValueType(quint32 type)
{
    switch (type) {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QFont:
    case QMetaType::QColor:
        return true;
    default:
        return false;
    }
}

// A font's list of family names comes last in its stored form, after two texts and 31
// bytes of sizes and flags, as a count and the names. A font always has a family, and
// one read without any cannot be written again (the writer takes the first); the
// stream reserves room for the count before it reads a name. A count of none, or more
// than the bytes left can hold, is damage.
bool fontFamiliesFit(QDataStream &in)
{
    QIODevice *device = in.device();
    const qint64 at = device->pos();
    QString family, styleName;
    in >> family >> styleName;
    quint32 families = 0;
    const bool read = in.status() == QDataStream::Ok && in.skipRawData(31) == 31;
    if (read)
        in >> families;
    const bool fits = read && in.status() == QDataStream::Ok && families >= 1
        && families <= device->bytesAvailable() / 4;
    return device->seek(at) && fits;
}

// One run's attributes, in the form the stream gives a QMap<QString, QVariant> (the
// count, then key and value pairs), each value's kind checked before it is read.
bool readAttributes(QDataStream &in, StyledText::Attributes &attributes)
{
    quint32 count = 0;
    in >> count;
    QIODevice *device = in.device();
    if (in.status() != QDataStream::Ok || count > device->bytesAvailable())
        return false;
    for (quint32 i = 0; i < count; ++i) {
        QString key;
        in >> key;
        const qint64 at = device->pos();
        quint32 type = 0;
        qint8 isNull = 0;
        in >> type >> isNull;
        if (in.status() != QDataStream::Ok || !isAttributeValueType(type)
            || (type == QMetaType::QFont && !fontFamiliesFit(in)) || !device->seek(at))
            return false;
        QVariant value;
        in >> value;
        if (in.status() != QDataStream::Ok)
            return false;
        attributes.insert(key, value);
    }
    return true;
}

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
        in >> length;
        if (!readAttributes(in, attributes) || length <= 0 || length > text.size() - covered)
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
