#pragma once

#include "app/meniucont.h"

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class ContCorvalina;
class Firma;
class QHBoxLayout;
class QLabel;
class QPushButton;

// The signed-in account at the top of a business's settings: who is signed in, the account
// menu's actions, signing out and deleting the account on the server. It keeps no account data
// of its own: what it shows is the shared account object's, so it changes with every other view
// of it. It never navigates: once signed out, the root view shows the sign-in screen.
class ContulTau : public QWidget
{
    Q_OBJECT

public:
    struct ButonMeniu
    {
        QString titlu;
        bool distructiv = false;
        std::function<void()> MeniuCont::*actiune = nullptr;
    };
    // The menu row, in order; "Ieși din cont" only while a PIN is asked for.
    static QList<ButonMeniu> butoaneMeniu(bool cerePin);

    static inline const QString textCitire = QStringLiteral("Se citește contul…");
    static inline const QString textIesire = QStringLiteral("Ieși din contul Apple");
    static inline const QString textStergere = QStringLiteral("Șterge contul Corvalina Dezido");

    // `firmeLocale` lists every business kept on this computer; their vault ids go with a deletion.
    ContulTau(std::optional<MeniuCont> actiuni, std::function<QList<Firma *>()> firmeLocale, ContCorvalina &cont,
              QWidget *parinte = nullptr);

    bool lucreaza() const { return m_lucreaza; }
    // What the identity text shows now, line by line.
    QLabel *etichetaCitire() const { return m_citire; }
    QLabel *etichetaEmail() const { return m_email; }
    QLabel *etichetaProblema() const { return m_problema; }
    QPushButton *butonIesire() const { return m_iesire; }
    QPushButton *butonStergere() const { return m_stergere; }
    // The menu row's buttons as shown; empty without actions.
    QList<QPushButton *> butoaneAfisate() const;
    QMessageBox *dialogDeschis() const { return m_dialog; }

    // The two confirmations, as their buttons open them.
    void confirmaIesirea();
    void confirmaStergerea();
    // What their action buttons start.
    QCoro::Task<> iesi();
    QCoro::Task<> stergeContul();

protected:
    void showEvent(QShowEvent *eveniment) override;

private:
    void actualizeaza();
    void construiesteMeniul();
    QMessageBox *dialogNou(const QString &titlu, const QString &mesaj, const QString &actiune,
                           std::function<void()> laConfirmare);

    std::optional<MeniuCont> m_actiuni;
    std::function<QList<Firma *>()> m_firmeLocale;
    ContCorvalina &m_cont;
    bool m_lucreaza = false;

    QLabel *m_citire;
    QLabel *m_email;
    QLabel *m_problema;
    QPushButton *m_iesire;
    QWidget *m_randMeniu = nullptr;
    QHBoxLayout *m_meniu = nullptr;
    QPushButton *m_stergere;
    QPointer<QMessageBox> m_dialog;
};
