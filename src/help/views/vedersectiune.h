#pragma once

#include "help/ghidajutor.h"

#include <QTextBrowser>
#include <QWidget>

class QLabel;

// The blocks of one section as one selectable text, built from our own reading of their inline
// markup (never handed over as HTML). It is as tall as its text, so the page scrolls, not it.
class TextSectiuneAjutor : public QTextBrowser
{
    Q_OBJECT

public:
    TextSectiuneAjutor(const QList<GhidAjutor::Bloc> &blocuri, const QString &evidentiat, QWidget *parinte = nullptr);

protected:
    // The text is never taller than shown: the wheel turns the page around it.
    void wheelEvent(QWheelEvent *eveniment) override;

private:
    void potrivesteInaltimea();
};

// One section of the guide: its title with the logos of the networks it names, then its blocks
// with the words of `evidentiat` marked.
class VederSectiune : public QWidget
{
    Q_OBJECT

public:
    VederSectiune(const GhidAjutor::Sectiune &sectiune, const QString &evidentiat, QWidget *parinte = nullptr);

    // The side of the square a network's logo is drawn in, inside its 24-point place.
    static double laturaSigla(Retea retea);
    // The system font at a size in points (logical pixels), with its letter spacing.
    static QFont fontSistem(double marime, QFont::Weight greutate, double spatiere);

    QLabel *titlu() const { return m_titlu; }
    TextSectiuneAjutor *text() const { return m_text; }

private:
    QLabel *m_titlu = nullptr;
    TextSectiuneAjutor *m_text = nullptr;
};
