#pragma once

#include "model/campanie.h"
#include "statistics/plecaricampanie.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QPropertyAnimation;
class QVariantAnimation;

// The header of a campaign box: a click target that the keyboard reaches too (Enter, Return or
// Space), drawing the chevron that turns while the box is open.
class AntetCasetaStatistici : public QWidget
{
    Q_OBJECT

public:
    explicit AntetCasetaStatistici(std::function<void()> comuta, QWidget *parinte = nullptr);
    // Half a turn is 1.
    void setRotire(double rotire);
    double rotire() const { return m_rotire; }

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void mouseReleaseEvent(QMouseEvent *eveniment) override;
    void keyPressEvent(QKeyEvent *eveniment) override;

private:
    std::function<void()> m_comuta;
    double m_rotire = 0;
};

// The box of one campaign on the campaign statistics page: its name, period, state, posts gone
// and summed figures; opened, the posting hours, the networks and the posts with their chips.
class CasetaCampanieStatistici : public QWidget
{
    Q_OBJECT

public:
    CasetaCampanieStatistici(Campanie campanie, QColor culoare, QList<PlecareCampanie> plecari, bool deschisa,
                             std::function<void()> comuta, QWidget *parinte = nullptr);

    const Campanie &campanie() const { return m_campanie; }
    const QList<PlecareCampanie> &plecari() const { return m_plecari; }
    QColor culoare() const { return m_culoare; }
    bool deschisa() const { return m_deschisa; }
    // Opens or closes the box, fading the details and turning the chevron when `animat`.
    void setDeschisa(bool deschisa, bool animat);
    // New rows or colour; the details are built again when the box is open.
    void actualizeaza(QColor culoare, const QList<PlecareCampanie> &plecari);

    AntetCasetaStatistici *antet() const { return m_antet; }
    QLabel *titlu() const { return m_titlu; }
    QLabel *linieInformatii() const { return m_informatii; }
    QLabel *liniePostari() const { return m_postari; }
    // The three figure cells of the header, in column order.
    const QList<QLabel *> &celuleCifre() const { return m_celule; }
    // The opened part; none while the box has never been opened.
    QWidget *detalii() const { return m_detalii; }

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    void completeazaAntet();
    void construiesteDetalii();

    Campanie m_campanie;
    QColor m_culoare;
    QList<PlecareCampanie> m_plecari;
    bool m_deschisa;
    AntetCasetaStatistici *m_antet;
    QLabel *m_titlu;
    QLabel *m_informatii;
    QLabel *m_postari;
    QList<QLabel *> m_celule;
    QPointer<QWidget> m_detalii;
    QVariantAnimation *m_animatie;
};
