#pragma once

#include "model/retea.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

class Firma;

// Where a business keeps its files, taken once from its record.
struct LocFirma
{
    QString folderFirma;
    QString numeFirma;   // written as the campaign's "firma"
    QString numeFolder;  // the record's folder name, or its name when it has none yet

    // None when the business has no working folder.
    static std::optional<LocFirma> din(const Firma &firma);
};

// The form in which a text may become a folder name: diacritics folded, only ASCII letters and
// digits kept, joined by "-", at most 60 characters. It can never name "..", a hidden entry or a
// path with a separator.
QString curataNumeFolder(const QString &text);

// Date texts of campaign files, in the C locale and the shared calendar's time zone.
QString formateazaData(const QDateTime &moment, const QString &format);
QString formateazaOra(const QDateTime &moment);
// "d MMMM" in Romanian, of a moment given in milliseconds since 1970.
QString formateazaZiLuna(qint64 milisecunde);

// Creates a campaign folder with one post per ticked weekday (1 = Sunday ... 7 = Saturday)
// and returns the folder.
QString creeazaCampanie(const LocFirma &loc, const QString &nume, const std::optional<QString> &pentru,
                        const std::optional<QString> &culoare, const QDateTime &inceput, const QDateTime &sfarsit,
                        const QSet<int> &zile, const QString &ora, const QList<Retea> &retele);

// The campaign of the month holding `data` that keeps posts published directly; made when missing.
QString folderPostariDirecte(const LocFirma &loc, const QDateTime &data);

// Writes `campanie` as the folder's "campanie.json", creating the folder when needed.
void scrieCampanieJson(const QJsonObject &campanie, const QString &folder);
