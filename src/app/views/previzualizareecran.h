#pragma once

#include "app/views/compozitieecran.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class Firma;
class QGraphicsBlurEffect;
class QPushButton;

// A business's opening screen in small, as it is shown behind the PIN pad: the picture and logo,
// the business name and the four empty places of the PIN. Under the pointer (or while its button
// has the keyboard focus) it blurs and offers "Editează".
class PrevizualizareEcran : public QWidget
{
    Q_OBJECT

public:
    static constexpr int latime = 600;
    static constexpr int inaltime = 375;
    static constexpr double razaColt = 12;
    static constexpr double razaEstompare = 14;
    static constexpr int durataMs = 250;

    explicit PrevizualizareEcran(Firma *firma, QWidget *parinte = nullptr);

    void setFirma(Firma *firma);
    // Reads the business's opening screen again (after the editor closed).
    void reconstruieste();
    // The pointer is over the preview, or it has the keyboard focus.
    bool activ() const { return m_peste || m_focus; }
    // 0 at rest, 1 blurred with the veil up; between the two while it animates.
    double voal() const { return m_voal; }
    QPushButton *butonEditeaza() const { return m_editeaza; }
    CompozitieEcran *compozitie() const { return m_compozitie; }
    int reconstruiri() const { return m_reconstruiri; }

signals:
    void editeaza();

protected:
    void enterEvent(QEnterEvent *eveniment) override;
    void leaveEvent(QEvent *eveniment) override;
    void resizeEvent(QResizeEvent *eveniment) override;
    void focusInEvent(QFocusEvent *eveniment) override;
    void focusOutEvent(QFocusEvent *eveniment) override;
    void keyPressEvent(QKeyEvent *eveniment) override;
    void paintEvent(QPaintEvent *eveniment) override;

private:
    void schimba();
    void aplicaVoalul();

    QPointer<Firma> m_firma;
    bool m_peste = false;
    bool m_focus = false;
    double m_voal = 0;
    int m_reconstruiri = 0;
    bool m_deFacut = true;
    QVariantAnimation m_animatie;
    QWidget *m_baza;
    QGraphicsBlurEffect *m_estompare;
    QPointer<CompozitieEcran> m_compozitie;
    QWidget *m_eticheta;
    QWidget *m_val;
    QPushButton *m_editeaza;
    QWidget *m_rama;
};
