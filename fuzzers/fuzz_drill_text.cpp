// The drill text builder and a drill through it. Input parts: the chapter text; the
// cut-word groups, one a line, words tab-separated; the steps, one byte each: the low
// bit fills the current gap with its word or with another, bit 1 restyles first.
#include "FuzzGui.h"

#include "main/reading/DrillText.h"

using namespace reading;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzinput::startGui(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const DrillStyle style = [] {
        DrillStyle s{QFont(QStringLiteral("Roboto"), 18), QFont(QStringLiteral("Roboto"), 18), QStringLiteral("color_text")};
        s.boldfont.setBold(true);
        return s;
    }();
    static platform::SeededRandom random(7);

    const fuzzinput::Parts in(data, size);
    CutWords cut;
    for (const QString &line : in.lines(1))
        cut.addGroup(line.split(QLatin1Char('\t')));

    platform::StyledText text(in.text(0), {});
    const int all = DrillText::build(text, cut.all, style);
    int da = 0;
    const QByteArray steps = in.bytes(2);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const auto gap = DrillText::firstGap(text);
        if (!gap)
            break;
        const int step = uchar(steps[i]);
        DrillText::choices(gap->trueword2, cut, random);
        if (step & 2)
            DrillText::restyle(text, style);
        const platform::TextRange current = DrillText::markCurrent(text, *gap, style);
        DrillText::fill(text, current, (step & 1) ? gap->trueword : QStringLiteral("wrong ___"), style);
        ++da;
    }
    DrillText::percent(da, all);
    return 0;
}
