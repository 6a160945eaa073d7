#pragma once

#include "model/locfirma.h"
#include "model/retea.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// What the new-campaign sheet edits before a campaign folder exists: the period, the ticked
// weekdays, the hour, the networks and the colour, with the preview the sheet shows from them.
struct PlanCampanie
{
    // More ticked days than this are not listed: a very long period must not stall the sheet.
    static constexpr int maximZile = 400;

    QString nume;
    QString pentru;
    QDateTime inceput;
    QDateTime sfarsit;
    QSet<int> zile; // 1 = Sunday ... 7 = Saturday
    QDateTime ora;  // only its hour and minute count
    QSet<Retea> retele;
    std::optional<QString> culoare;

    // Tomorrow to the 14th day after today, Monday, Wednesday and Friday at 10:00, orange.
    static PlanCampanie initial(const QDateTime &acum);

    struct Nuanta
    {
        QString cheie;
        QColor culoare;
        QString eticheta;
    };
    static const QList<Nuanta> &paleta();
    // The weekday chips, Monday first: (number, label).
    static const QList<std::pair<int, QString>> &zileSaptamanii();

    // The networks the sheet offers: those of the business among the fixed list, or the whole
    // list when the business has none. Pinterest only in the work build.
    static QList<Retea> reteleOferite(const QSet<Retea> &aleFirmei, bool lucru);
    // What is ticked when the sheet comes up with nothing ticked: all offered but TikTok and YouTube.
    static QSet<Retea> reteleImplicite(const QList<Retea> &oferite);

    // The days that get a post, both ends included, at most `maximZile`.
    QList<QDateTime> datePostari() const;
    QString rezumat() const;
    bool sePoateCrea() const;

    // The start moved past the end takes the end with it.
    void mutaInceputul(const QDateTime &inceput);
    // The demo's ready fill: three weeks from tomorrow at 09:30, blue.
    void completeaza(const QString &numeCampanie, const QString &numeFirma, const QList<Retea> &oferite,
                     const QDateTime &acum);

    // Writes the campaign folder and gives its path; throws the sentence to show.
    QString creeaza(const std::optional<LocFirma> &loc) const;
};
