// Property-list reading: any bytes, read as the settings and bundle files are read
// (XML or binary, a dictionary at the top). What is read is written back as XML and
// read again, as a settings file is rewritten and read at the next start.
#include "FuzzInput.h"

#include "platform/PropertyList.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto dictionary = platform::PropertyList::parseDictionary(bytes);
    if (!dictionary)
        return 0;
    const QByteArray xml = platform::PropertyList::toXml(*dictionary);
    if (!platform::PropertyList::parseDictionary(xml))
        std::abort(); // a dictionary we wrote must read back
    return 0;
}
