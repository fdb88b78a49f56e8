#include "platform/HtmlImport.h"

#include <QTextBlock>
#include <QTextDocument>

namespace platform {

StyledText importHtml(const QByteArray &utf8Html)
{
    QTextDocument document;
    document.setHtml(QString::fromUtf8(utf8Html));

    // Paragraphs with their alignment; empty ones at the very start and end show
    // nothing and are left out.
    QList<QPair<QString, StyledText::Attributes>> paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString paragraph = block.text();
        // A <br> inside a paragraph is a line separator in the document.
        paragraph.replace(QChar::LineSeparator, QLatin1Char('\n'));
        paragraph.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        StyledText::Attributes attributes;
        const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (alignment != 0 && alignment != Qt::AlignLeft && alignment != Qt::AlignLeading)
            attributes.insert(StyledText::AlignmentKey, int(alignment));
        paragraphs.append({paragraph, attributes});
    }
    while (!paragraphs.isEmpty() && paragraphs.first().first.isEmpty())
        paragraphs.removeFirst();
    while (!paragraphs.isEmpty() && paragraphs.last().first.isEmpty())
        paragraphs.removeLast();

    QString text;
    QList<QPair<qsizetype, StyledText::Attributes>> runs;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        QString paragraph = paragraphs[i].first;
        if (i + 1 < paragraphs.size())
            paragraph += QLatin1Char('\n'); // the break belongs to the paragraph it ends
        text += paragraph;
        runs.append(qMakePair(paragraph.size(), paragraphs[i].second));
    }
    return StyledText::fromRuns(text, runs);
}

} // namespace platform
