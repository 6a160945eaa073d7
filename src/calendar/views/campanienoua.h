#pragma once

#include "model/plancampanie.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPointer>
#include <functional>

class AlegereZiOra;
class Firma;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;

// The sheet that turns a period, weekdays, an hour, networks and a colour into a campaign folder
// with one empty post per chosen day. After a successful creation it hands the folder to
// `creata` and closes; a failure keeps it open with the sentence shown.
class CampanieNoua : public QDialog
{
    Q_OBJECT

public:
    CampanieNoua(Firma &firma, std::function<void(const QString &)> creata, QWidget *parinte = nullptr);

    const PlanCampanie &plan() const { return m_plan; }
    const QList<Retea> &reteleOferite() const { return m_oferite; }
    const std::optional<QString> &eroare() const { return m_eroare; }
    QString rezumatAfisat() const;
    QLineEdit *campNume() const { return m_nume; }
    QLineEdit *campPentru() const { return m_pentru; }
    QPushButton *butonCreeaza() const { return m_creeaza; }
    QPushButton *butonRenunta() const { return m_renunta; }
    AlegereZiOra *alegereInceput() const { return m_inceput; }
    AlegereZiOra *alegereSfarsit() const { return m_sfarsit; }
    QAbstractButton *butonZi(int numar) const { return m_butoaneZile.value(numar); }
    QAbstractButton *butonRetea(Retea retea) const { return m_butoaneRetele.value(retea); }
    QAbstractButton *butonCuloare(const QString &cheie) const { return m_butoaneCulori.value(cheie); }

    void creeaza();
    // The demo build's fill: "completeaza" names the campaign and sets every field at once.
    void laComandaDemo(const QMap<QString, QString> &comanda);
    // Tests set the build.
    void setDemo(bool demo) { m_demo = demo; }

protected:
    void showEvent(QShowEvent *eveniment) override;
    bool event(QEvent *eveniment) override;

private:
    void reimprospateaza();

    QPointer<Firma> m_firma;
    std::function<void(const QString &)> m_creata;
    QList<Retea> m_oferite;
    PlanCampanie m_plan;
    std::optional<QString> m_eroare;
    bool m_demo;

    QLineEdit *m_nume = nullptr;
    QLineEdit *m_pentru = nullptr;
    AlegereZiOra *m_inceput = nullptr;
    AlegereZiOra *m_sfarsit = nullptr;
    AlegereZiOra *m_ora = nullptr;
    QMap<int, QAbstractButton *> m_butoaneZile;
    QMap<Retea, QAbstractButton *> m_butoaneRetele;
    QMap<QString, QAbstractButton *> m_butoaneCulori;
    QLabel *m_rezumat = nullptr;
    QLabel *m_eroareEticheta = nullptr;
    QPushButton *m_renunta = nullptr;
    QPushButton *m_creeaza = nullptr;
};
