#pragma once

#include "platform/Application.h"
#include "platform/Window.h"

#include <QPointer>

// The scene's delegate. The window and its first screen come from the storyboard of
// the scene configuration, so every callback is empty; `window` is filled by the
// framework and not used here.
class SceneDelegate : public platform::WindowSceneDelegate {
    Q_OBJECT
    Q_PROPERTY(platform::Window *window READ window WRITE setWindow)

public:
    explicit SceneDelegate(QObject *parent = nullptr);

    platform::Window *window() const override;
    void setWindow(platform::Window *window) override;

    void sceneWillConnect(platform::Window *scene, const platform::SceneConfiguration &configuration) override;
    void sceneDidDisconnect(platform::Window *scene) override;
    void sceneDidBecomeActive(platform::Window *scene) override;
    void sceneWillResignActive(platform::Window *scene) override;
    void sceneWillEnterForeground(platform::Window *scene) override;
    void sceneDidEnterBackground(platform::Window *scene) override;

private:
    QPointer<platform::Window> window_;
};
