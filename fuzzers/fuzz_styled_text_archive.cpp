// The styled-text archive reader: any bytes, as a stored drill progress is read. What
// reads must archive and read again to the same text and runs, and a drill must go on
// from it.
#include "FuzzGui.h"

#include "main/reading/DrillText.h"
#include "platform/StyledTextArchive.h"

#include <cstdlib>

using namespace reading;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzinput::startGui(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const DrillStyle style{QFont(QStringLiteral("Roboto"), 18), QFont(QStringLiteral("Roboto"), 18),
                                  QStringLiteral("color_text")};
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    auto text = platform::StyledTextArchive::unarchive(bytes);
    if (!text)
        return 0;
    const auto again = platform::StyledTextArchive::unarchive(platform::StyledTextArchive::archive(*text));
    if (!again || again->text() != text->text() || again->runs().size() != text->runs().size())
        std::abort();

    // The drill goes on from the stored text: its first gap becomes the current one and
    // is filled.
    if (const auto gap = DrillText::firstGap(*text)) {
        const platform::TextRange current = DrillText::markCurrent(*text, *gap, style);
        DrillText::fill(*text, current, gap->trueword, style);
    }
    DrillText::restyle(*text, style);
    return 0;
}
