#pragma once

#include "calendar/views/cardzi.h"

#include <QUuid>
#include <optional>

#include "scheduling/regulicalendar.h"
#include <QWidget>

class GrilaCarduri;
class QLabel;
class QScrollArea;
class QStackedWidget;
class StareCalendar;
class RandProgres;

// The day view: the running scheduling's progress and error, then every post of the shown day as
// a day card under a button with its campaign.
class VedereZi : public QWidget
{
    Q_OBJECT

public:
    VedereZi(StareCalendar *stare, QUuid idSeif, QWidget *parinte = nullptr);
    ~VedereZi() override;

    void reimprospateaza();
    GrilaCarduri *grila() const { return m_grila; }
    QLabel *gol() const { return m_gol; }
    // The card of a listed post ("<campaign folder>/<post id>"), once it is made.
    CardZi *card(const QString &cheie) const;

    // What the calendar gives the day card of one post of one campaign.
    static CardZi::Date dateCard(const StareCalendar &stare, const Campanie &campanie, const PostareCampanie &postare,
                                 const QUuid &idSeif, const QDateTime &acum);
    static CardZi::Actiuni actiuniCard(StareCalendar *stare, const Campanie &campanie, const PostareCampanie &postare);

private:
    struct Intrari
    {
        QList<Campanie> campanii;
        ReguliCalendar::Programari programari;
        QDate zi;
        std::optional<QString> progres;
        std::optional<QString> eroare;
        bool operator==(const Intrari &) const = default;
    };

    StareCalendar *m_stare;
    QUuid m_idSeif;
    std::optional<Intrari> m_intrari;
    // The next moment a card stops offering to schedule its post (two minutes before it is due).
    std::optional<QDateTime> m_limita;
    RandProgres *m_progres = nullptr;
    QLabel *m_eroare = nullptr;
    QStackedWidget *m_continut = nullptr;
    QScrollArea *m_derulare = nullptr;
    GrilaCarduri *m_grila = nullptr;
    QLabel *m_gol = nullptr;
};

// A small turning indicator and a progress text.
class RandProgres : public QWidget
{
    Q_OBJECT

public:
    RandProgres(double marime, QWidget *parinte = nullptr);
    void seteaza(const QString &text);
    QLabel *text() const { return m_text; }

private:
    QLabel *m_text = nullptr;
};
