#pragma once

// For the targets whose texts carry fonts: a GUI application object, offscreen.

#include "FuzzInput.h"

#include <QGuiApplication>

namespace fuzzinput {

inline void startGui(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> app(new QGuiApplication(*argc, *argv));
}

} // namespace fuzzinput
