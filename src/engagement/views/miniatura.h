#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>

// A post's square thumbnail: the image from its web address, the ground of a missing image while
// it loads or when it fails, or the network's logo on a plain square when there is no address;
// with an address, the network's logo as a small round badge on the lower trailing corner. The
// widget takes 7 points more than its side on its trailing and bottom edges for that badge.
class Miniatura : public QWidget
{
    Q_OBJECT

public:
    enum class Stare { faraAdresa, seIncarca, incarcata, esuata };

    Miniatura(std::optional<QString> adresa, QString retea, int latura, QWidget *parinte = nullptr);

    Stare stare() const { return m_stare; }
    bool areInsigna() const;
    int latura() const { return m_latura; }
    QSize sizeHint() const override { return {m_latura + 7, m_latura + 7}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Forgets the images kept for the process (tests start each case afresh).
    static void golesteMemoria();

signals:
    void stareSchimbata();

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    void incarca();
    void primeste(const std::optional<QImage> &imagine);

    std::optional<QString> m_adresa;
    QString m_retea;
    int m_latura;
    Stare m_stare = Stare::faraAdresa;
    QImage m_imagine;
};
