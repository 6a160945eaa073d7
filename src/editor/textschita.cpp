#include "editor/schitapostare.h"

#include "model/textretea.h"
#include "platform/eroare.h"
#include "platform/film/infundal.h"
#include "scheduling/mediapentruretea.h"

#include <QFile>

// What leaves for each network: its text, its title, its photos written as JPEGs, and the media
// files the post uses.

QString SchitaPostare::textPentru(Retea retea) const
{
    return compuneTextRetea(retea, m_titlu, m_text, m_cuvinte, m_variante, m_tip == TipMedia::foto);
}

QString SchitaPostare::titluPentru(Retea retea) const
{
    const auto varianta = m_variante.constFind(retea);
    if (varianta != m_variante.cend() && varianta->titlu)
        return *varianta->titlu;
    return m_titlu;
}

QCoro::Task<QMap<Retea, QList<ImaginePregatita>>> SchitaPostare::imaginiPregatite() const
{
    // Every picture is taken from the draft here, on the GUI thread, before anything is written:
    // a photo that is not ready stops the whole operation with no file left behind.
    QList<std::pair<Retea, QList<QImage>>> dePregatit;
    const QString nuSuntGata = QStringLiteral("Fotografiile nu sunt gata.");
    for (Retea retea : inOrdine(m_alese)) {
        if (!reteleFotografiiAcum().contains(retea))
            continue;
        if (m_tip == TipMedia::foto && areFilmFeed(retea))
            continue;
        // A format photo was made in the network's proportion and goes out uncut; any other photo
        // goes out as the network's crop of it.
        const bool format = proportieFotografiiFormat(retea).has_value();
        QList<QImage> imagini;
        for (const FotoSchita &foto : fotografiiPentru(retea)) {
            const std::optional<QImage> imagine = format ? foto.intreaga : imagineDecupata(foto, retea);
            if (!imagine)
                throw EroareConexiune(nuSuntGata);
            imagini << *imagine;
        }
        dePregatit.append({retea, imagini});
    }

    auto scrie = [dePregatit] {
        QMap<Retea, QList<ImaginePregatita>> rezultat;
        try {
            for (const auto &[retea, imagini] : dePregatit) {
                QList<ImaginePregatita> &pregatite = rezultat[retea];
                for (const QImage &imagine : imagini)
                    pregatite << ImaginePregatita::pregatesteImagine(imagine);
            }
        } catch (...) {
            // The caller gets no file when one photo fails: those already written go with it.
            for (const QList<ImaginePregatita> &pregatite : std::as_const(rezultat))
                for (const ImaginePregatita &pregatita : pregatite)
                    QFile::remove(pregatita.fisier);
            throw;
        }
        return rezultat;
    };
    QMap<Retea, QList<ImaginePregatita>> rezultat = co_await Film::inFundal(std::move(scrie));
    co_return rezultat;
}

QStringList SchitaPostare::fisiereFolosite() const
{
    QStringList fisiere;
    if (m_tip == TipMedia::video) {
        if (m_sursaFilm)
            fisiere << *m_sursaFilm;
        if (m_folosesteProprie && m_sursaCoperta)
            fisiere << *m_sursaCoperta;
        return fisiere;
    }
    for (const FotoSchita &foto : m_fotografii) {
        if (foto.sursa)
            fisiere << *foto.sursa;
    }
    QStringList alDoilea;
    const auto adauga = [&alDoilea](const QString &fisier) {
        if (!alDoilea.contains(fisier))
            alDoilea << fisier;
    };
    for (Retea retea : inOrdine(m_alese)) {
        if (areFilmFeed(retea)) {
            if (const auto film = Programare::mediaPentruRetea(retea, m_filmFeed))
                adauga(film->fisier);
        }
        if (proportieFotografiiFormat(retea)) {
            for (const FotoSchita &foto : fotografiiPentru(retea)) {
                if (foto.sursa)
                    adauga(*foto.sursa);
            }
        }
    }
    return fisiere + alDoilea;
}
