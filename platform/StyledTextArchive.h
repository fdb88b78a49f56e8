#pragma once

#include "platform/StyledText.h"

#include <QByteArray>

#include <optional>

namespace platform {

// A stored form of a StyledText that reads back exactly: the text and every attribute
// run, the program's own keys included. The bytes begin with a format mark and a
// version, so a later format can still tell an older one apart.
//
// unarchive() gives no text for bytes that are not such an archive, or that are cut
// short, damaged or of a newer version: stored data that cannot be read counts as none.
namespace StyledTextArchive {

QByteArray archive(const StyledText &text);
std::optional<StyledText> unarchive(const QByteArray &bytes);

} // namespace StyledTextArchive

} // namespace platform
