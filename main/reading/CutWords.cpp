#include "main/reading/CutWords.h"

namespace reading {

void CutWords::addGroup(const QStringList &answers)
{
    if (answers.size() < 2 || answers[0].isEmpty() || answers[1].isEmpty())
        return;
    for (int c = 0; c < 5; ++c)
        columns[size_t(c)].append(c < answers.size() ? answers[c] : QString(""));
    // The group's words join the list last column first, each once.
    for (int c = 4; c >= 0; --c) {
        const QString word = c < answers.size() ? answers[c] : QString();
        if (!word.isEmpty() && !all.contains(word))
            all.append(word);
    }
}

} // namespace reading
