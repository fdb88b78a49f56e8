/*
 * Adds a title, an author and a help line per gap to the typed gap text. readGapRow collects a
 * hint word and a help line for every gap, and takes the title and author from the text row.
 * finishLoad puts the title and author above the text view before the base finishes loading.
 * label3 shows the help line of the selected gap and is hidden once every gap is answered.
 */
#include "grammar/exercises/ViewControllerNewSuperGrammarType10.h"

#include "platform/Fonts.h"

#include <QVBoxLayout>

void ViewControllerNewSuperGrammarType10::buildTaskArea(QVBoxLayout *area)
{
    // Each label gets its own system font size here: 18 bold for the title, 14 for the author, 15
    // for the help line.
    const auto makeLabel = [this](const QString &name, int size, bool bold) {
        platform::Label *label = makeTaskLabel(name);
        label->setFont(platform::Fonts::systemFont(size, bold));
        return label;
    };
    label1 = makeLabel(QStringLiteral("label1"), 18, true);
    label2 = makeLabel(QStringLiteral("label2"), 14, false);
    label3 = makeLabel(QStringLiteral("label3"), 15, false);
    // The minimum height keeps the help line's space when its text is empty, so the area below
    // does not jump.
    label3->setMinimumHeight(20);
    area->addSpacing(4);
    area->addWidget(label3);
    // label3 is added before the base builds its area, so the help line stands above it.
    TypedGapTextScreen::buildTaskArea(area);
}

void ViewControllerNewSuperGrammarType10::resetGapTasks()
{
    word0.clear();
    help0.clear();
    autor0.clear();
    title0.clear();
}

void ViewControllerNewSuperGrammarType10::readGapRow(const GrammarTaskRow &row, bool textRow)
{
    if (textRow) {
        // Only the text row sets the title and author; if there are several text rows, the last
        // one wins.
        autor0 = row.text(QStringLiteral("autor_00"));
        title0 = row.text(QStringLiteral("title_00"));
    }
    word0.append(row.text(QStringLiteral("word_00")));
    help0.append(row.text(QStringLiteral("help_00")));
}

void ViewControllerNewSuperGrammarType10::finishLoad()
{
    // Title and author stand above the text.
    if (auto *body = qobject_cast<QVBoxLayout *>(finaltextview->parentWidget()->layout())) {
        const int at = body->indexOf(finaltextview);
        body->insertWidget(at, label1);
        // at + 1 puts the author after the title, and both come before the text view.
        body->insertWidget(at + 1, label2);
    }
    label1->setText(title0);
    label2->setText(autor0);
    label3->setText(QStringLiteral(""));
    // The base finishes loading last, after the labels are in place.
    TypedGapTextScreen::finishLoad();
}

void ViewControllerNewSuperGrammarType10::allGapsAnswered()
{
    label3->hide();
    TypedGapTextScreen::allGapsAnswered();
}
