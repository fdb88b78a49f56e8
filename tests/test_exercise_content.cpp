// The exercise content of the built bundle: every type 01 exercise that the course's
// assets name can be loaded and done. Each link has tasks with exactly one gap, a right
// answer among three or four distinct options, and a help row whose every interface
// language shows a text (a translation, or English with its note cut out).

#include "app/DudoConfig.h"
#include "db/Database.h"
#include "grammar/exercises/TaskMarkup.h"
#include "platform/Bundle.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QtTest>

namespace {

struct Link {
    QString base;
    QString table;
    QString exercise;
};

QList<Link> type01Links()
{
    QList<Link> links;
    db::Connection assets = db::Connection::openResource(QStringLiteral("basesql_module_grammar_assets"));
    db::Query rows = assets.query(QStringLiteral("SELECT base_exercise, [table], exercise FROM "
                                                 "table_module_grammar_assets_exercises WHERE key_lang = 'type01'"));
    while (rows.next())
        links.append({rows.text(0), rows.text(1), rows.text(2)});
    return links;
}

QStringList interfaceLanguages()
{
    // languages.yaml: "interface: [en, ar, ...]" over one or more lines.
    QFile file(testenv::sourceDir() + QStringLiteral("/content/languages.yaml"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("interface: ["));
    const qsizetype end = text.indexOf(QLatin1Char(']'), start);
    QStringList codes;
    for (const QString &code : text.mid(start + 12, end - start - 12).split(QLatin1Char(',')))
        codes.append(code.trimmed());
    return codes;
}

} // namespace

class ExerciseContentTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        platform::Bundle::setRoot(testenv::builtBundle());
        DudoConfig::resetSharedForTesting();
    }
    void cleanupTestCase()
    {
        DudoConfig::resetSharedForTesting();
        platform::Bundle::setRoot(QString());
    }

    void type01Exercises()
    {
        testenv::DataFolder data;
        DudoConfig *mc = DudoConfig::saved();
        const QList<Link> links = type01Links();
        QVERIFY2(links.size() >= 4, "the course links at least four exercises of type 01");
        const QStringList languages = interfaceLanguages();
        QVERIFY(languages.contains(QStringLiteral("ru")));

        int threeOptions = 0;
        int fourOptions = 0;
        for (const Link &link : links) {
            const QString where = link.base + QLatin1Char('/') + link.table + QLatin1Char('/') + link.exercise;
            db::Connection exercise = db::Connection::openResource(link.base);
            QVERIFY2(exercise.isOpen(), qPrintable(where));
            db::Query rows = exercise.query(QStringLiteral("SELECT * FROM [") + link.table
                                                + QStringLiteral("] WHERE open_grammar_link = ?"),
                                            {link.exercise});
            int tasks = 0;
            while (rows.next()) {
                ++tasks;
                const QString en = mc->Decrypt(rows.text(QStringLiteral("en")));
                const QString right = mc->Decrypt(rows.text(QStringLiteral("answer_00")));
                QStringList options;
                for (const char *column : {"answer_01", "answer_02", "answer_03", "answer_04"}) {
                    const QString option = mc->Decrypt(rows.text(QString::fromLatin1(column)));
                    if (!option.contains(grammar::kUntranslatedMarker))
                        options.append(option);
                }
                const QString task = where + QStringLiteral(": ") + en;
                QCOMPARE(grammar::markedPart().matches(en).size(), 1);
                QVERIFY2(grammar::markedPart().firstMatch(en).captured(1) == right, qPrintable(task));
                QVERIFY2(options.count(right) == 1, qPrintable(task));
                QVERIFY2(options.removeDuplicates() == 0, qPrintable(task));
                QVERIFY2(!options.contains(QString()), qPrintable(task));
                QVERIFY2(grammar::withOpenGaps(en).contains(grammar::kOpenGap), qPrintable(task));
                (options.size() == 3 ? threeOptions : fourOptions)++;
                QVERIFY(options.size() == 3 || options.size() == 4);
            }
            QVERIFY2(tasks >= 10, qPrintable(where));

            db::Query help = exercise.query(QStringLiteral("SELECT * FROM [") + link.table
                                                + QStringLiteral("_localization] WHERE open_grammar_link = ?"),
                                            {link.exercise});
            QVERIFY2(help.next(), qPrintable(where));
            const QString english = mc->Decrypt(help.text(QStringLiteral("en")));
            QVERIFY2(english.contains(grammar::kUntranslatedMarker), qPrintable(where)); // a note to cut
            const QString shown = grammar::cutMarkedStretch(english);
            QVERIFY2(!shown.contains(grammar::kUntranslatedMarker), qPrintable(where));
            QVERIFY2(!mc->Decrypt(help.text(QStringLiteral("ru"))).contains(grammar::kUntranslatedMarker),
                     qPrintable(where));
            for (const QString &language : languages) {
                QVERIFY2(help.hasColumn(language), qPrintable(where + QLatin1Char(' ') + language));
                const QString cell = mc->Decrypt(help.text(language));
                QVERIFY2(!cell.isEmpty(), qPrintable(where + QLatin1Char(' ') + language));
            }
        }
        QVERIFY(threeOptions > 0);
        QVERIFY(fourOptions > 0);
    }
};

QTEST_MAIN(ExerciseContentTest)
#include "test_exercise_content.moc"
