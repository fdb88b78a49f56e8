#pragma once

#include <QString>
#include <QStringList>

#include <yaml-cpp/yaml.h>

#include <initializer_list>
#include <stdexcept>

namespace contentc {

// A refusal of the content: where it is and what is wrong. Printed as
// "FILE:LINE: message".
class ContentError : public std::runtime_error {
public:
    ContentError(QString file, int line, QString message);

    const QString &file() const { return file_; }
    int line() const { return line_; }
    const QString &message() const { return message_; }
    QString text() const;

private:
    QString file_;
    int line_;
    QString message_;
};

// One YAML source under content/, loaded whole, with helpers that read its nodes
// strictly and refuse anything unexpected with the node's line.
class SourceFile {
public:
    // path: the file on disk; shownPath: how errors name it.
    SourceFile(const QString &path, const QString &shownPath);

    const YAML::Node &root() const { return root_; }
    const QString &shownPath() const { return shownPath_; }

    [[noreturn]] void fail(const YAML::Node &at, const QString &message) const;
    [[noreturn]] void failAtLine(int line, const QString &message) const;
    static int lineOf(const YAML::Node &node); // 1-based; 1 when unknown

    // A mapping whose keys are plain distinct scalars; `what` names it in errors.
    void requireMapping(const YAML::Node &node, const QString &what) const;
    // requireMapping, and every key is one of `allowed`.
    void requireKeys(const YAML::Node &node, const QString &what,
                     std::initializer_list<const char *> allowed) const;
    void requireSequence(const YAML::Node &node, const QString &what) const;

    // The text of a scalar node; refuses null, sequences and mappings.
    QString text(const YAML::Node &node, const QString &what) const;
    // The text under `key` of a mapping; an empty value is refused at the key's line,
    // a missing key at the mapping's.
    QString textAt(const YAML::Node &map, const char *key, const QString &what) const;
    // "true" or "false"; an absent node gives `fallback`.
    bool flag(const YAML::Node &node, const QString &what, bool fallback) const;

private:
    QString shownPath_;
    YAML::Node root_;
};

// ^[a-z0-9_]+$: the names that may appear in SQL text, links and file names.
bool isIdentifier(const QString &s);

} // namespace contentc
