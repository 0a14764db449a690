// Searching a pane's text for what the find bar holds, and replacing it.
#pragma once

#include <QString>
#include <QTextCursor>

class QTextDocument;

struct TSearch {
    QString text;  // one line; nothing is found while it is empty
    bool matchCase = false;
};

// The first match after from's selection, or from its position; after the end of the text the
// search goes on from its start. A null cursor when the text holds no match.
QTextCursor FindNext(const QTextDocument& document, const QTextCursor& from, const TSearch& search);
// Whether cursor's selection is a match, as Replace wants before it replaces.
bool SelectsMatch(const QTextCursor& cursor, const TSearch& search);
// Replaces every match as one edit, which one undo takes back; the number replaced.
int ReplaceAll(QTextDocument& document, const TSearch& search, const QString& replacement);
