/*
 * Configures the shared language chooser for the grammar course with the course's image and colour
 * names, its ChosenLanguages members, their settings keys and the message logged when a choice is
 * not saved. The chooser calls back into readLanguages, updateTitle and closeTapped.
 */
#include "grammar/course/ViewControllerNewSuperGrammarLang.h"

#include "app/DudoConfig.h"

ViewControllerNewSuperGrammarLang::ViewControllerNewSuperGrammarLang(QWidget *parent)
    : LanguageChooser({"image_module_grammar_localization_", "color_module_grammar_language_table_background_",
                       "color_module_grammar_system_background_app", "color_module_grammar_system_text",
                       "image_grammar_close", Scroll::Top},
                      {&ChosenLanguages::chosengrammarlangkey, &ChosenLanguages::chosengrammarlangstring,
                       QStringLiteral("chosengrammarlangkey"), QStringLiteral("chosengrammarlangstring"),
                       "Explanation language: the chosen language was not saved"},
                      QStringLiteral("labeltop"), parent)
{
}

QList<LanguageRow> ViewControllerNewSuperGrammarLang::readLanguages() const
{
    // The rows whose platform identifier begins with the device's language (its script
    // too for Chinese) first; only languages in which the course has content.
    return LanguageTable::explanationLanguages(mc->languages().truelang, mc->languages().grammarlangs);
}

void ViewControllerNewSuperGrammarLang::updateTitle()
{
    // The title comes from the grammar module's interface texts under key 700004 and is empty when
    // the key is missing.
    titleLabel()->setText(mc->texts().localization_grammar.value(QStringLiteral("700004"), QStringLiteral("")));
}

void ViewControllerNewSuperGrammarLang::back()
{
    // Closes without animation.
    dismissViewControllerAnimated(false);
}
