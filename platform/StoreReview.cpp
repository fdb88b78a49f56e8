/*
 * Shows a rating prompt of its own at most once per process, with counters that tests read. All
 * state lives in one function-local static ReviewState shared by every function here.
 * requestReview counts each call, counts the first call as a prompt even while suppressed, and
 * only then builds the dialog with makePrompt and opens it. The dialog deletes itself when closed,
 * and its QPointer then reads null, so activePrompt gives null once the prompt is gone.
 */
#include "platform/StoreReview.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace platform {

namespace {

struct ReviewState {
    int requests = 0;
    int prompts = 0;
    bool suppressed = false;
    QPointer<QDialog> dialog;
};

ReviewState &state()
{
    static ReviewState s;
    return s;
}

const QString kEmptyStar = QStringLiteral("\u2606");
const QString kFullStar = QStringLiteral("\u2605");

QDialog *makePrompt(QWidget *parent)
{
    auto *dialog = new QDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("storeReviewPrompt"));
    dialog->setWindowTitle(QStringLiteral(APPLICATION_DISPLAY_NAME));
    // With a parent the prompt blocks only that window; without one (no active window) it blocks
    // the whole application.
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);

    auto *layout = new QVBoxLayout(dialog);
    auto *title = new QLabel(QStringLiteral("Enjoying " APPLICATION_DISPLAY_NAME "?"), dialog);
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *message = new QLabel(QStringLiteral("Tap a star to rate it."), dialog);
    message->setTextFormat(Qt::PlainText);
    message->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addWidget(message);

    auto *stars = new QHBoxLayout();
    stars->addStretch();
    auto *group = new QButtonGroup(dialog);
    for (int i = 1; i <= 5; ++i) {
        auto *star = new QPushButton(kEmptyStar, dialog);
        star->setObjectName(QStringLiteral("star%1").arg(i));
        star->setFlat(true);
        // Gives "1 star", then "2 stars" up to "5 stars", so a screen reader never says "1 stars".
        star->setAccessibleName(QStringLiteral("%1 star%2").arg(i).arg(i == 1 ? QString() : QStringLiteral("s")));
        QFont big = star->font();
        big.setPixelSize(28);
        star->setFont(big);
        // Star-sized, so that five fit a phone-wide window.
        star->setFixedSize(44, 44);
        // The button id is the star's rating, 1 to 5, which idClicked hands to the lambda below.
        group->addButton(star, i);
        stars->addWidget(star);
    }
    stars->addStretch();
    layout->addLayout(stars);

    auto *close = new QPushButton(QStringLiteral("Not Now"), dialog);
    close->setObjectName(QStringLiteral("notNow"));
    layout->addWidget(close, 0, Qt::AlignCenter);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);

    // A rating stays in the prompt: the stars fill, and the prompt thanks and closes.
    QObject::connect(group, &QButtonGroup::idClicked, dialog, [group, message, close](int rating) {
        // A click on star 3 fills stars 1 to 3 and empties 4 and 5, so a second click can lower
        // the shown rating.
        for (int i = 1; i <= 5; ++i)
            group->button(i)->setText(i <= rating ? kFullStar : kEmptyStar);
        message->setText(QStringLiteral("Thank you!"));
        close->setText(QStringLiteral("Done"));
    });
    return dialog;
}

} // namespace

void StoreReview::requestReview(QWidget *inWindow)
{
    ReviewState &s = state();
    ++s.requests;
    if (s.prompts > 0)
        return; // once per run
    // Counted before the suppression check, so a suppressed first request still uses up the run's
    // one prompt and later requests return above.
    ++s.prompts;
    if (s.suppressed)
        return;
    // The prompt hangs off the top-level window that holds inWindow, or else the active window,
    // which may be null.
    QWidget *parent = inWindow ? inWindow->window() : QApplication::activeWindow();
    s.dialog = makePrompt(parent);
    s.dialog->open();
}

int StoreReview::requestCount()
{
    return state().requests;
}

int StoreReview::promptCount()
{
    return state().prompts;
}

void StoreReview::setPromptSuppressedForTesting(bool suppressed)
{
    state().suppressed = suppressed;
}

QDialog *StoreReview::activePrompt()
{
    return state().dialog;
}

void StoreReview::resetForTesting()
{
    ReviewState &s = state();
    if (s.dialog)
        s.dialog->close();
    // close() schedules the open prompt's deletion through WA_DeleteOnClose; then the counters,
    // the flag and the pointer all return to their defaults.
    s = ReviewState();
}

} // namespace platform
