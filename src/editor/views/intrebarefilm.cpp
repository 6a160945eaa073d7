#include "editor/views/intrebarefilm.h"

#include "editor/filmpestefotografii.h"

#include "style/intrebare.h"

#include <QPushButton>

namespace {

RaspunsFilm &raspunsFilmDeTest()
{
    static RaspunsFilm raspuns;
    return raspuns;
}

} // namespace

void folosesteRaspunsFilm(RaspunsFilm raspuns)
{
    raspunsFilmDeTest() = std::move(raspuns);
}

bool filmulPoateIntra(const SchitaPostare &schita, const QString &cale, QWidget *parinte)
{
    const std::optional<QString> intrebare = intrebareFilmPesteFotografii(schita, cale);
    if (!intrebare)
        return true;
    if (const RaspunsFilm &raspuns = raspunsFilmDeTest())
        return raspuns(*intrebare);
    // Answered before anything else is taken in: files dropped together go in one after another.
    Intrebare q(parinte, QStringLiteral("Film în loc de fotografii"), *intrebare);
    QPushButton *continua = q.addButton(QStringLiteral("Continuă"), QMessageBox::AcceptRole);
    QPushButton *renunta = q.addButton(QStringLiteral("Renunță"), QMessageBox::RejectRole);
    // Default and Escape both lead to the refusal, so going on takes a deliberate choice of the
    // other button.
    q.setDefaultButton(renunta);
    q.setEscapeButton(renunta);
    q.exec();
    return q.clickedButton() == continua;
}
