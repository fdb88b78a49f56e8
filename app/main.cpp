#include "app/AppDelegate.h"
#include "app/SceneDelegate.h"
#include "grammar/course/GrammarStoryboard.h"
#include "platform/Application.h"
#include "resources/Storyboards.h"

int main(int argc, char **argv)
{
    grammar::registerWebSchemes();
    resources::registerStoryboards();
    platform::ClassRegistry::registerClass<AppDelegate>();
    platform::ClassRegistry::registerClass<SceneDelegate>();
    return platform::applicationMain(argc, argv, QString::fromLatin1(AppDelegate::staticMetaObject.className()));
}
