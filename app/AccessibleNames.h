#pragma once

#include <QString>

class QWidget;

// The names screen readers get for the application's icon-only controls, from the
// interface-text tables in the interface language: the grammar module's table for the
// grammar storyboard's screens, the main module's for the others.
namespace accessiblenames {

// Registers the namer with platform::Accessibility (once).
void install();
// The name of an icon-only control, or an empty string when it has none here.
QString nameOf(const QWidget *control);

} // namespace accessiblenames
