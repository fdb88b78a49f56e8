// The gap-text builder and the steps a learner takes on it. Input parts: the source
// text; the number of task rows; the hint words, one a line (hint mode when the part is
// not empty); the steps, one byte each: the low two bits choose a tap on the
// character at the position the other six bits give (as a share of the text), a right
// answer, a wrong answer, or new fonts.
#include "FuzzGui.h"

#include "grammar/exercises/GapText.h"

#include <QFont>

using grammar::GapText;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzinput::startGui(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QFont font(QStringLiteral("Roboto"), 17);
    static const QFont boldfont = [] {
        QFont f(QStringLiteral("Roboto"), 17);
        f.setBold(true);
        return f;
    }();
    // Answers as the tables hold them, typed text as a learner may type it.
    static const QStringList answers{QStringLiteral("has gone"), QStringLiteral("[___]"), QStringLiteral("@a@"),
                                     QString(), QStringLiteral("___ (x)")};

    const fuzzinput::Parts in(data, size);
    const QStringList hints = in.lines(2);
    const bool hintMode = !in.bytes(2).isEmpty();

    GapText gaps;
    gaps.build(in.text(0), in.number(1, 1000), font, boldfont, hintMode ? &hints : nullptr);
    const QByteArray steps = in.bytes(3);
    for (const char byte : steps) {
        const int step = uchar(byte) & 3;
        const int arg = uchar(byte) >> 2;
        switch (step) {
        case 0: {
            const qsizetype position = gaps.text().length() * arg / 63;
            if (const auto hit = gaps.gapAt(position))
                gaps.press(*hit);
            break;
        }
        case 1:
            gaps.answerRight(answers.value(arg % answers.size()));
            break;
        case 2:
            gaps.answerWrong(answers.value(arg % answers.size()), answers.value((arg / 5) % answers.size()));
            break;
        default:
            gaps.restyle(boldfont, font);
            break;
        }
        gaps.selectedGap();
    }
    return 0;
}
