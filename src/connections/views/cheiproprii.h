#pragma once

#include "connections/views/editorchei.h"
#include "server/serverchei.h"

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QVBoxLayout;

// The "Chei proprii" section: the key groups the server offers, one glass row each, where the
// user puts, changes or removes the ID and secret of their own developer application. What is
// stored applies to the whole account.
class CheiProprii : public QWidget
{
    Q_OBJECT

public:
    // The three requests; the application's server unless a test gives its own.
    struct Servicii
    {
        std::function<QCoro::Task<QList<GrupChei>>()> aduce;
        std::function<QCoro::Task<>(const QString &)> sterge; // group key
        std::function<QCoro::Task<>(const QString &, const QString &, const QString &)> salveaza;

        static Servicii server();
    };

    explicit CheiProprii(QWidget *parent = nullptr);
    explicit CheiProprii(Servicii servicii, QWidget *parinte = nullptr);

    const QList<GrupChei> &grupuri() const { return m_grupuri; }
    std::optional<QString> eroare() const { return m_eroare; }
    std::optional<GrupChei> deEditat() const { return m_deEditat; }
    std::optional<GrupChei> deSters() const { return m_deSters; }
    EditorChei *editor() const { return m_editor; }
    QMessageBox *confirmare() const { return m_confirmare; }
    // The row of a group, by its key; null when it is not listed.
    QWidget *rand(const QString &grup) const;

    // What a group's row says, apart from the widgets.
    struct AspectRand
    {
        QString stare;                   // the state line
        bool stareLuminoasa = false;     // paper colour rather than muted
        std::optional<QString> linieId;  // "ID " and the ID
        bool sterge = false;             // the "Șterge" button
        QString butonEditare;            // "Schimbă" or "Pune cheile"
    };
    static AspectRand aspect(const GrupChei &grup);

    // Reloads the groups. Loads may overlap (one on show, one after a save); each is numbered and
    // a result is applied only when no later load has been applied already, and never after the
    // screen has gone away.
    QCoro::Task<> incarca();
    // Removes the own keys of a group, then reloads.
    QCoro::Task<> sterge(GrupChei grup);
    // Opens the editor sheet / the removal confirmation for a group.
    void editeaza(const GrupChei &grup);
    void cereStergerea(const GrupChei &grup);

signals:
    void schimbat();

protected:
    void showEvent(QShowEvent *eveniment) override;
    void hideEvent(QHideEvent *eveniment) override;

private:
    static QCoro::Task<> reincarcaDaca(QPointer<CheiProprii> ecran);
    void aplica(quint64 numar, const std::optional<QList<GrupChei>> &grupuri, const std::optional<QString> &eroare);
    void reconstruiesteLista();
    void arataEroarea();

    Servicii m_servicii;
    QList<GrupChei> m_grupuri;
    std::optional<QString> m_eroare;
    std::optional<GrupChei> m_deEditat;
    std::optional<GrupChei> m_deSters;

    quint64 m_ultimaPornita = 0;  // number of the last load started
    quint64 m_ultimaAplicata = 0; // number of the last load whose result was applied
    quint64 m_anulatePana = 0;    // loads up to this number were cancelled when the screen went away

    QLabel *m_textEroare;
    QWidget *m_lista;
    QVBoxLayout *m_stivaLista;
    QPointer<EditorChei> m_editor;
    QPointer<QMessageBox> m_confirmare;
};
