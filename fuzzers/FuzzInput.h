#pragma once

// What every fuzz target shares: the application object Qt needs, and the split of one
// input into the several inputs of a builder.

#include <QByteArray>
#include <QByteArrayList>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace fuzzinput {

// A target's input in parts, cut at each 0 byte (no text the builders take holds one):
// part(0) is the text before the first 0, part(1) the text after it, and so on; a part
// the input does not reach is empty. The seed corpus is written in the same form.
class Parts {
public:
    Parts(const uint8_t *data, size_t size)
        : parts_(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\0'))
    {
    }
    QByteArray bytes(int i) const { return parts_.value(i); }
    QString text(int i) const { return QString::fromUtf8(bytes(i)); }
    // A part as lines (no empty ones).
    QStringList lines(int i) const { return text(i).split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    // A part as a whole number within [0, max]: its decimal value when it is one, else 0.
    int number(int i, int max) const
    {
        bool ok = false;
        const int n = bytes(i).trimmed().toInt(&ok);
        return ok && n >= 0 ? (n > max ? max : n) : 0;
    }

private:
    QByteArrayList parts_;
};

// The application object, made once before the first input.
inline void startCore(int *argc, char ***argv)
{
    static std::unique_ptr<QCoreApplication> app(new QCoreApplication(*argc, *argv));
}

} // namespace fuzzinput
