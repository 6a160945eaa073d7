#pragma once

#include "publishing/staretiktok.h"

#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>
#include <memory>
#include <optional>

// The application's one TikTok window. A request opens it, or brings a window that is sending to
// the front; the title bar's close only hides it, so a send can be looked at again.
class EcranTikTok
{
public:
    static EcranTikTok &comun();

    // Opens the window for `plecare`. While the held window is sending, it only comes to the front
    // and the new request is dropped; otherwise the held window closes and a new one reads the
    // account.
    void deschide(const PlecareTikTok &plecare);
    // Closes the window and forgets it with its state; a send under way finishes on its own.
    void inchide();
    // Demo build only: opens the window for a film at the top of the demo folder, then applies the
    // other comma-separated words ("vizibilitate", "comercial", "gata", "neconfirmat").
    void deschideMostra(const QString &comanda, std::optional<QUuid> firma);

    QWidget *fereastra() const { return m_fereastra; }
    std::shared_ptr<StareEcranTikTok> stare() const { return m_stare; }

    // Demo build only: puts the sample film at the top of the demo folder when it is not there.
    static void pregatesteFilmulMostra();
    inline static const QString numeFilmMostra = QStringLiteral("mostra-tiktok.mp4");
    inline static const QString textMostra =
        QStringLiteral("Tortul zilei: ciocolată belgiană și zmeură 🍫🍓 Comandă până la 12 și e gata diseară! "
                       "#cofetarie #brasov");

private:
    EcranTikTok() = default;

    QPointer<QWidget> m_fereastra;
    std::shared_ptr<StareEcranTikTok> m_stare;
};
