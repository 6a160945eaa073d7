#pragma once

#include "publishing/rezultatpublicare.h"
#include "publishing/videopregatit.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <optional>

// What the TikTok window posts. Built by the caller and never changed afterwards.
struct PlecareTikTok
{
    QUuid firma;
    VideoPregatit video;
    std::optional<Incadrare> incadrare;
    QString text;
    std::optional<double> secundaCoperta;
    // Called once, when TikTok reports the post as published; what it records is the caller's.
    std::function<void(const RezultatPublicare &)> laFinal;
};

// The state of one open TikTok window; lives on the GUI thread. For now it holds the phase and
// what the window shows while the account is read; the choices of the post come with the sending.
class StareEcranTikTok : public QObject
{
    Q_OBJECT

public:
    struct Faza
    {
        enum class Tip { nuSePoate, trimite, gata, esuat, seCiteste, alege, neconfirmat };
        Tip tip = Tip::seCiteste;
        // The sentence of nuSePoate, trimite and esuat.
        QString text;
        // For gata.
        std::optional<QUrl> link;
        bool privat = false;

        static Faza nuSePoate(QString motiv) { return {Tip::nuSePoate, std::move(motiv), {}, false}; }
        static Faza trimite(QString pas) { return {Tip::trimite, std::move(pas), {}, false}; }
        static Faza gata(std::optional<QUrl> link, bool privat) { return {Tip::gata, {}, std::move(link), privat}; }
        static Faza esuat(QString motiv) { return {Tip::esuat, std::move(motiv), {}, false}; }
        static Faza seCiteste() { return {Tip::seCiteste, {}, {}, false}; }
        static Faza alege() { return {Tip::alege, {}, {}, false}; }
        static Faza neconfirmat() { return {Tip::neconfirmat, {}, {}, false}; }

        bool operator==(const Faza &) const = default;
    };

    explicit StareEcranTikTok(PlecareTikTok plecare, QObject *parinte = nullptr);

    const PlecareTikTok &plecare() const { return m_plecare; }
    const Faza &faza() const { return m_faza; }
    // Tells observers only when the phase, payload included, differs from the current one.
    void schimbaFaza(const Faza &faza);

    // The account's display and user names once read; empty before.
    QString numeCont() const { return m_numeCont; }
    QString utilizator() const { return m_utilizator; }

    // Reads the account's posting settings and moves to `alege`, or to `nuSePoate` with the
    // reason. Never throws.
    QCoro::Task<> citesteInfo();

signals:
    void fazaSchimbata();

private:
    PlecareTikTok m_plecare;
    Faza m_faza;
    QString m_numeCont;
    QString m_utilizator;
};
