// The application as the probe drives it: the same start as the program, plus a
// driver that reads one step a line on standard input and answers "ok" (or "fail: ...")
// on standard output once the step's screen is shown:
//   home            the home screen is up
//   drill           the texts library, then the drill of its first chapter
//   close-drill     the drill and the library are closed: back on the home screen
//   course          the grammar button is tapped: the course list
//   page            the first theory page with a type01 exercise is open and loaded
//   exercise        its first type01 exercise is open
//   close-exercise  the exercise is closed: back on the page
//   close-course    the page and then the course are closed: back on the home screen
#include "app/AppDelegate.h"
#include "app/SceneDelegate.h"
#include "grammar/course/CourseCells.h"
#include "grammar/course/CourseWebView.h"
#include "grammar/course/ViewControllerNewSuperGrammar.h"
#include "main/reading/ViewController1_5.h"
#include "main/reading/ViewController2.h"
#include "platform/ControlButton.h"
#include "platform/Application.h"
#include "platform/SectionedList.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "resources/Storyboards.h"

#include <QAbstractButton>
#include <QApplication>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

void answer(const QString &text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

platform::ViewController *top()
{
    platform::Window *window = platform::Application::window();
    return window ? window->topViewController() : nullptr;
}

ViewControllerNewSuperGrammar *course()
{
    platform::Window *window = platform::Application::window();
    if (!window)
        return nullptr;
    for (platform::ViewController *vc = window->rootViewController(); vc; vc = vc->presentedViewController()) {
        if (auto *c = qobject_cast<ViewControllerNewSuperGrammar *>(vc))
            return c;
    }
    return nullptr;
}

// Answers "ok" once done() holds (checked every 20 ms), "fail" after 30 s.
void answerWhen(std::function<bool()> done, const QString &step)
{
    auto *timer = new QTimer(qApp);
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, done, step, waited] {
        if (done()) {
            timer->deleteLater();
            answer(QStringLiteral("ok"));
        } else if ((*waited += 20) > 30000) {
            timer->deleteLater();
            answer(QStringLiteral("fail: ") + step);
        }
    });
    timer->start(20);
}

const QRegularExpression kType01(QStringLiteral("type01://[^'\"\\s<>]+"));

// Opens leaves until one's page links a type01 exercise.
bool openPageWithExercise(ViewControllerNewSuperGrammar *vc)
{
    for (int s = 0; s < vc->numberOfSectionsInTableView(); ++s) {
        if (!vc->model().isOpen(s)) {
            if (auto *header = qobject_cast<TableViewHeaderNewSuperGrammar *>(vc->views().table->headerView(s)))
                header->button->click();
        }
        for (int r = 0; r < vc->numberOfRowsInSection(s); ++r) {
            auto *row = qobject_cast<CourseRowNewSuperGrammar *>(vc->views().table->cellAt(s, r));
            if (!row)
                continue;
            row->button2->click();
            if (!vc->isPageShown())
                continue; // a topic with subtopics opened below it
            if (kType01.match(vc->document()).hasMatch())
                return true;
            vc->backTapped();
        }
    }
    return false;
}

class Driver : public QObject {
public:
    Driver() : notifier_(STDIN_FILENO, QSocketNotifier::Read)
    {
        connect(&notifier_, &QSocketNotifier::activated, this, &Driver::readStep);
    }

private:
    void readStep()
    {
        char line[256];
        const ssize_t n = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (n <= 0) {
            notifier_.setEnabled(false);
            qApp->quit();
            return;
        }
        line[n] = '\0';
        run(QString::fromLatin1(line).trimmed());
    }

    void run(const QString &step)
    {
        if (step == QLatin1String("home")) {
            answerWhen([] { return top() && top()->isVisible(); }, step);
        } else if (step == QLatin1String("drill")) {
            auto *button = top() ? top()->findChild<QAbstractButton *>(QStringLiteral("b1")) : nullptr;
            if (!button)
                return answer(QStringLiteral("fail: no texts button"));
            button->click();
            answerWhen([] {
                if (auto *drill = qobject_cast<ViewController2 *>(top()))
                    return drill->isVisible();
                auto *library = qobject_cast<ViewController1_5 *>(top());
                if (!library || !library->isVisible())
                    return false;
                if (library->openSection() != 0) {
                    if (auto *header = qobject_cast<ViewController1_5TableViewHeader *>(library->views().table->headerView(0)))
                        library->presssheader(header->button);
                } else if (auto *cell = qobject_cast<ViewController1_5TableViewCell *>(library->views().table->cellAt(0, 0))) {
                    library->presscell(cell->button);
                }
                return false;
            }, step);
        } else if (step == QLatin1String("close-drill")) {
            platform::ViewController *home = platform::Application::window()->rootViewController();
            home->dismissViewControllerAnimated(false);
            answerWhen([home] { return top() == home; }, step);
        } else if (step == QLatin1String("course")) {
            auto *button = top() ? top()->findChild<QAbstractButton *>(QStringLiteral("b4")) : nullptr;
            if (!button)
                return answer(QStringLiteral("fail: no grammar button"));
            button->click();
            answerWhen([] { return course() && top() == course() && course()->isVisible(); }, step);
        } else if (step == QLatin1String("page")) {
            ViewControllerNewSuperGrammar *vc = course();
            if (!vc || !openPageWithExercise(vc))
                return answer(QStringLiteral("fail: no page with a type01 exercise"));
            auto loaded = std::make_shared<bool>(false);
            connect(vc->views().webview, &grammar::GrammarWebView::loadFinished, this, [loaded](bool) { *loaded = true; });
            answerWhen([loaded] { return *loaded; }, step);
        } else if (step == QLatin1String("exercise")) {
            ViewControllerNewSuperGrammar *vc = course();
            const auto link = vc ? kType01.match(vc->document()) : QRegularExpressionMatch();
            if (!link.hasMatch())
                return answer(QStringLiteral("fail: no exercise link"));
            vc->decidePolicyForNavigation(QUrl(link.captured(0)));
            answerWhen([vc] { return top() && top() != vc && top()->isVisible(); }, step);
        } else if (step == QLatin1String("close-exercise")) {
            ViewControllerNewSuperGrammar *vc = course();
            if (!vc || top() == vc)
                return answer(QStringLiteral("fail: no exercise shown"));
            top()->dismissViewControllerAnimated(false);
            answerWhen([vc] { return top() == vc; }, step);
        } else if (step == QLatin1String("close-course")) {
            ViewControllerNewSuperGrammar *vc = course();
            if (!vc)
                return answer(QStringLiteral("fail: no course shown"));
            if (vc->isPageShown())
                vc->backTapped();
            vc->backTapped();
            answerWhen([] { return !course(); }, step);
        } else {
            answer(QStringLiteral("fail: unknown step ") + step);
        }
    }

    QSocketNotifier notifier_;
};

void startDriver()
{
    new Driver;
}

} // namespace

int main(int argc, char **argv)
{
    resources::registerStoryboards();
    platform::ClassRegistry::registerClass<AppDelegate>();
    platform::ClassRegistry::registerClass<SceneDelegate>();
    qAddPreRoutine(startDriver); // once the application object exists
    return platform::applicationMain(argc, argv, QString::fromLatin1(AppDelegate::staticMetaObject.className()));
}
