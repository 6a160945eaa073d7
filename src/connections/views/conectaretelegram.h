#pragma once

#include <QDialog>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;

// Connecting Telegram: the user pastes the bot's token and names the channel; both are checked
// against the Bot interface and kept in the vault. The token is never shown once typed.
class ConectareTelegram : public QDialog
{
    Q_OBJECT

public:
    ConectareTelegram(QUuid firma, std::function<void()> dupaConectare, QWidget *parinte = nullptr);

    // "Conectează" is enabled only with a token and a channel that are more than spaces and tabs.
    static bool poateConecta(const QString &token, const QString &canal, bool seVerifica);

    bool seVerifica() const { return m_seVerifica; }
    std::optional<QString> eroare() const { return m_eroare; }
    QLineEdit *campToken() const { return m_token; }
    QLineEdit *campCanal() const { return m_canal; }
    QPushButton *butonConecteaza() const { return m_conecteaza; }

    QCoro::Task<> conecteaza();

private:
    void actualizeaza();

    QUuid m_firma;
    std::function<void()> m_dupaConectare;
    bool m_seVerifica = false;
    std::optional<QString> m_eroare;
    QLineEdit *m_token;
    QLineEdit *m_canal;
    QLabel *m_explicatie;
    QLabel *m_textEroare;
    QPushButton *m_renunta;
    QPushButton *m_conecteaza;
};
