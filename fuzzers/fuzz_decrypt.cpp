// Decryption of a stored content text: Base64 of an AES-256-CBC cipher under the key
// and vector of the bundle's settings_main_app, as the configuration object reads them.
#include "FuzzInput.h"

#include "app/DudoConfig.h"
#include "platform/Bundle.h"

#include <cstdio>
#include <cstdlib>

namespace {
DudoConfig *config = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzinput::startCore(argc, argv);
    const auto settings = platform::Bundle::dictionary(QStringLiteral("settings_main_app"));
    if (!settings || !settings->contains(QStringLiteral("content_key"))) {
        std::fprintf(stderr, "fuzz_decrypt: no settings_main_app.plist with a key in %s\n",
                     qPrintable(platform::Bundle::root()));
        std::exit(1);
    }
    config = new DudoConfig;
    config->setSettings_main_app(*settings);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    config->Decrypt(text);
    return 0;
}
