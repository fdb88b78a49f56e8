#pragma once

#include <QtGlobal>

#include <functional>

class QObject;

namespace home {

struct HomeOutlets;

// The module views hidden before the screen appears, for their entrance to push them
// in.
void hideModules(const HomeOutlets &views);

// The entrance of the module views, each pushed in from its side, with the settings
// panel and its rows hidden.
void pushInModules(const HomeOutlets &views);

// The settings panel opening over the module views and closing again. Opening shows
// the panel and pushes its rows in while the module views are pushed out; closing
// pushes the rows out, brings the module views back with `showModules` and hides the
// panel half a second later, unless it was opened again meanwhile.
class SettingsPanelAnimation {
public:
    // Opens a closed panel, closes an open one; `context` bounds the deferred hide.
    void toggle(QObject *context, const HomeOutlets &views, const std::function<void()> &showModules);

private:
    // Counts the openings: the deferred hide of a close leaves a panel that was
    // opened again meanwhile alone.
    quint64 openings_ = 0;
};

} // namespace home
