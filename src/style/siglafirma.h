#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class Firma;

// A business's logo as a round badge, or its initials when there is none. Dropping an image file
// on it replaces the logo.
class SiglaFirma : public QWidget
{
    Q_OBJECT

public:
    // The folder operations the badge needs; the application wires the real ones at start.
    struct Servicii
    {
        std::function<std::optional<QString>(const Firma &)> folderFirma;
        // Throws an Eroare with the sentence for the user.
        std::function<void(const QString &cale, Firma &)> importaSigla;
    };
    static void setServicii(Servicii servicii);
    static const Servicii &servicii();

    SiglaFirma(Firma *firma, double marime, QWidget *parinte = nullptr);
    ~SiglaFirma() override;

    // The business's logo file was replaced: every badge of that business on screen reads it again.
    static void siglaSchimbata(const Firma *firma);

    QSize sizeHint() const override;
    double marime() const { return m_marime; }
    // A view whose side follows its host's size (the opening screen's logo cell).
    void setMarime(double marime);

    bool areSigla() const { return !m_logo.isNull(); }
    bool tintaActiva() const { return m_tintaActiva; }
    int versiune() const { return m_versiune; }
    std::optional<QString> eroare() const { return m_eroare; }
    QString identitate() const;

public slots:
    // Reads the logo files again.
    void incarcaSigla();

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void showEvent(QShowEvent *eveniment) override;
    void dragEnterEvent(QDragEnterEvent *eveniment) override;
    void dragLeaveEvent(QDragLeaveEvent *eveniment) override;
    void dropEvent(QDropEvent *eveniment) override;

private:
    void identitateSchimbata();
    void arataEroarea();

    QPointer<Firma> m_firma;
    double m_marime;
    QImage m_logo;
    bool m_tintaActiva = false;
    int m_versiune = 0;
    std::optional<QString> m_eroare;
    QString m_identitateIncarcata;
};
