#pragma once

#include "engagement/starecomentariifirma.h"
#include "engagement/views/paginaimplicare.h"

class CasetaComentariu;
class Firma;
class NotaAscunse;
class PostareCuComentarii;

// The comments page of a business: besides the shared page, the hidden-comment notes; the comments
// that wait for an answer are its cards and every comment, grouped by post, its list.
class ComentariiFirma : public PaginaImplicare
{
    Q_OBJECT

public:
    explicit ComentariiFirma(Firma &firma, QWidget *parinte = nullptr);
    ComentariiFirma(QUuid idSeif, std::optional<QString> folder, StareComentariiFirma::Servicii servicii,
                    QWidget *parinte = nullptr);

    StareComentariiFirma *stare() const { return m_stare; }
    AntetSectiune *antetDeRaspuns() const { return antetCasete(); }
    AntetSectiune *antetPePostari() const { return antetLista(); }
    QLabel *golDeRaspuns() const { return golCasete(); }
    QLabel *golPePostari() const { return golLista(); }
    // The cards and post groups made so far, in list order: the rest are made as they scroll
    // into view.
    QList<CasetaComentariu *> casete() const;
    QList<PostareCuComentarii *> grupuri() const;
    QList<NotaAscunse *> note() const;

protected:
    QList<std::pair<QString, QString>> optiuniFiltru() const override { return m_stare->liste().chipuri; }
    QList<std::pair<QString, QString>> erori() const override { return m_stare->liste().erori; }
    QString numeRetea(const QString &cheie) const override;
    QString timpDeLaCitire(const QDateTime &adus) const override;
    void refaBlocuri() override;
    bool completeazaBlocuri() override;

private:
    CasetaComentariu *facCaseta(const Comentariu &comentariu);
    PostareCuComentarii *facGrup(const ListeComentarii::GrupPostare &grup);

    StareComentariiFirma *m_stare;
    QWidget *m_note;
    QVBoxLayout *m_noteColoana;
    QList<ListeComentarii::BlocAscunse> m_noteAratate;
};
