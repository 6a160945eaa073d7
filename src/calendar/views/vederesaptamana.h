#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "model/campanie.h"
#include "scheduling/regulicalendar.h"

class CardSaptamana;
class StareCalendar;
class QAbstractButton;
class QScrollArea;
class QVBoxLayout;

// One day of the week view: a header that opens the day, and the day's posts as week cards.
class ColoanaZi : public QWidget
{
    Q_OBJECT

public:
    ColoanaZi(StareCalendar *stare, QWidget *parinte = nullptr);

    // Shows the day's posts, reusing the card of every post it already shows.
    void seteaza(const QDate &zi, bool azi);
    QDate zi() const { return m_zi; }
    bool eAzi() const { return m_azi; }
    QAbstractButton *antet() const { return m_antet; }
    QList<CardSaptamana *> carduri() const;

    // "LUN." … "DUM." by Qt's weekday number.
    static QString abreviere(const QDate &zi);

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    StareCalendar *m_stare;
    QDate m_zi;
    bool m_azi = false;
    QAbstractButton *m_antet = nullptr;
    QScrollArea *m_derulare = nullptr;
    QVBoxLayout *m_lista = nullptr;
    QList<QPointer<CardSaptamana>> m_carduri;
    QStringList m_chei;
};

// The seven day columns of the shown week, Monday first.
class VedereSaptamana : public QWidget
{
    Q_OBJECT

public:
    explicit VedereSaptamana(StareCalendar *stare, QWidget *parinte = nullptr);
    ~VedereSaptamana() override;

    void reimprospateaza();
    const QList<ColoanaZi *> &coloane() const { return m_coloane; }

private:
    // What the columns were last drawn from: an unchanged reload keeps the same shared lists, so
    // telling it apart costs two pointer compares.
    struct Intrari
    {
        QList<Campanie> campanii;
        ReguliCalendar::Programari programari;
        QDate zi;
        QDate azi;
        bool operator==(const Intrari &) const = default;
    };

    StareCalendar *m_stare;
    QList<ColoanaZi *> m_coloane;
    std::optional<Intrari> m_intrari;
};
