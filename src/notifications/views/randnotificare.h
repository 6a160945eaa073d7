#pragma once

#include "notifications/istoricnotificari.h"

#include <QRectF>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

// One network's link under a notification: its logo (or initial), the post's format, a red
// badge when the post did not go out there, and a click that opens the published post.
class TintaRetea : public QWidget
{
    Q_OBJECT

public:
    explicit TintaRetea(IstoricNotificari::Link tinta, QWidget *parinte = nullptr);

    const IstoricNotificari::Link &tinta() const { return m_tinta; }
    bool peste() const { return m_peste; }

    // Only a post that went out, with an http or https address, opens.
    static bool poateDeschide(const IstoricNotificari::Link &tinta);
    static QString textIndiciu(const IstoricNotificari::Link &tinta);
    // Opens the address when the chip may; false otherwise.
    bool deschide();

    QSize sizeHint() const override;
    // Where the chip paints, in its own coordinates: the mark (grown under the pointer) and the
    // failure badge.
    QRectF zonaDesenata(bool peste) const;

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void enterEvent(QEnterEvent *eveniment) override;
    void leaveEvent(QEvent *eveniment) override;
    void mouseReleaseEvent(QMouseEvent *eveniment) override;
    void keyPressEvent(QKeyEvent *eveniment) override;

private:
    void laSurvolare(bool peste);

    IstoricNotificari::Link m_tinta;
    std::optional<QString> m_format;
    bool m_peste = false;
};

// One notification of the history as a card: the type's icon and the time, the title, the body,
// the network links and, when the entry leads somewhere, a button to that section.
class RandNotificare : public QWidget
{
    Q_OBJECT

public:
    RandNotificare(IstoricNotificari::Element element, bool nou, bool evidentiat, std::function<void()> actiune,
                   QWidget *parinte = nullptr);

    const IstoricNotificari::Element &element() const { return m_element; }
    bool nou() const { return m_nou; }
    bool evidentiat() const { return m_evidentiat; }
    // The entry marked new or highlighted, or no longer: the row stays, only its marks change.
    void setStare(bool nou, bool evidentiat);
    // None: the row has no button.
    static std::optional<QString> etichetaActiune(const IstoricNotificari::Element &element);
    // The body without its opening "A plecat…" sentence when the links already say where.
    static QString corpAfisat(const IstoricNotificari::Element &element);
    static QString oraAfisata(const IstoricNotificari::Element &element);
    static QColor culoareTip(IstoricNotificari::Tip tip, const QPalette &paleta);

    QList<TintaRetea *> tinte() const;
    QWidget *buton() const { return m_buton; }

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    IstoricNotificari::Element m_element;
    bool m_nou;
    bool m_evidentiat;
    QLabel *m_titlu = nullptr;
    QWidget *m_buton = nullptr;
};
