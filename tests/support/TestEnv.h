#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

namespace testenv {

// A fresh, empty data folder for the learner's files: points XDG_DATA_HOME at a
// temporary folder for as long as the object lives. No test touches real data.
class DataFolder {
public:
    DataFolder();
    ~DataFolder();
    QString path() const; // the application's documents folder inside it

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

// The bundle built from content/ by the build (the same one the program uses).
QString builtBundle();
// A fresh folder to build fixture bundles in.
QString sourceDir();
// Copies the folder `from` with everything below it to `to` (made where missing).
void copyTree(const QString &from, const QString &to);

} // namespace testenv

namespace testenv {

// A bundle folder built by a test: property lists, databases, and encrypted texts
// under a fixed test key. Points platform::Bundle at itself while it lives.
class FixtureBundle {
public:
    FixtureBundle();
    ~FixtureBundle();
    QString path() const;

    void addPlist(const QString &name, const QVariantMap &dictionary);
    // Creates name.db and runs the statements in it.
    void addDatabase(const QString &name, const QString &sql);
    // settings_main_app with the test key and vector.
    void addMainSettings();

    static QByteArray key();
    static QByteArray iv();
    // Base64 of the text encrypted under the test key and vector.
    static QString encrypt(const QString &plain);
    // The text quoted as an SQL literal.
    static QString sql(const QString &text);

private:
    QTemporaryDir dir_;
};

} // namespace testenv
