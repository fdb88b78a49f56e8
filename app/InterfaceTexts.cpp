#include "app/InterfaceTexts.h"

#include "app/ContentCipher.h"

#include "db/Database.h"

namespace {

const QString kUntranslated = QStringLiteral("$*$*$*$*");

} // namespace

TextDictionary InterfaceTextTable::read(const QString &base, const QString &table, const QString &language,
                                        Cells cells, const ContentCipher &cipher)
{
    TextDictionary texts;
    // A table name cannot be bound as a parameter; only a plain identifier may stand
    // in the statement.
    if (!db::isSafeIdentifier(table))
        return texts;
    db::Connection connection = db::Connection::openResource(base);
    db::Query rows = connection.query(QStringLiteral("SELECT * FROM [") + table
                                      + QStringLiteral("] ORDER BY [open_key_localization]"));
    // A column the table lacks, or no chosen language at all, reads as no text.
    const int keyColumn = rows.columnIndex(QStringLiteral("open_key_localization"));
    const int enColumn = rows.columnIndex(QStringLiteral("en"));
    const int chosenColumn = language.isNull() ? -1 : rows.columnIndex(language);
    while (rows.next()) {
        const QString key = rows.text(keyColumn);
        if (key.isEmpty())
            continue;
        const QString cell = rows.text(chosenColumn);
        QString text;
        if (cells == Cells::Encrypted) {
            text = cipher.Decrypt(cell);
            // Only an empty or marked translation falls back to English; one that is
            // not UTF-8 stays no text.
            if (!text.isNull() && (text.isEmpty() || text.contains(kUntranslated)))
                text = cipher.Decrypt(rows.text(enColumn));
        } else if (!cell.isEmpty()) {
            text = cell;
        } else {
            // The English cell of a plain table is stored plain, for the readers who
            // chose English; a fallback decrypts it and takes it as it stands when it
            // is not ciphertext, so the English text shows either way.
            const QString english = rows.text(enColumn);
            text = cipher.Decrypt(english);
            if (!text.isNull() && text.isEmpty())
                text = english;
        }
        // A text that is not UTF-8 cannot be shown: it reads as the empty string.
        texts.insert(key, text.isNull() ? QStringLiteral("") : text);
    }
    return texts;
}
