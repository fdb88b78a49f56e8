/*
 * Keeps one process-wide registry: a static hash from storyboard name to its initial identifier
 * and its factories keyed by identifier. The registration functions write to it. The lookups use
 * constFind, so they never add entries. instantiate calls a factory and tags the new controller
 * with its origin and with a callback that makes sibling screens of the same storyboard.
 */
#include "platform/Storyboard.h"

#include "platform/ViewController.h"

#include <QHash>

namespace platform {

namespace {

struct StoryboardEntry {
    QString initial;
    QHash<QString, Storyboard::Factory> screens;
};

QHash<QString, StoryboardEntry> &registry()
{
    static QHash<QString, StoryboardEntry> storyboards;
    return storyboards;
}

} // namespace

void Storyboard::registerScreen(const QString &name, const QString &identifier, Factory factory)
{
    if (name.isEmpty() || identifier.isEmpty() || !factory) {
        qWarning("Storyboard::registerScreen: a name, an identifier and a factory are needed");
        return;
    }
    // operator[] creates the storyboard entry on first use, which is what makes exists() true; an
    // identifier used again replaces its earlier factory.
    registry()[name].screens.insert(identifier, std::move(factory));
}

void Storyboard::setInitialScreen(const QString &name, const QString &identifier)
{
    if (name.isEmpty())
        return;
    // The identifier is stored unchecked, even empty or unregistered, and the entry is created
    // even so; an empty one makes instantiateInitial return null.
    registry()[name].initial = identifier;
}

bool Storyboard::exists(const QString &name)
{
    return registry().contains(name);
}

QStringList Storyboard::names()
{
    QStringList all = registry().keys();
    all.sort();
    return all;
}

QStringList Storyboard::identifiers(const QString &name)
{
    // constFind rather than operator[], so asking about an unknown name does not create an empty
    // storyboard.
    const auto it = registry().constFind(name);
    if (it == registry().constEnd())
        return {};
    QStringList ids = it->screens.keys();
    ids.sort();
    return ids;
}

QString Storyboard::initialIdentifier(const QString &name)
{
    const auto it = registry().constFind(name);
    return it == registry().constEnd() ? QString() : it->initial;
}

ViewController *Storyboard::instantiate(const QString &name, const QString &identifier)
{
    const auto board = registry().constFind(name);
    if (board == registry().constEnd())
        return nullptr;
    const auto screen = board->screens.constFind(identifier);
    if (screen == board->screens.constEnd())
        return nullptr;
    ViewController *vc = (*screen)();
    if (vc)
        vc->setStoryboardOrigin(name, identifier,
                                [name](const QString &other) { return Storyboard::instantiate(name, other); });
    return vc;
}

ViewController *Storyboard::instantiateInitial(const QString &name)
{
    const QString initial = initialIdentifier(name);
    return initial.isEmpty() ? nullptr : instantiate(name, initial);
}

void Storyboard::clear()
{
    registry().clear();
}

} // namespace platform
