#pragma once

#include "model/sectiune.h"
#include "notifications/istoricnotificari.h"
#include "style/legatura.h"

#include <QDate>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>

class CadruImplicare;
#include <QMessageBox>
class ListaTreptata;
class QLabel;
class QPushButton;
class QVBoxLayout;
class RandNotificare;

// The notifications page of a business: its share of the history by day, newest first, what was
// unread shown as new and marked read, the highlighted entry scrolled into view, and the clearing
// of the business's history. It keeps nothing of its own beyond this visit.
class NotificariFirma : public QWidget
{
    Q_OBJECT

public:
    struct Grup
    {
        QDate zi;
        QList<IstoricNotificari::Element> elemente;
    };

    // Runs `fa` after `ms` milliseconds unless `context` is gone first; tests replace it.
    using Programator = std::function<void(QObject *context, int ms, std::function<void()> fa)>;
    static Programator &programator();

    NotificariFirma(QUuid idFirma, Legatura<Sectiune> sectiune, IstoricNotificari &istoric,
                    QWidget *parinte = nullptr);
    ~NotificariFirma() override;

    // The elements by local calendar day, later day first and later moment first inside a day;
    // equal moments keep their order.
    static QList<Grup> grupuri(QList<IstoricNotificari::Element> elemente);
    static QString etichetaZilei(const QDate &zi, const QDate &azi);

    QSet<QString> noi() const { return m_noi; }
    CadruImplicare *cadru() const { return m_cadru; }
    QPushButton *butonSterge() const { return m_sterge; }
    QList<RandNotificare *> randuri() const;
    RandNotificare *rand(const QString &id) const;
    QStringList eticheteZile() const;
    QMessageBox *dialogStergere() const { return m_dialog; }

    // The action of a row: the business page goes to the section the entry leads to, when it names one.
    void deschideSectiunea(const IstoricNotificari::Element &element);
    // Asks before clearing the business's history.
    void ceStergerea();

signals:
    // An entry about a post leads to the calendar on the day it happened, where the post stands.
    void deschideZiuaInCalendar(const QDate &zi);

protected:
    void showEvent(QShowEvent *eveniment) override;
    void resizeEvent(QResizeEvent *eveniment) override;

private:
    // One line of the list as shown: a day's label or one of its entries, under a key that changes
    // whenever the line has to be made again (its new and highlighted marks change in place).
    struct Linie
    {
        std::optional<QString> zi;
        IstoricNotificari::Element element;
        bool nou = false;
        bool evidentiat = false;
        QString cheie;
    };
    QWidget *faLinia(qsizetype i);
    void completeaza();
    void marcheazaLaDeschidere();
    void marcheazaCititeAcum();
    void laNecititeNoi();
    void deruleazaLaEvidentiat();
    void refa();

    QUuid m_idFirma;
    Legatura<Sectiune> m_sectiune;
    IstoricNotificari &m_istoric;
    QSet<QString> m_noi;
    qint64 m_ultimNumar = 0;
    bool m_deschisa = false;
    // The read marking of this visit is still owed.
    bool m_deMarcat = false;

    CadruImplicare *m_cadru;
    QPushButton *m_sterge;
    QWidget *m_lista = nullptr;
    QLabel *m_gol = nullptr;
    QWidget *m_zonaLinii = nullptr;
    QVBoxLayout *m_coloanaLinii = nullptr;
    QList<Linie> m_linii;
    std::unique_ptr<ListaTreptata> m_liniiFacute;
    QPointer<QMessageBox> m_dialog;
};
