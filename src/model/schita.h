#pragma once

#include "model/campanie.h"
#include "model/proportie.h"
#include "model/retea.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>
#include <utility>

// What the saved drafts and the campaign writers need of the post being edited. The editor's
// draft implements these two interfaces; nothing here knows how it keeps its state.

// One photo of the draft.
struct FotoSchitaDate
{
    QUuid id;
    std::optional<QString> sursa; // the file it was imported from
    bool peFundal = false;        // goes out whole on a background instead of cropped
    QMap<Retea, Incadrare> incadrari;
};

// Reading the draft.
class VedereSchita
{
public:
    virtual ~VedereSchita() = default;

    virtual QString titlu() const = 0;
    virtual QString text() const = 0;
    virtual QString cuvinte() const = 0;
    virtual QMap<Retea, VariantaText> variante() const = 0;
    virtual QSet<Retea> alese() const = 0;
    // In the editor's order.
    virtual QList<FotoSchitaDate> fotografii() const = 0;
    virtual QMap<Retea, Proportie> proportiiAlese() const = 0;
    // The campaign folder and post id the draft was opened from.
    virtual std::optional<std::pair<QString, QString>> dinCampanie() const = 0;
    virtual std::optional<QString> sursaFilm() const = 0;
    // A photo, a film, a link to a campaign post, a story film, or any non-empty text.
    virtual bool areContinut() const = 0;
};

// Changing the draft through its own operations, so that it notifies as it always does.
class EditareSchita : public VedereSchita
{
public:
    // Imports a photo or film; a photo beyond the draft's limit is dropped, a file it cannot
    // open leaves its sentence in the draft.
    virtual void adaugaFisier(const QString &cale, bool sus, bool peFundal, const QMap<Retea, Incadrare> &incadrari,
                              std::optional<int> indexCampanie) = 0;
    virtual void schimbaFotoAratata(const std::optional<QUuid> &id) = 0;
    virtual void schimbaTitlu(const QString &titlu) = 0;
    virtual void schimbaText(const QString &text) = 0;
    virtual void schimbaCuvinte(const QString &cuvinte) = 0;
    virtual void schimbaVariante(const QMap<Retea, VariantaText> &variante) = 0;
    virtual void schimbaAlese(const QSet<Retea> &alese) = 0;
    // One entry of the chosen ratios; observers are told.
    virtual void schimbaProportie(Retea retea, Proportie proportie) = 0;
};
