#pragma once

#include "app/setariecran.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "model/firma.h"

#include "style/siglafirma.h"

// What a business shows behind its PIN pad: the background picture filling the screen, zoomed
// about the centre, and the logo centred at fractions of the width and height. When editable, the
// logo can be dragged; every move is reported through `setariSchimbate`.
class CompozitieEcran : public QWidget
{
    Q_OBJECT

public:
    static constexpr int distantaMinimaTragere = 10;

    CompozitieEcran(const QImage &fundal, const QImage &sigla, Firma *firma, const SetariEcran &setari, bool editabil,
                    QWidget *parinte = nullptr);
    // The read-only composition of a business, its layout and pictures read now.
    static CompozitieEcran *dinFirma(Firma &firma, QWidget *parinte = nullptr);

    const SetariEcran &setari() const { return m_setari; }
    void setSetari(const SetariEcran &setari);
    void setFundal(const QImage &fundal);
    void setSigla(const QImage &sigla);
    QImage fundal() const { return m_fundal; }
    QImage sigla() const { return m_sigla; }
    bool editabil() const { return m_editabil; }

    // Where the logo is drawn (and takes clicks); empty when there is nothing to draw.
    QRectF dreptunghiSigla() const;
    // The business's own logo view, shown when there is no logo picture.
    SiglaFirma *siglaFirma() const { return m_siglaFirma; }

signals:
    // A drag moved the logo: x, then y, then the cell cleared, in one new layout.
    void setariSchimbate(const SetariEcran &setari);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void aseazaSiglaFirma();

    QImage m_fundal;
    QImage m_sigla;
    QPointer<Firma> m_firma;
    SetariEcran m_setari;
    bool m_editabil = false;
    QPointer<SiglaFirma> m_siglaFirma;

    std::optional<QPointF> m_apasat;         // where the button went down on the logo
    std::optional<QPointF> m_inceputTragere; // logo place when the drag began
};
