#include "app/SceneDelegate.h"

SceneDelegate::SceneDelegate(QObject *parent) : platform::WindowSceneDelegate(parent) {}

platform::Window *SceneDelegate::window() const
{
    return window_;
}

void SceneDelegate::setWindow(platform::Window *window)
{
    window_ = window;
}

void SceneDelegate::sceneWillConnect(platform::Window *, const platform::SceneConfiguration &) {}
void SceneDelegate::sceneDidDisconnect(platform::Window *) {}
void SceneDelegate::sceneDidBecomeActive(platform::Window *) {}
void SceneDelegate::sceneWillResignActive(platform::Window *) {}
void SceneDelegate::sceneWillEnterForeground(platform::Window *) {}
void SceneDelegate::sceneDidEnterBackground(platform::Window *) {}
