#pragma once

#include <QList>
#include <QRectF>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>

class QPainter;

// A row of options on a dark capsule: the chosen option sits on an orange capsule that slides when
// the choice changes, and a glass magnifier follows the pointer. Options are their positions; what
// they are, where they stand and how they are labelled is the subclass's.
class RandAlegere : public QWidget
{
    Q_OBJECT

public:
    explicit RandAlegere(QWidget *parinte = nullptr);

    // Where the moving pieces are drawn now.
    QRectF capsulaAleasa() const;
    QRectF lupa() const;
    double opacitateLupa() const;

    // The hovered option after the pointer left `iesita`: a late leave of an option the pointer
    // has already left for a neighbour changes nothing.
    static std::optional<int> dupaIesire(std::optional<int> peste, int iesita);
    // The option the keyboard moves to among `numar`: Left and Up the previous one, Right and Down
    // the next one (the row does not wrap), Home and End the ends. None for any other key.
    static std::optional<int> dupaTasta(int focalizata, int numar, int tasta);

public slots:
    // The caller's choice changed by other means.
    void reimprospateaza();

protected:
    virtual int numarOptiuni() const = 0;
    // Frame of an option in widget coordinates; null outside the row.
    virtual QRectF cadruOptiune(int index) const = 0;
    // The capsule behind all options.
    virtual QRectF cadruFundal() const = 0;
    // The caller's chosen option as a position (-1 when it is none of them), and the write of a choice.
    virtual int indexAles() const = 0;
    virtual void alege(int index) = 0;
    // The backdrop under the capsule's rim, and one option's label, drawn already scaled.
    virtual void deseneazaFundal(QPainter &p, const QRectF &cadru) const = 0;
    virtual void deseneazaOptiune(QPainter &p, int index, bool aleasa) const = 0;
    // The option the keyboard is on, or the one shown as chosen, has changed.
    virtual void focalizataSchimbata() {}
    virtual void afisataSchimbata() {}

    std::optional<int> indexPeste() const { return m_peste; }
    int indexAfisat() const { return m_afisata; }
    int indexFocalizat() const { return m_focalizata; }
    double scaraLa(int index) const;
    void intraLa(int index);
    void ieseDin(int index);
    // The options moved under the capsule: it stands on the chosen one at once.
    void aseazaCapsula();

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
