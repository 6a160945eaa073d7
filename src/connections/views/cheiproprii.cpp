/*
 * Shows the groups of networks for which the user can set developer keys, and lets them be added,
 * changed or removed. Showing the screen starts incarca, whose result goes through aplica; that
 * drops outdated answers and calls reconstruiesteLista when the list differs. Editing and removal
 * both finish by loading the list again rather than patching it in place. Server work goes through
 * the functions in Servicii, and the coroutines hold a QPointer to the screen because it may be
 * destroyed while they wait.
 */
#include "connections/views/cheiproprii.h"

#include "connections/views/editorchei.h"
#include "connections/views/etichetascurtata.h"
#include "connections/views/stilchei.h"
#include "platform/eroare.h"
#include "style/cadrufundal.h"
#include "style/cardsticla.h"
#include "style/intrebare.h"
#include "style/sigla.h"
#include "style/tema.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cmath>

namespace {

// A group's row on its glass card: the card tinted from the left by the first network's colour,
// magnifying the dotted background beneath it.
class RandCheiProprii : public QWidget
{
public:
    RandCheiProprii(const QColor &nuanta, QWidget *parinte)
        : QWidget(parinte)
        , m_nuanta(nuanta)
    {
        setAttribute(Qt::WA_StyledBackground, false);
        // The glass shows the background under it, so the row must be painted again when that
        // changes. With the row as context, the connection ends when the row does.
        connect(&CadruFundal::instanta(), &CadruFundal::schimbat, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        CardSticla::Aspect aspect;
        aspect.nuanta = m_nuanta;
        aspect.nuantaDreapta = Qt::transparent;
        // The same 1.22 is passed to the kept glass below; change the two together.
        aspect.marire = 1.22;
        QPainter p(this);
        CardSticla::deseneaza(p, card, aspect, m_sticla.pentru(this, card, 1.22));
    }

private:
    QColor m_nuanta;
    CardSticla::Pastrata m_sticla;
};

QLabel *pictogramaCheiProprii(Retea retea, QWidget *parinte)
{
    auto *l = new QLabel(parinte);
    l->setFixedSize(40, 40);
    l->setAlignment(Qt::AlignCenter);
    l->setToolTip(nume(retea));
    l->setPixmap(Sigla::reteaInCadru(retea, 40, l->devicePixelRatioF()));
    return l;
}

// Buttons read "&" as a shortcut mark; none of ours has one.
QPushButton *butonCheiProprii(const QString &text, QWidget *parinte)
{
    auto *b = new QPushButton(text, parinte);
    b->setAutoDefault(false);
    return b;
}

// The removal goes straight through the own-keys request; its reply body says nothing more.
QCoro::Task<> stergeCheiProprii(QString grup)
{
    // Path and method are locals of the coroutine, so they live until the reply has come. A failed
    // request leaves here as an exception, which CheiProprii::sterge turns into the error text.
    const QString cale = ServerChei::caleGrup(grup);
    const QByteArray metoda = "DELETE";
    QCoro::Task<QByteArray> cerere = ServerChei::cerere(cale, metoda);
    co_await std::move(cerere);
}

} // namespace

// The set used by the plain constructor. The other constructor accepts any functions of the same
// shape, so the screen can run without the server.
CheiProprii::Servicii CheiProprii::Servicii::server()
{
    Servicii s;
    s.aduce = [] { return ServerChei::aduce(); };
    s.sterge = [](const QString &grup) { return stergeCheiProprii(grup); };
    s.salveaza = [](const QString &grup, const QString &id, const QString &secret) {
        return ServerChei::salveaza(grup, id, secret);
    };
    return s;
}

CheiProprii::CheiProprii(QWidget *parent)
    : CheiProprii(Servicii::server(), parent)
{
}

CheiProprii::CheiProprii(Servicii servicii, QWidget *parinte)
    : QWidget(parinte)
    , m_servicii(std::move(servicii))
{
    setObjectName(QStringLiteral("cheiProprii"));
    auto *stiva = new QVBoxLayout(this);
    stiva->setContentsMargins(0, 0, 0, 0);
    stiva->setSpacing(14);

    auto *titlu = new QLabel(QStringLiteral("Chei proprii"), this);
    titlu->setFont(fontAfacad(27));
    stiva->addWidget(titlu);

    auto *explicatie = StilChei::eticheta(
        QStringLiteral("Dacă ai aplicația ta de dezvoltator pe o rețea, pune aici ID-ul și secretul ei. Conectările "
                       "făcute după aceea folosesc cheile tale, la toate firmele contului. Fără chei proprii, rețelele "
                       "merg prin aplicațiile Corvalina Dezido."),
        14, QFont::Normal, Tema::textSecundar().rezolva(true), this);
    explicatie->setWordWrap(true);
    explicatie->setMaximumWidth(640);
    // Six points more below it than between the other items.
    explicatie->setContentsMargins(0, 0, 0, 6);
    // At most 640 wide and held to the leading edge; a row keeps the wrapped text's height right.
    auto *randExplicatie = new QHBoxLayout;
    randExplicatie->addWidget(explicatie, 1);
    randExplicatie->addStretch(0);
    stiva->addLayout(randExplicatie);

    // Stays empty and hidden until arataEroarea finds a message in m_eroare.
    m_textEroare = StilChei::eticheta(QString(), 14, QFont::Normal, StilChei::portocaliuEroare(), this);
    m_textEroare->setObjectName(QStringLiteral("eroare"));
    m_textEroare->setWordWrap(true);
    m_textEroare->hide();
    stiva->addWidget(m_textEroare);

    auto *centru = new QHBoxLayout;
    // With stretches 1, 100 and 1 the list takes nearly the whole width until its limit of 720;
    // beyond that the sides share the rest. At 1000 wide, each side gets 140.
    centru->addStretch(1);
    m_lista = new QWidget(this);
    m_lista->setMaximumWidth(720);
    m_lista->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_stivaLista = new QVBoxLayout(m_lista);
    m_stivaLista->setContentsMargins(0, 0, 0, 0);
    m_stivaLista->setSpacing(12);
    centru->addWidget(m_lista, 100);
    centru->addStretch(1);
    stiva->addLayout(centru);
}

// Without a client id the group runs on the common applications, and the early return sets neither
// an id line nor removal. With id "abc" and no check result yet, the row reads "Cheile tale, încă
// neverificate" and "ID abc", and can be removed.
CheiProprii::AspectRand CheiProprii::aspect(const GrupChei &grup)
{
    AspectRand a;
    if (!grup.clientId) {
        a.stare = QStringLiteral("Aplicațiile Corvalina");
        a.butonEditare = QStringLiteral("Pune cheile");
        return a;
    }
    // Only the wording tells a checked key from one not checked yet.
    a.stare = grup.verificat.value_or(false) ? QStringLiteral("Cheile tale") : QStringLiteral("Cheile tale, încă neverificate");
    a.stareLuminoasa = true;
    a.linieId = QStringLiteral("ID ") + *grup.clientId;
    a.sterge = true;
    a.butonEditare = QStringLiteral("Schimbă");
    return a;
}

QWidget *CheiProprii::rand(const QString &grup) const
{
    // Looks only at direct children of the list. Rows taken out by reconstruiesteLista lose their
    // parent at once, so an old row waiting for deletion is not found in place of the new one.
    return m_lista->findChild<QWidget *>(QStringLiteral("rand-") + grup, Qt::FindDirectChildrenOnly);
}

void CheiProprii::showEvent(QShowEvent *eveniment)
{
    QWidget::showEvent(eveniment);
    // Spontaneous events come from the window system, such as restoring a minimised window; only a
    // show made by the program itself loads the list. The returned task is not awaited and runs on
    // by itself.
    if (!eveniment->spontaneous())
        incarca();
}

void CheiProprii::hideEvent(QHideEvent *eveniment)
{
    QWidget::hideEvent(eveniment);
    if (!eveniment->spontaneous())
        m_anulatePana = m_ultimaPornita;
}

QCoro::Task<> CheiProprii::incarca()
{
    // The number is taken before the first wait, so it follows the order in which loads started,
    // not the order in which they end.
    const quint64 numar = ++m_ultimaPornita;
    QPointer<CheiProprii> paza(this);
    // Copied out of the object, so the function stays alive even if the screen is destroyed during
    // the request.
    const auto aduce = m_servicii.aduce;
    std::optional<QList<GrupChei>> grupuri;
    std::optional<QString> eroare;
    try {
        QCoro::Task<QList<GrupChei>> cerere = aduce();
        grupuri = co_await std::move(cerere);
    } catch (const std::exception &e) {
        // Kept as text, since the exception object is gone after the handler.
        eroare = textEroare(e);
    }
    // From the wait on, the screen may no longer exist; only the guarded pointer may be used to
    // reach it.
    if (paza)
        paza->aplica(numar, grupuri, eroare);
}

void CheiProprii::aplica(quint64 numar, const std::optional<QList<GrupChei>> &grupuri, const std::optional<QString> &eroare)
{
    // A load that ends after a later one was applied holds an older list: applying it would put
    // back a state from before a save.
    if (numar <= m_ultimaAplicata || numar <= m_anulatePana)
        return;
    // If loads 4 and 5 are running and 5 ends first, this becomes 5 and the later answer of 4 is
    // dropped. Failures count as well, so an older success cannot hide a newer error.
    m_ultimaAplicata = numar;
    if (grupuri) {
        m_eroare.reset();
        // An unchanged list keeps its row widgets. After a failed load the rows also stay, with
        // the error shown above them.
        if (*grupuri != m_grupuri) {
            m_grupuri = *grupuri;
            reconstruiesteLista();
        }
    } else {
        m_eroare = eroare;
    }
    arataEroarea();
    emit schimbat();
}

// Static and given a guarded pointer, so the editor may call it after the screen is gone; it then
// ends without doing anything.
QCoro::Task<> CheiProprii::reincarcaDaca(QPointer<CheiProprii> ecran)
{
    if (!ecran)
        co_return;
    QCoro::Task<> incarcare = ecran->incarca();
    co_await std::move(incarcare);
}

QCoro::Task<> CheiProprii::sterge(GrupChei grup)
{
    QPointer<CheiProprii> paza(this);
    const auto stergere = m_servicii.sterge;
    std::optional<QString> esec;
    try {
        QCoro::Task<> cerere = stergere(grup.grup);
        co_await std::move(cerere);
    } catch (const std::exception &e) {
        esec = textEroare(e);
    }
    if (!paza)
        co_return;
    // A failed removal leaves the list as it was and shows the reason. A successful one does not
    // touch the rows itself: the reload brings the new list and clears any earlier error.
    if (esec) {
        paza->m_eroare = esec;
        paza->arataEroarea();
        emit paza->schimbat();
        co_return;
    }
    QCoro::Task<> reincarcare = reincarcaDaca(paza);
    co_await std::move(reincarcare);
}

void CheiProprii::editeaza(const GrupChei &grup)
{
    // A second request is ignored while an editor is still there.
    if (m_editor)
        return;
    m_deEditat = grup;
    QPointer<CheiProprii> paza(this);
    // The editor gets the reload as a callback through the guarded pointer, and the save function
    // from the same services, so it needs no knowledge of this screen.
    auto *editor = new EditorChei(grup, [paza] { return reincarcaDaca(paza); }, m_servicii.salveaza, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor, &QDialog::finished, this, [this] {
        m_deEditat.reset();
        emit schimbat();
    });
    m_editor = editor;
    // open returns at once, so what follows the editing hangs on the finished signal above.
    editor->open();
    emit schimbat();
}

void CheiProprii::cereStergerea(const GrupChei &grup)
{
    if (m_confirmare)
        return;
    m_deSters = grup;
    const QString titlu = QStringLiteral("Ștergi cheile tale pentru ") + grup.nume + QStringLiteral("?");
    auto *dialog = new Intrebare(this, titlu,
                                 QStringLiteral("Firmele conectate cu aceste chei nu mai pot publica până le conectezi din nou."));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    QPushButton *da = dialog->addButton(QStringLiteral("Șterge"), QMessageBox::DestructiveRole);
    QPushButton *renunta = dialog->addButton(QStringLiteral("Renunță"), QMessageBox::RejectRole);
    // Return keeps the keys: removing them is never the default.
    dialog->setDefaultButton(renunta);
    dialog->setEscapeButton(renunta);
    // The group is captured by value: the rows and m_grupuri may be replaced while the question is
    // open.
    connect(dialog, &QMessageBox::finished, this, [this, dialog, da, grup] {
        // Only the removal button counts as a yes; Escape or closing the box leads to no removal.
        const bool confirmat = dialog->clickedButton() == da;
        // Cleared and announced before the removal starts, so listeners see the question as closed
        // while the request still runs.
        m_deSters.reset();
        emit schimbat();
        if (confirmat)
            sterge(grup);
    });
    m_confirmare = dialog;
    dialog->open();
    emit schimbat();
}

void CheiProprii::arataEroarea()
{
    m_textEroare->setText(m_eroare.value_or(QString()));
    m_textEroare->setVisible(m_eroare.has_value());
}

void CheiProprii::reconstruiesteLista()
{
    // takeAt returns null once the layout is empty, which ends the loop.
    while (QLayoutItem *element = m_stivaLista->takeAt(0)) {
        if (QWidget *w = element->widget()) {
            // Out of the list at once; deleted later, as a click of its own may still be running.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete element;
    }
    const QColor secundar = Tema::textSecundar().rezolva(true);
    for (const GrupChei &grup : std::as_const(m_grupuri)) {
        const QList<Retea> retele = grup.retele();
        // A group without networks gets a transparent tint, as first() needs a list that is not
        // empty.
        auto *rand = new RandCheiProprii(retele.isEmpty() ? QColor(Qt::transparent) : culoare(retele.first()), m_lista);
        rand->setObjectName(QStringLiteral("rand-") + grup.grup);
        auto *orizontal = new QHBoxLayout(rand);
        orizontal->setContentsMargins(22, 16, 22, 16);
        orizontal->setSpacing(16);

        auto *pictograme = new QWidget(rand);
        // Room for two logos and their gap, 40 + 10 + 40 = 90, so the texts start at the same
        // place in each row, also next to a single logo.
        pictograme->setFixedWidth(90);
        auto *sir = new QHBoxLayout(pictograme);
        sir->setContentsMargins(0, 0, 0, 0);
        sir->setSpacing(10);
        for (Retea r : retele)
            sir->addWidget(pictogramaCheiProprii(r, pictograme), 0, Qt::AlignVCenter);
        sir->addStretch(1);
        orizontal->addWidget(pictograme, 0, Qt::AlignVCenter);

        const AspectRand a = aspect(grup);
        auto *texte = new QVBoxLayout;
        texte->setSpacing(4);
        texte->addWidget(StilChei::eticheta(grup.nume, 14, QFont::Normal, secundar, rand));
        QLabel *stare = StilChei::eticheta(a.stare, 16, QFont::DemiBold, a.stareLuminoasa ? hartie() : secundar, rand);
        stare->setObjectName(QStringLiteral("stare"));
        texte->addWidget(stare);
        // Only groups with the user's own keys have this line; the others show just the name and
        // the status.
        if (a.linieId) {
            auto *id = new EtichetaScurtata(*a.linieId, rand);
            id->setObjectName(QStringLiteral("id"));
            id->setFont(StilChei::scris(13));
            StilChei::coloreaza(id, secundar);
            texte->addWidget(id);
        }
        orizontal->addLayout(texte, 1);
        orizontal->addSpacing(20);

        if (a.sterge) {
            QPushButton *sterge = butonCheiProprii(QStringLiteral("Șterge"), rand);
            sterge->setObjectName(QStringLiteral("sterge"));
            // The button carries its own copy of the group, so a click does not depend on the list
            // still holding it.
            connect(sterge, &QPushButton::clicked, this, [this, grup] { cereStergerea(grup); });
            orizontal->addWidget(sterge, 0, Qt::AlignVCenter);
        }
        QPushButton *editare = butonCheiProprii(a.butonEditare, rand);
        editare->setObjectName(QStringLiteral("editeaza"));
        connect(editare, &QPushButton::clicked, this, [this, grup] { editeaza(grup); });
        orizontal->addWidget(editare, 0, Qt::AlignVCenter);

        m_stivaLista->addWidget(rand);
    }
}

#include "moc_cheiproprii.cpp"
