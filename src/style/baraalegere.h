#pragma once

#include "style/legatura.h"
#include "style/randalegere.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The segmented choice bar, apart from the option type: options are their positions and share the
// width equally.
class BaraAlegereBaza : public RandAlegere
{
    Q_OBJECT

public:
    static constexpr double inaltimeOptiune = 36;
    static constexpr double spatiuOptiuni = 2;
    static constexpr double margineInterioara = 4;
    // Room around the capsule for the magnifier that grows past the options.
    static constexpr double margineExterioara = 6;

    explicit BaraAlegereBaza(QStringList etichete, QWidget *parinte = nullptr);

    const QStringList &etichete() const { return m_etichete; }
    std::optional<int> peste() const { return indexPeste(); }
    int afisata() const { return indexAfisat(); }
    int focalizata() const { return indexFocalizat(); }

    // Frames in widget coordinates: the dark capsule and each option inside it.
    QRectF cadruBara() const;
    QRectF cadruOptiune(int index) const override;
    double scaraOptiune(int index) const { return scaraLa(index); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Pointer events of one option, as the bar receives them.
    void intra(int index) { intraLa(index); }
    void iese(int index) { ieseDin(index); }

protected:
    int numarOptiuni() const override { return int(m_etichete.size()); }
    QRectF cadruFundal() const override { return cadruBara(); }
    void deseneazaFundal(QPainter &p, const QRectF &cadru) const override;
    void deseneazaOptiune(QPainter &p, int index, bool aleasa) const override;
    void afisataSchimbata() override;

private:
    QStringList m_etichete;
};

// The bar over options of any type that compares for equality; the choice stays the caller's.
template <typename T>
class BaraAlegere : public BaraAlegereBaza
{
public:
    BaraAlegere(QList<std::pair<T, QString>> optiuni, Legatura<T> ales, QWidget *parinte = nullptr)
        : BaraAlegereBaza(etichetele(optiuni), parinte)
        , m_optiuni(std::move(optiuni))
        , m_ales(std::move(ales))
    {
        reimprospateaza();
    }

    const QList<std::pair<T, QString>> &optiuni() const { return m_optiuni; }

protected:
    int indexAles() const override
    {
        const T ales = m_ales.citeste();
        for (int i = 0; i < m_optiuni.size(); ++i) {
            if (m_optiuni.at(i).first == ales)
                return i;
        }
        return -1;
    }

    void alege(int index) override
    {
        if (index >= 0 && index < m_optiuni.size())
            m_ales.scrie(m_optiuni.at(index).first);
    }

private:
    static QStringList etichetele(const QList<std::pair<T, QString>> &optiuni)
    {
        QStringList e;
        for (const auto &o : optiuni)
            e << o.second;
        return e;
    }

    QList<std::pair<T, QString>> m_optiuni;
    Legatura<T> m_ales;
};
