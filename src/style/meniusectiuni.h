#pragma once

#include "model/sectiune.h"
#include "style/legatura.h"
#include "style/randalegere.h"

#include <QHash>
#include <QRectF>
#include <optional>

// The row of a business page's sections: counts show as badges beside the titles.
class MeniuSectiuni : public RandAlegere
{
    Q_OBJECT

public:
    MeniuSectiuni(Legatura<Sectiune> sectiune, QHash<Sectiune, qint64> insigne, QWidget *parinte = nullptr);

    void setInsigne(QHash<Sectiune, qint64> insigne);

    std::optional<Sectiune> peste() const;
    // The entry the keyboard is on: arrows move it, Enter or Space choose it.
    Sectiune focalizata() const { return toateSectiunile().at(indexFocalizat()); }
    // Frame of an entry, and of the capsule behind them all, in widget coordinates.
    QRectF cadruIntrare(Sectiune sectiune) const { return cadruOptiune(indexSectiune(sectiune)); }
    QRectF cadruMeniu() const;
    // The badge of an entry at rest (unscaled); empty when it has none.
    QRectF cadruInsigna(Sectiune sectiune) const;
    double scaraIntrare(Sectiune sectiune) const { return scaraLa(indexSectiune(sectiune)); }
    QString textInsigna(Sectiune sectiune) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Pointer events of one entry, as the row receives them.
    void intra(Sectiune sectiune) { intraLa(indexSectiune(sectiune)); }
    void iese(Sectiune sectiune) { ieseDin(indexSectiune(sectiune)); }

protected:
    int numarOptiuni() const override { return int(toateSectiunile().size()); }
    QRectF cadruOptiune(int index) const override;
    QRectF cadruFundal() const override { return cadruMeniu(); }
    int indexAles() const override { return indexSectiune(m_sectiune.citeste()); }
    void alege(int index) override;
    void deseneazaFundal(QPainter &p, const QRectF &cadru) const override;
    void deseneazaOptiune(QPainter &p, int index, bool aleasa) const override;
    void focalizataSchimbata() override;
    void changeEvent(QEvent *eveniment) override;

private:
    static int indexSectiune(Sectiune sectiune) { return int(toateSectiunile().indexOf(sectiune)); }
    void masoara();

    Legatura<Sectiune> m_sectiune;
    QHash<Sectiune, qint64> m_insigne;
    QList<double> m_latimi;
};
