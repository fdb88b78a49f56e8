#pragma once

#include "platform/StyledText.h"

#include <QByteArray>

namespace platform {

// A styled text made from an HTML document, as a reader sees it: its words and the
// spaces between them (runs of white space in the source shown as one space, as HTML
// shows them), a line break ("\n") between paragraphs, list items and headings and for
// every <br>, and each paragraph's alignment (AlignmentKey). Fonts, colours and other
// character looks of the HTML are not kept: the screens give the text their own.
// Scripts, styles and the document head show nothing.
//
// The bytes are read as UTF-8.
StyledText importHtml(const QByteArray &utf8Html);

} // namespace platform
