// The exercise-link parser: any text, as a button of a page hands it over. A link that
// parses must name only content identifiers and write back to the same text.
#include "FuzzInput.h"

#include "app/DudoConfig.h"
#include "grammar/course/ExerciseLink.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto link = grammar::ExerciseLink::parse(text);
    if (!link)
        return 0;
    for (const QString *part : {&link->type, &link->base, &link->table, &link->link, &link->keylang}) {
        if (!DudoConfig::isContentIdentifier(*part))
            std::abort();
    }
    if (link->toString() != text || grammar::ExerciseLink::parse(link->toString()) != link)
        std::abort();
    link->statisticsKey();
    return 0;
}
