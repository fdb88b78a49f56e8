#pragma once

#include <QUrl>

#include <functional>

namespace platform {

// Links that leave the application: web addresses go to the system browser, a mail
// to the learner's mail client. Everything goes through the desktop's own opener
// (QDesktopServices), which starts the handler without a shell.
namespace ExternalLinks {

// True for an absolute http or https address with a host.
bool isWebAddress(const QUrl &url);

// Opens a web address in the system browser. Any other link (file:, javascript:, a
// relative or malformed address) is refused: nothing opens and the answer is false.
bool open(const QUrl &url);

// Hands any link to the desktop (the mail composer uses it for mailto:). False when
// the desktop could not open it.
bool openWithDesktop(const QUrl &url);

// Tests: every link handed to the desktop goes to `opener` instead, whose answer is
// returned; an empty function restores the desktop.
void setOpenerForTesting(std::function<bool(const QUrl &)> opener);

} // namespace ExternalLinks

} // namespace platform
