#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

class ViewController;

// The storyboards: one registry from (storyboard name, identifier) to a function
// that makes the screen. A storyboard exists once a screen or an initial screen has
// been registered under its name.
class Storyboard {
public:
    using Factory = std::function<ViewController *()>;

    // Registers (or replaces) the screen made under name/identifier.
    static void registerScreen(const QString &name, const QString &identifier, Factory factory);
    template <class T>
    static void registerScreen(const QString &name, const QString &identifier)
    {
        registerScreen(name, identifier, [] { return new T(); });
    }
    static void setInitialScreen(const QString &name, const QString &identifier);

    static bool exists(const QString &name);
    // The names of every storyboard, sorted.
    static QStringList names();
    static QStringList identifiers(const QString &name);
    static QString initialIdentifier(const QString &name);

    // A new, not yet loaded screen that knows its storyboard name and identifier, or
    // null when the storyboard or the identifier is unknown (or the factory made
    // nothing). The caller owns it.
    static ViewController *instantiate(const QString &name, const QString &identifier);
    // The storyboard's initial screen, or null when it has none.
    static ViewController *instantiateInitial(const QString &name);

    // Forgets every storyboard (tests).
    static void clear();
};

} // namespace platform
