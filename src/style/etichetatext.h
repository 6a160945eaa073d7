#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <array>

// A wrapped label that lays its text out once for each width it is asked about. Box layouts ask a
// label's height for a width over and over, at the same few widths, each time their column
// changes; a plain label shapes its whole text each time, and with a colour emoji font every
// flag, skin tone or family decodes its glyph's picture again. Here the answers stand until the
// text, the font or anything else that shapes the text changes.
class EtichetaText : public QLabel
{
public:
    explicit EtichetaText(QWidget *parinte = nullptr);

    int heightForWidth(int latime) const override;
    // The width of the text's longest line, unwrapped, without the margins.
    int latimeNaturala() const;

    // How many times the text was really laid out since the label was made.
    int masurari() const { return m_masurari; }

protected:
    bool event(QEvent *eveniment) override;

private:
    // Everything a label's measure depends on besides the width; QLabel's setters are not
    // virtual, so a change is seen by comparing, not announced.
    struct Aspect
    {
        QString text;
        QFont font;
        QMargins margini;
        int margine = 0;
        int indent = 0;
        bool inveleste = false;
        Qt::Alignment aliniere;
        Qt::TextFormat format = Qt::AutoText;
        Qt::TextInteractionFlags interactiune;
        bool operator==(const Aspect &) const = default;
    };
    Aspect aspectAcum() const;
    // Drops every answer when the text or its look is no longer the one they were measured for.
    void verificaAspectul() const;
    void uita() const;

    // A column asks at the row's width and at its minimum; three cover what the layouts ask.
    static constexpr int inaltimiPastrate = 3;
    struct Inaltime
    {
        int latime = -1;
        int inaltime = 0;
    };
    mutable Aspect m_aspect;
    mutable std::array<Inaltime, inaltimiPastrate> m_inaltimi;
    mutable int m_urmatoareaInaltime = 0;
    mutable int m_latimeNaturala = -1;
    mutable int m_masurari = 0;
};
