/*
 * Lists grapheme boundaries with Qt's finder, and derives both the count and the cut from that
 * list.
 */
#include "server/grafeme.h"

#include <QTextBoundaryFinder>

QList<qsizetype> Grafeme::limite(const QString &text)
{
    QList<qsizetype> rezultat;
    if (text.isEmpty()) {
        rezultat << 0;
        return rezultat;
    }
    QTextBoundaryFinder cautator(QTextBoundaryFinder::Grapheme, text);
    // The finder returns -1 past the end, which stops the loop.
    for (qsizetype p = 0; p >= 0; p = cautator.toNextBoundary())
        rezultat << p;
    return rezultat;
}

qsizetype Grafeme::numar(const QString &text)
{
    // Boundaries outnumber characters by one: empty text gives [0], hence 0.
    return limite(text).size() - 1;
}

QString Grafeme::primele(const QString &text, qsizetype n)
{
    const QList<qsizetype> l = limite(text);
    if (n >= l.size() - 1)
        return text;
    // A negative `n` counts as 0 and gives empty text.
    return text.left(l.at(qMax<qsizetype>(n, 0)));
}
