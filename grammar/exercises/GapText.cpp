#include "grammar/exercises/GapText.h"

#include "grammar/exercises/TaskMarkup.h"

using platform::StyledText;
using platform::TextRange;

namespace grammar {

StyledText::Attributes GapText::plain() const
{
    return {{StyledText::FontKey, font_}, {StyledText::ColorKey, kColorText}};
}

StyledText::Attributes GapText::bold(const QString &color, const QString &key, int gap) const
{
    return {{StyledText::FontKey, boldfont_}, {StyledText::ColorKey, color}, {key, QString::number(gap)}};
}

void GapText::build(const QString &source, int answerable, const QFont &font, const QFont &boldfont,
                    const QStringList *hintWords)
{
    font_ = font;
    boldfont_ = boldfont;
    pressrange_ = {};
    gaps_ = 0;
    text_ = StyledText(source, plain());
    // Each search starts after the gap written last, so that a hint word holding "@"
    // can neither become a gap nor keep the loop going.
    qsizetype from = 0;
    for (auto match = markedPart().firstMatch(text_.text()); match.isValid();
         match = markedPart().firstMatch(text_.text(), from)) {
        const int n = gaps_++;
        const TextRange marked{match.start, match.length};
        if (n >= answerable) {
            // No row answers this gap: it shows, but cannot be selected.
            text_.replace(marked, StyledText(kOpenGap, plain()));
            from = match.start + kOpenGap.size();
            continue;
        }
        QString gap = kOpenGap;
        const QString word = hintWords ? hintWords->value(n) : QString();
        if (hintWords)
            gap += QStringLiteral(" (") + word + QStringLiteral(")");
        text_.replace(marked, StyledText(gap, plain()));
        text_.setAttributes(bold(kColorOpen, kTag, n), {match.start, kOpenGap.size()});
        if (hintWords && !word.isEmpty())
            text_.setAttributes({{StyledText::FontKey, boldfont_}, {StyledText::ColorKey, kColorText}, {kTagBold, QString::number(n)}},
                                {match.start + 5, word.size()});
        from = match.start + gap.size();
    }
}

std::optional<GapText::Hit> GapText::gapAt(qsizetype position) const
{
    if (position < 0 || position >= text_.length())
        return std::nullopt;
    TextRange range;
    const QVariant value = text_.attribute(kTag, position, &range);
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    const int gap = value.toString().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return Hit{gap, range};
}

std::optional<GapText::Hit> GapText::selection() const
{
    std::optional<Hit> found;
    text_.enumerateAttribute(kTag, [&](const QVariant &value, TextRange range) {
        if (text_.text().mid(range.location, range.length) != kSelectedGap)
            return true;
        found = Hit{value.toString().toInt(), range};
        return false;
    });
    return found;
}

std::optional<int> GapText::selectedGap() const
{
    if (const auto s = selection())
        return s->gap;
    return std::nullopt;
}

bool GapText::press(const Hit &hit)
{
    TextRange target = hit.range;
    if (const auto selected = selection()) {
        // Back to "___": the closing bracket first, then the opening one.
        text_.remove({selected->range.end() - 1, 1});
        text_.remove({selected->range.location, 1});
        if (selected->range.location == target.location) {
            pressrange_ = {target.location, target.length - 2};
            return false;
        }
        if (selected->range.location < target.location)
            target.location -= 2;
    }
    text_.replace(target, StyledText(kSelectedGap, bold(kColorOpen, kTag, hit.gap)));
    pressrange_ = {target.location, target.length + 2};
    return true;
}

void GapText::answerRight(const QString &answer)
{
    const auto selected = selection();
    if (!selected)
        return;
    text_.replace(selected->range, StyledText(answer, bold(kColorRight, kTagTrue, selected->gap)));
}

void GapText::answerWrong(const QString &typed, const QString &answer)
{
    const auto selected = selection();
    if (!selected)
        return;
    const qsizetype t = typed.size();
    StyledText shown(typed + QStringLiteral(" (") + answer + QStringLiteral(")"), plain());
    shown.setAttributes(bold(kColorWrong, kTagFalse, selected->gap), {0, t});
    shown.setAttributes(bold(kColorRight, kTagTrue, selected->gap), {t + 2, answer.size()});
    text_.replace(selected->range, shown);
}

void GapText::restyle(const QFont &font, const QFont &boldfont)
{
    font_ = font;
    boldfont_ = boldfont;
    text_.addAttributes(plain(), {0, text_.length()});
    const auto pass = [this](const QString &key, const QString &color) {
        for (const auto &[range, value] : text_.runsOf(key)) {
            StyledText::Attributes look{{StyledText::FontKey, boldfont_}};
            if (!color.isEmpty())
                look.insert(StyledText::ColorKey, color);
            text_.addAttributes(look, range);
        }
    };
    pass(kTag, kColorOpen);
    pass(kTagTrue, kColorRight);
    pass(kTagFalse, kColorWrong);
    pass(kTagBold, QString()); // bold, in the plain text colour
}

} // namespace grammar
