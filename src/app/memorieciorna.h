#pragma once

#include "model/campanie.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

class SchitaPostare;

// The business page's memory of its post draft: the unsent draft and the campaign post it was
// last opened from, kept per business in the settings. It restores the draft when the page shows
// a business with an empty draft, and saves it again a moment after the last change. The draft
// always belongs to the business shown: a change of business, or the page going away, first
// writes what is still waiting to be saved under the business it was typed for.
class MemorieCiorna : public QObject
{
    Q_OBJECT

public:
    // The pause after the last change before the draft is saved.
    static constexpr std::chrono::milliseconds asteptare{600};

    // The scan of every campaign; tests hold it back to order its arrival. Empty restores the
    // scan of the campaign folders on a worker thread.
    using Scanare = std::function<QCoro::Task<QList<Campanie>>()>;
    static void folosesteScanarea(Scanare scanare);

    // Starts the restore for `idFirma` at once.
    MemorieCiorna(SchitaPostare &schita, const QUuid &idFirma, bool demo, QObject *parinte = nullptr);
    ~MemorieCiorna() override;

    QUuid idFirma() const { return m_idFirma; }
    // The first restore has ended, whatever it found: from now on the draft is saved by itself.
    bool pornita() const { return m_pornita; }
    bool restaurareInCurs() const { return m_restaurareInCurs; }
    bool salvareInAsteptare() const { return m_inAsteptare; }

    // Another business is shown: what waits is saved under the previous one, the draft is emptied
    // and the new business's draft restored.
    void schimbaFirma(const QUuid &idFirma);
    // Writes a waiting save now (the page goes away or is hidden).
    void salveazaAcum();

    // The link text of a campaign post: folder name, "|", post id.
    static std::optional<QString> textLegatura(const std::optional<std::pair<QString, QString>> &legatura);
    // Bars before the folder name are skipped; both parts must be non-empty; the id keeps any
    // further bars.
    static std::optional<std::pair<QString, QString>> citesteLegatura(const QString &text);
    static QString cheieUltimaPostare(const QUuid &idFirma);

signals:
    void pornitaChanged();
    // After every write or removal of the saved draft.
    void salvata();

private:
    QCoro::Task<> restaureaza();
    void termina(quint64 generatie);
    void laSchimbareSemnatura();
    void laSchimbareLegatura();
    void programeaza();
    void scrie();

    SchitaPostare &m_schita;
    QUuid m_idFirma;
    bool m_demo;
    bool m_pornita = false;
    bool m_restaurareInCurs = false;
    // Changes seen while a restore ran, saved once it ends.
    bool m_deSalvat = false;
    bool m_inAsteptare = false;
    // The draft is being emptied for another business: its changes belong to nobody.
    bool m_comutare = false;
    quint64 m_generatieSalvare = 0;
    quint64 m_generatieRestaurare = 0;
    QString m_semnatura;
    std::optional<QString> m_legatura;
};
