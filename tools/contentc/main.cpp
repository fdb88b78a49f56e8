// contentc <content-dir> <bundle-dir> [<flag-dir>]
// Compiles the content sources into the bundle folder; see docs/content-format.md.
#include "ContentCompiler.h"

#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: contentc <content-dir> <bundle-dir> [<flag-dir>]\n");
        return 2;
    }
    return contentc::run(QFile::decodeName(argv[1]), QFile::decodeName(argv[2]),
                         argc == 4 ? QFile::decodeName(argv[3]) : QString());
}
