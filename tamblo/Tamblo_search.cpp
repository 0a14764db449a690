/*
 * Finds and replaces a pane's text with QTextDocument searches, where empty search text gives no
 * match and matchCase governs both the search and the check of a selection.
 */
#include "tamblo/Tamblo_search.h"

#include <QTextDocument>

namespace {

QTextDocument::FindFlags Flags(const TSearch& search) {
    return search.matchCase ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
}

}  // namespace

QTextCursor FindNext(const QTextDocument& document, const QTextCursor& from,
                     const TSearch& search) {
    if (search.text.isEmpty()) return QTextCursor();
    const QTextCursor found = document.find(search.text, from, Flags(search));
    if (!found.isNull()) return found;
    // This pass runs from the start through the whole text, so a lone match that from already
    // selects is found again.
    return document.find(search.text, 0, Flags(search));
}

bool SelectsMatch(const QTextCursor& cursor, const TSearch& search) {
    return !search.text.isEmpty() &&
           cursor.selectedText().compare(
               search.text, search.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

int ReplaceAll(QTextDocument& document, const TSearch& search, const QString& replacement) {
    if (search.text.isEmpty()) return 0;
    QTextCursor edit(&document);
    int replaced = 0;
    edit.beginEditBlock();
    // Each search goes on behind the text just inserted, so replacing "a" by "aa" comes to an end.
    for (QTextCursor found = document.find(search.text, edit, Flags(search)); !found.isNull();
         found = document.find(search.text, found, Flags(search))) {
        found.insertText(replacement);
        ++replaced;
    }
    edit.endEditBlock();
    return replaced;
}
