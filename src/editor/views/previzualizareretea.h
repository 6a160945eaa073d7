#pragma once

#include "model/proportie.h"
#include "model/retea.h"
#include "style/legatura.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

class PlayerFilm;
class QLabel;
class QPushButton;
class QToolButton;
class RamaIncadrare;
class SchitaPostare;
class StergereLaMaus;

// The mock-up of the post on one network: a header strip (logo, name, a dot when the network has
// its own text, the proportion as text or as a menu, a badge) and under it the media in the
// network's frame, at exactly the size the preview grid gives. Hovering the media offers
// "Editează" and, where the caller allows, the delete button. The card owns no data.
class PrevizualizareRetea : public QWidget
{
    Q_OBJECT

public:
    static constexpr double inaltimeAntet = 26;
    static constexpr double spatiuAntet = 10;

    struct Date
    {
        Retea retea = Retea::facebook;
        std::optional<QImage> imagine;
        QSharedPointer<PlayerFilm> player;
        std::function<void()> sterge;
        bool textDiferit = false;
        // The proportions the user may choose; with fewer than two there is no menu.
        QList<Proportie> proportii;
        Legatura<Proportie> proportie;
        std::optional<QString> insigna;
        bool poateSterge = false;
        std::function<void()> editeaza;
    };

    PrevizualizareRetea(SchitaPostare &schita, Date date, QWidget *parinte = nullptr);

    // The caller's data changed; the card keeps its frame (a drag in it goes on).
    void setDate(Date date);
    const Date &date() const { return m_date; }
    // The media area's size; the card is that wide and 36 points taller.
    void setMarime(double latime, double inaltime);
    double latime() const { return m_latime; }
    double inaltime() const { return m_inaltime; }

    bool peste() const { return m_peste; }
    // What the header shows: the name (none under 160 points), the proportion's text, the badge.
    std::optional<QString> numeAfisat() const;
    QString textProportie() const;
    std::optional<QString> textInsigna() const;
    bool areMeniu() const;
    QToolButton *butonProportie() const { return m_proportie; }
    QPushButton *butonEditeaza() const { return m_editeaza; }
    RamaIncadrare *rama() const { return m_rama; }
    StergereLaMaus *stergere() const { return m_stergere; }

    // "Google" for Google Business Profile, the display name elsewhere.
    static QString numeAntet(Retea retea);

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void resizeEvent(QResizeEvent *eveniment) override;
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    void actualizeaza();
    void aseaza();
    void setPeste(bool peste);
    bool tasta(class QKeyEvent *eveniment);
    QRectF zonaMedia() const;

    SchitaPostare &m_schita;
    Date m_date;
    double m_latime = 0;
    double m_inaltime = 0;
    bool m_peste = false;

    QWidget *m_sigla;
    QLabel *m_nume;
    QWidget *m_punct;
    QLabel *m_textProportie;
    QToolButton *m_proportie;
    QLabel *m_insigna;
    QWidget *m_media;
    RamaIncadrare *m_rama = nullptr;
    QWidget *m_contur;
    QPushButton *m_editeaza;
    StergereLaMaus *m_stergere;
    QVariantAnimation m_aparitie;
    QImage m_fundal;
};
