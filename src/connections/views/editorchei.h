#pragma once

#include "server/serverchei.h"

#include <QDialog>
#include <QList>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The sheet where the user types the ID and secret of their own developer application for one
// group. The secret field starts empty every time: a stored secret is never shown, and changing
// an ID means typing the secret again.
class EditorChei : public QDialog
{
    Q_OBJECT

public:
    // Stores the keys of a group (group key, ID, secret), already trimmed.
    using Salvare = std::function<QCoro::Task<>(const QString &, const QString &, const QString &)>;
    // Runs after a successful save and is awaited before the sheet closes.
    using DupaSalvare = std::function<QCoro::Task<>()>;

    EditorChei(GrupChei grup, DupaSalvare dupaSalvare, Salvare salvare, QWidget *parinte = nullptr);

    const GrupChei &grup() const { return m_grup; }
    bool seSalveaza() const { return m_seSalveaza; }
    std::optional<QString> eroare() const { return m_eroare; }
    std::optional<QString> copiat() const { return m_copiat; }

    QLineEdit *campId() const { return m_id; }
    QLineEdit *campSecret() const { return m_secret; }
    QPushButton *butonSalveaza() const { return m_salveaza; }
    QPushButton *butonRenunta() const { return m_renunta; }
    // One "Copiază" button per redirect address, in order.
    const QList<QPushButton *> &butoaneCopiere() const { return m_copiere; }

    // "Adresa de întoarcere (o pui în aplicația ta)" for fewer than two addresses, else the plural.
    static QString etichetaAdrese(int numar);
    // Save is possible while nothing is being saved and neither field is blank.
    static bool poateSalva(bool seSalveaza, const QString &clientId, const QString &secret);

    QCoro::Task<> salveaza();
    void copiaza(const QString &adresa);

signals:
    void stareSchimbata();

private:
    void actualizeaza();

    GrupChei m_grup;
    DupaSalvare m_dupaSalvare;
    Salvare m_salvare;
    bool m_seSalveaza = false;
    std::optional<QString> m_eroare;
    std::optional<QString> m_copiat;

    QLineEdit *m_id;
    QLineEdit *m_secret;
    QLabel *m_textEroare;
    QPushButton *m_renunta;
    QPushButton *m_salveaza;
    QList<QPushButton *> m_copiere;
};
