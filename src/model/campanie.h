#pragma once

#include "model/proportie.h"
#include "model/retea.h"

#include <QCalendar>
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUrl>
#include <optional>

// How one photo (or film) is cut for one network.
struct Incadrare
{
    QPointF centru{0.5, 0.5}; // unit coordinates of the picture
    double marire = 1.0;
    std::optional<QString> proportie; // label of the ratio the framing was made for

    bool operator==(const Incadrare &) const = default;
};

// A post's text for one network; a part that is set replaces the common one there.
struct VariantaText
{
    std::optional<QString> titlu;
    std::optional<QString> text;
    std::optional<QString> hashtaguri;

    bool operator==(const VariantaText &) const = default;

    // Only the parts that are set.
    QJsonObject json() const;
    // Each key taken when present (null counts as absent); a key of another type gives none.
    static std::optional<VariantaText> dinJson(const QJsonValue &valoare);
};

// The Google Business call-to-action button.
struct ButonGoogle
{
    QString tip;
    std::optional<QUrl> link; // none for "CALL"

    bool operator==(const ButonGoogle &) const = default;
    QString eticheta() const;
};

// One post of a campaign as read from "campanie.json". Media are absolute paths; a path the file
// gave that would leave the campaign folder is kept as an empty text (it names no file), so the
// positions of the photos still match their framings.
struct PostareCampanie
{
    QString id;
    QDate data;
    std::optional<QString> ora; // "HH:mm"; none means "10:00"
    QList<Retea> retele;
    QString titlu;
    QString text;
    QString hashtaguri;
    QStringList fotografii;
    QMap<Retea, VariantaText> peRetea;
    std::optional<QString> incadrare;
    std::optional<QString> ancora;
    std::optional<QString> buton;
    std::optional<QString> link;
    std::optional<QString> story;
    std::optional<QString> storyCoperta;
    QMap<Retea, QList<std::optional<Incadrare>>> incadrari;
    std::optional<QList<Retea>> film;
    std::optional<QStringList> profilGoogle;
    QMap<Proportie, QString> filmFeed;
    QMap<Proportie, QString> filmFeedCoperta;
    QMap<Proportie, QStringList> fotografiiFormat;

    bool operator==(const PostareCampanie &) const = default;

    // The networks its film goes to.
    QList<Retea> reteleFilm() const;
    bool areMedia() const;
    // No media and no title or text (hashtags do not count).
    bool eGoala() const;
};

// One campaign folder as read. Days are calendar days of `calendarComun()`; the moment a day
// starts is `calendarComun().inceputulZilei(zi)`.
struct Campanie
{
    QString folder;
    QString firma;
    QString nume;
    QString descriere;
    std::optional<QString> pentru;
    std::optional<QString> culoare;
    std::optional<QString> incadrare;
    std::optional<QString> ancora;
    std::optional<QString> buton;
    std::optional<QString> link;
    std::optional<QStringList> profilGoogle;
    QDate inceput;
    QDate sfarsit;
    QList<PostareCampanie> postari;
    QSet<QString> postate;

    bool operator==(const Campanie &) const = default;
    QString id() const { return folder; }

    std::optional<QString> etichetaPentru() const;
    bool incadrareIntreaga(const PostareCampanie &postare) const;
    bool ancoraSus(const PostareCampanie &postare) const;
    std::optional<ButonGoogle> butonGoogle(const PostareCampanie &postare) const;
};

// The one calendar of the whole application: Gregorian, Romanian, weeks from Monday, the time
// zone in force when it was first asked for.
class CalendarComun
{
public:
    QCalendar calendar() const { return m_calendar; }
    QLocale locale() const { return m_locale; }
    QTimeZone fusOrar() const { return m_fus; }
    Qt::DayOfWeek primaZi() const { return Qt::Monday; }

    QDateTime inceputulZilei(const QDate &zi) const;
    QDate zi(const QDateTime &moment) const;
    // Weekday as campaign creation numbers it: 1 = Sunday ... 7 = Saturday.
    static int numarZi(const QDate &zi) { return zi.dayOfWeek() % 7 + 1; }

private:
    friend const CalendarComun &calendarComun();
    CalendarComun();
    QCalendar m_calendar;
    QLocale m_locale;
    QTimeZone m_fus;
};

const CalendarComun &calendarComun();
