/*
 * Each function here changes the cover through SchitaPostare alone, which holds the own image, its
 * source and the flag saying whether it replaces the film's frame.
 */
#include "editor/views/coperta.h"

#include "editor/schitapostare.h"
#include "editor/views/alegefisier.h"
#include "model/biblioteca.h"

void alegeCopertaCadru(SchitaPostare &schita)
{
    schita.setFolosesteProprie(false);
}

void alegeCopertaProprie(SchitaPostare &schita, QWidget *parinte)
{
    if (schita.copertaProprie() && !schita.folosesteProprie()) {
        schita.setFolosesteProprie(true);
        return;
    }
    const QStringList tipuri{QStringLiteral("image/*")};
    if (const std::optional<QString> cale = alegeFisier(tipuri, parinte))
        schita.incarcaCopertaProprie(*cale);
}

void stergeCopertaProprie(SchitaPostare &schita)
{
    // Image, source and flag go together, so the draft is not left choosing an image it no longer
    // has.
    schita.setCopertaProprie(std::nullopt);
    schita.setSursaCoperta(std::nullopt);
    schita.setFolosesteProprie(false);
}

QFuture<void> primesteCopertaEditor(SchitaPostare &schita, const QString &cale, Firma &firma)
{
    schita.incarcaCopertaProprie(cale);
    // The returned future follows only the library's part.
    return Biblioteca::adauga(cale, firma, CategorieBiblioteca::coperti);
}

void primesteCopertaRetea(SchitaPostare &schita, Retea retea, const QString &cale)
{
    if (retea == Retea::tiktok)
        return;
    schita.incarcaCopertaProprie(cale);
}
