#include "grammar/course/ViewControllerNewSuperGrammarLang.h"

#include "app/DudoConfig.h"

ViewControllerNewSuperGrammarLang::ViewControllerNewSuperGrammarLang(QWidget *parent)
    : LanguageChooser({"image_module_grammar_localization_", "color_module_grammar_language_table_background_",
                       "color_module_grammar_system_background_app", "color_module_grammar_system_text",
                       "image_grammar_close", Scroll::Top}, QStringLiteral("labeltop"), parent)
{
    labeltop = titleLabel();
}

QList<LanguageRow> ViewControllerNewSuperGrammarLang::readLanguages() const
{
    // The rows whose platform identifier begins with the device's language (its script
    // too for Chinese) first; only languages in which the course has content.
    return LanguageTable::explanationLanguages(mc->truelang, mc->grammarlangs);
}

QString ViewControllerNewSuperGrammarLang::chosenKey() const
{
    return mc ? mc->chosengrammarlangkey : QString();
}

void ViewControllerNewSuperGrammarLang::choose(const QString &key, const QString &loc)
{
    mc->chosengrammarlangkey = key;
    mc->chosengrammarlangstring = loc;
    mc->setSetting(QStringLiteral("chosengrammarlangkey"), mc->chosengrammarlangkey);
    mc->setSetting(QStringLiteral("chosengrammarlangstring"), mc->chosengrammarlangstring);
    // The choice holds for this session even when the file cannot be written.
    if (!mc->saveSettings())
        qWarning("Explanation language: the chosen language was not saved");
}

void ViewControllerNewSuperGrammarLang::updateTitle()
{
    labeltop->setText(mc->localization_grammar.value(QStringLiteral("700004"), QStringLiteral("")));
}

void ViewControllerNewSuperGrammarLang::back()
{
    dismissViewControllerAnimated(false);
}
