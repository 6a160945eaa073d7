#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

// The main window's history of places, kept like a web browser's: which business, which section
// of its page and how the calendar is set up. It lives in memory only and starts empty at every
// launch. Views report places through `modificaCurent`; back and forward hand a step back through
// `deAplicat` and `generatie`.
class Navigare : public QObject
{
    Q_OBJECT

public:
    // The calendar's set-up as kept in a step. The history never interprets these fields.
    struct VedereCalendar
    {
        QString vedere; // "luna", "saptamana" or "zi"
        QDate zi;
        QDate luna;
        std::optional<QString> filtru;
        std::optional<QString> deschisa;
        std::optional<QString> aleasa;
        bool operator==(const VedereCalendar &) const = default;
    };

    struct Pas
    {
        std::optional<QUuid> firma;
        QString sectiune;
        std::optional<VedereCalendar> calendar;
        bool operator==(const Pas &) const = default;
    };

    // One wheel event as the two-finger swipe tracking needs it.
    struct Derulare
    {
        enum class Faza { niciuna, inceput, schimbare, sfarsit, inertie };
        Faza faza = Faza::niciuna;
        double deltaX = 0; // as the device reported it
        double deltaY = 0;
        bool precisa = false;    // pixel deltas: a touchpad, not a notched wheel
        bool inversata = false;  // natural scrolling
    };

    enum class ButonMouse { inapoi, inainte, altul };

    static Navigare &comun();
    explicit Navigare(QObject *parinte = nullptr);

    const Pas &curent() const { return m_curent; }
    const QList<Pas> &inapoi() const { return m_inapoi; }
    const QList<Pas> &inainte() const { return m_inainte; }
    const Pas &deAplicat() const { return m_deAplicat; }
    qint64 generatie() const { return m_generatie; }
    const std::optional<Pas> &consemnat() const { return m_consemnat; }
    bool programat() const { return m_programat; }
    bool pornit() const { return m_pornit; }
    void setPornit(bool pornit);
    double glisareX() const { return m_glisareX; }
    double glisareY() const { return m_glisareY; }
    bool glisareFolosita() const { return m_glisareFolosita; }

    // Edits the current place; the several reports of one pass of the event loop become one step.
    void modificaCurent(const std::function<void(Pas &)> &schimbare);
    void mergiInapoi();
    void mergiInainte();
    void consemneaza();
    void aplica(const Pas &pas);

    // A swipe with this horizontal delta: forward when positive, back when negative. True when
    // it moved (the event is then consumed).
    bool trateazaGlisare(double deltaX);
    // Side buttons of a mouse. True when it moved.
    bool trateazaButon(ButonMouse buton);
    // Horizontal two-finger scrolling moves once per gesture; the event always goes on.
    void urmaresteGlisarea(const Derulare &derulare);

    // Whether the user lets scrolling turn into back and forward. Linux desktops have no such
    // switch, so it is on unless turned off here.
    void setGlisareDinDerulare(bool permisa) { m_glisareDinDerulare = permisa; }
    // What sounds when there is no step to go to (the views install the system beep).
    void setSemnalSonor(std::function<void()> semnal) { m_semnalSonor = std::move(semnal); }

    static constexpr int maximInapoi = 200;

signals:
    void curentChanged();
    void inapoiChanged();
    void inainteChanged();
    void deAplicatChanged();
    void generatieChanged();
    void consemnatChanged();
    void programatChanged();
    void pornitChanged();

private:
    void muta(QList<Pas> &sursa, QList<Pas> &destinatie);
    void setProgramat(bool programat);
    void setConsemnat(const Pas &pas);

    Pas m_curent;
    QList<Pas> m_inapoi;
    QList<Pas> m_inainte;
    Pas m_deAplicat;
    qint64 m_generatie = 0;
    std::optional<Pas> m_consemnat;
    bool m_programat = false;
    bool m_pornit = false;
    double m_glisareX = 0;
    double m_glisareY = 0;
    bool m_glisareFolosita = false;
    bool m_glisareDinDerulare = true;
    std::function<void()> m_semnalSonor;
};
