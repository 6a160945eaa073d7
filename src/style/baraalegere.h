#pragma once

#include "style/legatura.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>
#include <utility>

// The segmented choice bar, apart from the option type: options are their positions. The chosen
// option sits on an orange capsule that slides when the choice changes, and the glass magnifier
// follows the pointer.
class BaraAlegereBaza : public QWidget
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
    std::optional<int> peste() const { return m_peste; }
    int afisata() const { return m_afisata; }
    int focalizata() const { return m_focalizata; }

    // Frames in widget coordinates: the dark capsule and each option inside it.
    QRectF cadruBara() const;
    QRectF cadruOptiune(int index) const;
    // Where the moving pieces are drawn now.
    QRectF capsulaAleasa() const;
    QRectF lupa() const;
    double opacitateLupa() const;
    double scaraOptiune(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Pointer events of one option, as the bar receives them.
    void intra(int index);
    void iese(int index);

    // The hovered option after the pointer left `iesita`: a late leave of an option the pointer
    // has already left for a neighbour changes nothing.
    static std::optional<int> dupaIesire(std::optional<int> peste, int iesita);

public slots:
    // The caller's choice changed by other means.
    void reimprospateaza();

protected:
    // The caller's chosen option as a position (-1 when it is none of them), and the write of a click.
    virtual int indexAles() const = 0;
    virtual void alege(int index) = 0;

    void paintEvent(QPaintEvent *eveniment) override;
    void mouseMoveEvent(QMouseEvent *eveniment) override;
    void mousePressEvent(QMouseEvent *eveniment) override;
    void mouseReleaseEvent(QMouseEvent *eveniment) override;
    void leaveEvent(QEvent *eveniment) override;
    void keyPressEvent(QKeyEvent *eveniment) override;
    void focusInEvent(QFocusEvent *eveniment) override;
    void focusOutEvent(QFocusEvent *eveniment) override;

private:
    std::optional<int> optiuneLa(const QPointF &punct) const;
    void setPeste(std::optional<int> nou);
    double progresPeste() const;
    double progresAles() const;
    void scrieAlegerea(int index);

    QStringList m_etichete;
    std::optional<int> m_peste;
    int m_afisata = -1;
    int m_focalizata = 0;
    std::optional<int> m_apasata;

    QVariantAnimation m_animatieAles;
    QRectF m_alesDe;
    QVariantAnimation m_animatiePeste;
    QRectF m_lupaDe;
    double m_opacitateLupaDe = 0;
    QList<double> m_scaraDe;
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
