#pragma once

#include <QSet>
#include <QString>

// Records read from a large file repeat a few texts (figure labels, targets, campaign names,
// account ids) thousands of times. One reading keeps one copy of each and has every record share
// it, so that what is held stays a small multiple of the file instead of a copy per record.
class TexteComune
{
public:
    // The kept copy equal to `text`, which becomes the kept one the first time.
    void comun(QString &text)
    {
        auto gasit = m_texte.constFind(text);
        if (gasit == m_texte.cend())
            gasit = m_texte.insert(text);
        text = *gasit;
    }

private:
    QSet<QString> m_texte;
};
