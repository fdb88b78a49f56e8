#include "grammar/course/ViewControllerNewSuperGrammarLang.h"

#include "app/DudoConfig.h"
#include "db/Database.h"

namespace {

const QString kLanguages = QStringLiteral("basesql_module_grammar_locale");

LanguageChooser::Look grammarLook()
{
    LanguageChooser::Look look;
    look.imagePrefix = QStringLiteral("image_module_grammar_localization_");
    look.colorPrefix = QStringLiteral("color_module_grammar_language_table_background_");
    look.background = QStringLiteral("color_module_grammar_system_background_app");
    look.text = QStringLiteral("color_module_grammar_system_text");
    look.closeImage = QStringLiteral("image_grammar_close");
    look.headerScroll = platform::SectionedList::ScrollPosition::Top;
    return look;
}

// A LIKE pattern for texts that begin with `prefix`, its wildcards taken literally.
QString startsWithPattern(const QString &prefix)
{
    QString escaped = prefix;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return escaped + QLatin1Char('%');
}

} // namespace

TableViewHeaderNewSuperGrammarLang::TableViewHeaderNewSuperGrammarLang(QWidget *parent) : LanguageHeaderCell(parent) {}

TableViewCellNewSuperGrammarLang::TableViewCellNewSuperGrammarLang(QWidget *parent) : LanguageRowCell(parent) {}

ViewControllerNewSuperGrammarLang::ViewControllerNewSuperGrammarLang(QWidget *parent)
    : LanguageChooser(grammarLook(), QStringLiteral("labeltop"), parent)
{
    labeltop = titleLabel();
}

void ViewControllerNewSuperGrammarLang::readLanguages()
{
    sborlang();
}

void ViewControllerNewSuperGrammarLang::sborlang()
{
    // The device's languages first: the rows whose platform identifier begins with the
    // device's language (its script too for Chinese), then the others, each part in
    // display order. Only languages in which the course has content are kept.
    const QStringList courseLanguages = mc->grammarlangs;
    const auto inCourse = [&courseLanguages](const QString &key) { return courseLanguages.contains(key); };
    const QString pattern = startsWithPattern(platformPrefixOf(mc->truelang));
    db::Connection languages = db::Connection::openResource(kLanguages);
    db::Query first = languages.query(QStringLiteral("SELECT * FROM [table_module_grammar_locale] "
                                                     "WHERE [key_ios] LIKE ? ESCAPE '\\' ORDER BY [sorting]"),
                                      {pattern});
    appendRows(first, inCourse);
    db::Query rest = languages.query(QStringLiteral("SELECT * FROM [table_module_grammar_locale] "
                                                    "WHERE [key_ios] NOT LIKE ? ESCAPE '\\' ORDER BY [sorting]"),
                                     {pattern});
    appendRows(rest, inCourse);
    languages.close();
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
