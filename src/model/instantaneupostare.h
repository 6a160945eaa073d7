#pragma once

#include "model/campanie.h"
#include "model/locfirma.h"

#include <QDateTime>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

// A post as the editor hands it over to be kept in a campaign. Media are absolute paths.
struct InstantaneuPostare
{
    QString titlu;
    QString text;
    QString hashtaguri;
    QMap<Retea, VariantaText> variante;
    QStringList fotografii;
    bool intreaga = false;
    bool sus = false;
    QMap<Retea, QList<std::optional<Incadrare>>> incadrari;
    QMap<Proportie, QString> filmFeed;
    QMap<Proportie, QString> filmFeedCoperta;
    QMap<Proportie, QStringList> fotografiiFormat;
    std::optional<QString> film;
    std::optional<QString> copertaFilm;
    bool filmVertical = false;
    std::optional<ButonGoogle> buton;
    std::optional<QStringList> profilGoogle;

    bool areMedia() const;
};

// Writes the post into the campaign (a new "d-" post without an id), copying media from outside
// the campaign folder under "<id>/NN-name"; returns the post id.
QString salveazaPostareInCampanie(const InstantaneuPostare &instantaneu, const QList<Retea> &retele,
                                  const QString &folderCampanie, const std::optional<QString> &idPostare,
                                  const std::optional<QDateTime> &data);

// The reference "campanie.json" keeps for one media file of a save; copies it in when it lies
// outside the campaign folder. `contor` runs over the whole save.
QString copiazaMediaInCampanie(const QString &fisier, const QString &prefixCampanie, const QString &folderMedia,
                               int &contor, const QString &idPostare);

// Saves a post that belongs to no campaign into the month's direct-posts campaign, off the main
// thread; returns the campaign folder and the new post id.
QCoro::Task<std::pair<QString, QString>> salveazaPostareDirecta(const LocFirma &loc, const QDateTime &data,
                                                                 const InstantaneuPostare &instantaneu,
                                                                 const QList<Retea> &retele, bool postata);

// Adds the networks to the post's "retele", in the fixed order, dropping texts that name none.
void unesteRetelePostare(QJsonObject &postare, const QList<Retea> &retele);
// The same on the file; a post no longer there is left alone.
void adaugaReteleLaPostare(const QString &folderCampanie, const QString &idPostare, const QList<Retea> &retele);

namespace Campanii {

// Refuses a post id that cannot be one folder or file-name part inside the campaign folder.
void verificaIdPostare(const QString &folderCampanie, const QString &idPostare);

// Makes a 1080 x 1920 JPEG cover from the image, stores it under "story/" and names it in the
// post's "story_coperta"; returns the cover file.
QString scrieCopertaStory(const QImage &imagine, const QString &folderCampanie, const QString &idPostare);

} // namespace Campanii
