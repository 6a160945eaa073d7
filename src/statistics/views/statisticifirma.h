#pragma once

#include "statistics/starestatisticifirma.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class BaraAlegereBaza;
class CadruImplicare;
class CasetaCont;
class Firma;
class QGridLayout;
class QLabel;
class StatisticiCampanii;

// The statistics section of a business page: the header with the period bar, the state of the
// last reading and "Actualizează"; a card per connected account in a flowing grid, built as the
// cards scroll into view; the campaign statistics; and where the figures come from. With nothing
// to show and nothing being read, one sentence sends the user to the settings.
class StatisticiFirma : public QWidget
{
    Q_OBJECT

public:
    explicit StatisticiFirma(Firma &firma, QWidget *parinte = nullptr);
    StatisticiFirma(Firma &firma, StareStatisticiFirma::SursaFolder folder, StareStatisticiFirma::Servicii servicii,
                    QWidget *parinte = nullptr);
    ~StatisticiFirma() override;

    static const QString textSeAduc;
    static const QString textExplicatie;
    static const QString textGol;
    // The period options in order, value and label.
    static QList<std::pair<qint64, QString>> optiuniPerioada();
    // How many card columns of 300 to 420 points fit in `latime`, 22 apart.
    static int coloane(int latime);

    StareStatisticiFirma *stare() const { return m_stare; }
    CadruImplicare *cadru() const { return m_cadru; }
    BaraAlegereBaza *bara() const { return m_bara; }
    StatisticiCampanii *campanii() const { return m_campanii; }
    QLabel *gol() const { return m_gol; }
    // The cards built so far, in account order.
    QList<CasetaCont *> casete() const;

    // The demo command's keys "perioada" and "derulare".
    void laComandaDemo(const QMap<QString, QString> &comanda);

protected:
    void showEvent(QShowEvent *eveniment) override;
    void resizeEvent(QResizeEvent *eveniment) override;
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    void laStare();
    void refaCasetele();
    void completeazaCasetele();
    // Calls `completeazaCasetele` at the next turn of the event loop.
    void programeazaCasetele();
    void aseazaCasetele();
    int latimeGrila() const;
    void dimensioneaza(CasetaCont *caseta) const;

    StareStatisticiFirma *m_stare;
    CadruImplicare *m_cadru;
    BaraAlegereBaza *m_bara;
    QWidget *m_grila;
    QGridLayout *m_grilaAsezare;
    QList<QPointer<CasetaCont>> m_casete;
    int m_coloane = 0;
    int m_latime = -1;
    StatisticiCampanii *m_campanii;
    QLabel *m_explicatie;
    QLabel *m_gol;
    bool m_pornita = false;
    bool m_casetePlanificate = false;
};
