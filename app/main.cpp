#include "app/AppDelegate.h"
#include "app/SceneDelegate.h"
#include "platform/Application.h"
#include "resources/Storyboards.h"

int main(int argc, char **argv)
{
    resources::registerStoryboards();
    platform::ClassRegistry::registerClass<AppDelegate>();
    platform::ClassRegistry::registerClass<SceneDelegate>();
    return platform::applicationMain(argc, argv, QString::fromLatin1(AppDelegate::staticMetaObject.className()));
}
