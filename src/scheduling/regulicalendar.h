#pragma once

#include "model/campanie.h"
#include "server/programareserver.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QSet>
#include <QString>
#include <array>
#include <optional>

// The calendar's rules that need no screen: colours, orderings, the month's weeks and the grid's
// geometry, and the status texts of boxes and pills.
namespace ReguliCalendar {

constexpr double spatiu = 8;
constexpr double inaltimeBanda = 28;
constexpr double inaltimeRandDeschis = 110;
constexpr double inaltimeRestrans = 44;

// --- colours ---------------------------------------------------------------------------------

// A stored colour text as red, green and blue in 0…1: a name ("alb", "portocaliu", "verde") or six
// hexadecimal digits with an optional "#".
std::optional<std::array<double, 3>> citesteCuloare(const std::optional<QString> &text);
// Dark text on a light band, white otherwise.
QColor culoareTextBanda(const std::optional<QString> &text);
const QList<QColor> &paletaCampanii();
const QColor &verdeCalendar();

// How a status is coloured; the views turn it into a colour of their theme.
enum class Ton { rosu, estompat, portocaliuCalendar, portocaliuSistem, verde, campanie };

// --- posts on days -----------------------------------------------------------------------------

// One campaign post placed on a day. It points into the list of campaigns it was gathered from
// and is valid while that list stays unchanged: the month's day lists are gathered on every
// reload and redraw, and copying whole campaigns for each post would cost more than the scan.
struct PostareInZi
{
    const Campanie *campanie = nullptr;
    const PostareCampanie *postare = nullptr;
    QString id() const { return campanie->folder + u'/' + postare->id; }
};

// The posts of each day from `de` to `pana`, campaign by campaign and in file order, gathered in
// one pass; a day without posts is left out.
QHash<QDate, QList<PostareInZi>> postariPeZile(const QList<Campanie> &campanii, const QDate &de, const QDate &pana);
// A list that dies at the end of the call would leave every result pointing nowhere.
QHash<QDate, QList<PostareInZi>> postariPeZile(QList<Campanie> &&campanii, const QDate &de, const QDate &pana) = delete;
// The posts of `zi` in the order of the day and week lists: by hour text, stable.
void sorteazaDupaOra(QList<PostareInZi> &postari);
// Running today, the one ending soonest first; and starting later, the one starting soonest first.
QList<Campanie> inDerulare(const QList<Campanie> &campanii, const QDate &azi);
QList<Campanie> urmeaza(const QList<Campanie> &campanii, const QDate &azi);

// --- one campaign ------------------------------------------------------------------------------

// The campaign's posts that went out, as its stare.json ticks them (by hand, or after the server or
// the log said so); every screen that counts posted posts counts these.
QSet<QString> idPostate(const Campanie &campanie);
int numarPostate(const Campanie &campanie);
// "2 din 6 postate": that count out of all the campaign's posts.
QString textPostate(const Campanie &campanie);
std::optional<PostareCampanie> urmatoareaPostare(const Campanie &campanie, const QDateTime &acum);
QList<Retea> reteleFolosite(const Campanie &campanie);
QString numeFaraPerioada(const QString &nume);
// A date for the screen, in Romanian (Qt's date patterns).
QString formateazaDataAfisare(const QDate &zi, const QString &tipar);

using Programari = QHash<QString, ProgramareServer>;
std::optional<ProgramareServer> programareaPostarii(const Programari &programari, const Campanie &campanie,
                                                    const PostareCampanie &postare);

struct Stare
{
    QString text;
    Ton ton;
    QString iconita; // pills only
    bool operator==(const Stare &) const = default;
};

// The box's one-line scheduling status.
Stare stareCaseta(const Campanie &campanie, const Programari &programari, const QDateTime &acum);
// The state of one post in its pill.
Stare starePastila(bool postata, const std::optional<ProgramareServer> &programare);
// "10:00 · Reducere", "Postare" without either.
QString textPastila(const PostareCampanie &postare);
// "2/5": posts gone out of all.
QString numarBanda(const Campanie &campanie);

// --- titles ------------------------------------------------------------------------------------

QString titluZi(const QDate &zi);
QString titluSaptamana(const QDate &zi);
QString titluLuna(const QDate &luna);
// Monday to Sunday of the week holding `zi`.
QList<QDate> zileSaptamanii(const QDate &zi);

// --- the month grid ----------------------------------------------------------------------------

// Whole weeks, Monday first, covering the month of `luna`.
QList<QList<QDate>> saptamaniLuna(const QDate &luna);
bool atingeSaptamana(const Campanie &campanie, const QDate &primaZi);
// The campaigns that cross the week, in the given order.
QList<Campanie> campaniiSaptamanii(const QList<Campanie> &campanii, const QDate &primaZi);

struct GeometrieGrila
{
    QList<QList<QDate>> randuri;
    bool restranse = false;
    double inaltimeRand = 0;
    double latimeCelula = 0;
    bool deruleaza = true;
    // The grid's own height while a campaign is chosen, else none (it takes what is left).
    std::optional<double> inaltimeFixa;
};
GeometrieGrila grila(const QList<QList<QDate>> &saptamani, const std::optional<Campanie> &aleasa, double latime,
                     double inaltime);

// Height of the band area over the posts of a row with `n` campaigns.
double inaltimeBenzi(int n);

struct GeometrieBanda
{
    int coloanaInceput = 0;
    int coloanaSfarsit = 0;
    bool arataNumele = false;
    QRectF cadru; // from the row's top-left corner
};
GeometrieBanda banda(int index, const Campanie &campanie, const QDate &primaZi, double latimeCelula);

struct Coloana
{
    int afisate = 0;
    int ascunse = 0;
};
// How many of `n` posts fit a day cell of a row `inaltimeRand` high under `benzi` of bands.
Coloana coloanaPostari(double inaltimeRand, double benzi, int n);
// "+2 postări", "+1 postare".
QString textPreaMulte(int ascunse);

} // namespace ReguliCalendar
