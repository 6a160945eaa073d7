#pragma once

#include "editor/starepublicare.h"

#include <QDialog>
#include <QMap>
#include <QSharedPointer>
#include <QString>

class Firma;
class QLabel;
class QHBoxLayout;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class SchitaPostare;

// The sheet that publishes the edited post at once: what goes where before, the progress while
// it goes, each network's outcome after. It cannot be dismissed while a publication runs; the
// publication itself lives in the shared states and outlives the sheet.
class ConfirmarePublicare : public QDialog
{
    Q_OBJECT

public:
    ConfirmarePublicare(Firma &firma, SchitaPostare &schita, QWidget *parinte = nullptr);
    ~ConfirmarePublicare() override;

    // "Publici filmul?" for a film post, "Publici postarea?" otherwise.
    static QString titlu(const SchitaPostare &schita);

    QLabel *etichetaTitlu() const { return m_titlu; }
    const QSharedPointer<StareConfirmarePublicare> &stare() const { return m_stare; }
    QPushButton *butonPrimar() const { return m_primar; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *eveniment) override;
    void keyPressEvent(QKeyEvent *eveniment) override;

private:
    void citesteConturile();
    void reimprospateaza();
    void refaContinutul();
    void refaBara();
    QWidget *randPrevizualizare(const RandPrevizualizare &rand);
    QWidget *randTikTok(bool altele);
    QWidget *randTikTokDupa();
    QWidget *randRezultat(const RezultatPublicare &rezultat);
    QWidget *randRezultatFilm(const RandFilm &rand);
    QWidget *distribuireFacebook(const QUrl &link);

    Firma &m_firma;
    SchitaPostare &m_schita;
    QSharedPointer<StareConfirmarePublicare> m_stare;
    QMap<Retea, QString> m_conturi;
    QLabel *m_titlu;
    QWidget *m_continut;
    QVBoxLayout *m_sectiune;
    QLabel *m_eroare;
    QHBoxLayout *m_bara;
    QPushButton *m_primar = nullptr;
    QLabel *m_copiat = nullptr;
    QString m_cheieContinut;
    QString m_cheieBara;
};
