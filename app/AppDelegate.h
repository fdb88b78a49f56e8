#pragma once

#include "platform/Application.h"

// The application's delegate: starts the crash reporter and the advertising client
// at launch and names the scene configuration. It keeps no state.
class AppDelegate : public platform::ApplicationDelegate {
    Q_OBJECT

public:
    explicit AppDelegate(QObject *parent = nullptr);

    bool didFinishLaunching() override;
    platform::SceneConfiguration configurationForConnectingScene(const QString &role) override;
    void didDiscardSceneSessions(const QStringList &sessionIdentifiers) override;
};
