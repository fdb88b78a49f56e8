#include "platform/FontFamilies.h"

namespace platform {

QStringList Fonts::families()
{
    return {NotoSans, Roboto, OpenSans};
}

QString Fonts::familyForChoice(const QString &choice)
{
    if (choice == QLatin1String("0"))
        return NotoSans;
    if (choice == QLatin1String("1"))
        return Roboto;
    return OpenSans;
}

} // namespace platform
